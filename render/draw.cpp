#include "render/draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/frame_matrices.h"
#include "core/frustum.h"
#include "entity/actor.h"
#include "entity/keyframe.h"
#include "entity/world.h"
#include "level/floor.h"
#include "level/ids.h"
#include "render/geometry.h"
#include "render/room_walk.h"
#include "render/shader_program.h"
#include "render/texture.h"

vec4 drawColor;
vec3 lightPosition;
// x, y and z hold the light's strength and w the square of its range; with no light they are 0, 0,
// 0 and 1.
vec4 lightColor;
vec3 ambientColor;

namespace {

// Divides the level's light values down to a fraction. A lamp's intensity is used directly, while
// Item intensity and room ambient count as darkness and are subtracted from 1.
constexpr float LightScale = 8191.0f;

// Hands the vector over as an array, which relies on its floats lying one after another from x.
const float* asFloats(const vec3& v) { return &v.x; }
const float* asFloats(const vec4& v) { return &v.x; }

void setModelUniform(const mat4& m) { setUniformMatrix(UniformModel, m.m); }

void setFrameUniforms(World& world) {
    const GeometryBuilder& g = *world.geometry;
    const vec4 param{world.worldTime, 0.0f, 0.0f, 0.0f};
    for (ShaderProgram* program : world.shaders.all()) {
        bindProgram(program);
        setUniformMatrix(UniformViewProj, viewProjMatrix.m);
        setUniformMatrix(UniformViewInv, viewInvMatrix.m);
        setUniform3(UniformViewPos, asFloats(viewPosition));
        setUniform4(UniformParam, asFloats(param));
        setUniform2(UniformAnimTexRanges, &g.animTexRanges[0].x, g.animTexRangeCount);
        setUniform2(UniformAnimTexOffsets, &g.animTexOffsets[0].x, g.animTexOffsetCount);
    }
}

void drawMesh(World& world, int32_t meshIndex) {
    const LevelData& level = world.level;
    if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= level.meshOffsets.size()) return;
    uint32_t offset = level.meshOffsets[static_cast<size_t>(meshIndex)];
    // Offset 0 is real data only for mesh 0.
    if (offset == 0 && meshIndex != 0) return;  // an empty mesh slot
    // The lookup goes by offset, so two indices with the same offset draw the same range.
    const MeshInfo* mesh = world.geometry->findMesh(offset);
    if (!mesh) return;
    setModelUniform(modelMatrix);
    drawRange(mesh->range);
}

void drawStatics(World& world, Room& room, int32_t roomIndex, const Frustum& seenThrough) {
    const LevelData& level = world.level;
    for (RoomStaticMesh& s : room.statics) {
        if (s.drawMark & StaticDrawn) continue;
        const StaticMesh* definition = nullptr;
        for (const StaticMesh& m : level.staticMeshes) {
            if (m.id == s.meshId) {
                definition = &m;
                break;
            }
        }
        if (!definition) continue;  // names no static mesh: nothing to draw
        const int16_t* b = definition->visibilityBox;
        BoundingBox box{{float(b[0]), float(b[2]), float(b[4])}, {float(b[1]), float(b[3]), float(b[5])}};
        rotateQuarterTurns(box, s.rotation >> 14);
        vec3 position{float(s.x), float(s.y), float(s.z)};
        box.min += position;
        box.max += position;
        if (!seenThrough.isBoxVisible(box.min, box.max)) continue;
        s.drawMark |= StaticDrawn;
        setLighting(level, position, roomIndex);
        mat4 saved = modelMatrix;
        modelMatrix.translate(position);
        modelMatrix.rotateY(float(s.rotation) / 16384.0f * PI * 0.5f);
        drawMesh(world, definition->mesh);
        modelMatrix = saved;
    }
}

bool referenceDrawing = false;

// Room faces take the full light, so they are drawn with the program that
// leaves the lighting out, unless asked to be drawn lit.
ShaderProgram* roomFaceProgram(World& world, const Room& room) {
    if (referenceDrawing) return selectRoomProgram(world, room, 1.0f);
    return (room.flags & RoomFlagWater) ? world.shaders.roomCausticsProgram.get()
                                        : world.shaders.roomProgram.get();
}

// The room's chunks inside the view, neighbouring chunks in one draw, then
// its sprites. Chunks outside the view would give no pixel, so the picture
// is the one the whole room gives. They are culled against the whole view,
// not against the frustum narrowed to a portal: a room is drawn on its first
// visit, and what a later visit through another portal shows must be there
// too (on the bench's rooms the narrowed cull saved a few per cent of the
// indices).
void drawRoomGeometry(World& world, Room& room, int32_t roomIndex, vec3 roomOffset, const Frustum& view) {
    room.flags |= RoomFlagDrawn;
    // No point light and full ambient: the room program, which leaves the
    // lighting out, draws what the room's default program would.
    lightColor = {0.0f, 0.0f, 0.0f, 1.0f};
    ambientColor = {1.0f, 1.0f, 1.0f};
    bindProgram(roomFaceProgram(world, room));
    setUniform4(UniformColor, asFloats(drawColor));
    setUniform4(UniformLightColor, asFloats(lightColor));
    setUniform3(UniformAmbient, asFloats(ambientColor));
    const GeometryBuilder& g = *world.geometry;
    const RoomRanges& ranges = g.roomRanges[static_cast<size_t>(roomIndex)];
    mat4 saved = modelMatrix;
    modelMatrix.translate(roomOffset);
    setModelUniform(modelMatrix);
    // Runs of neighbouring chunks in view, each all opaque (drawn with
    // blending off: it would change none of their pixels) or not.
    IndexSpan run{0, 0, ranges.geometry.firstVertex};
    bool runOpaque = false;
    auto drawRun = [&] {
        if (run.indexCount == 0) return;
        if (runOpaque) glDisable(GL_BLEND);
        drawRange(run);
        if (runOpaque) glEnable(GL_BLEND);
        run.indexCount = 0;
    };
    for (int32_t c = ranges.firstChunk; c < ranges.firstChunk + ranges.chunkCount; ++c) {
        const RoomChunk& chunk = g.roomChunks[static_cast<size_t>(c)];
        if (!view.isBoxVisible(chunk.box.min + roomOffset, chunk.box.max + roomOffset)) {
            drawRun();
            continue;
        }
        if (run.indexCount > 0 && chunk.opaque != runOpaque) drawRun();
        if (run.indexCount == 0) {
            run.firstIndex = chunk.span.firstIndex;
            runOpaque = chunk.opaque;
        }
        run.indexCount += chunk.span.indexCount;
    }
    drawRun();
    if (ranges.sprites.indexCount > 0) {
        bindProgram(world.shaders.spriteProgram.get());
        setModelUniform(modelMatrix);
        setUniform4(UniformColor, asFloats(drawColor));
        drawRange(ranges.sprites);
    }
    modelMatrix = saved;
}

// One visit of the room walk: the room's statics seen through this opening,
// and its geometry once a frame.
void drawRoom(World& world, int32_t roomIndex, const Frustum& seenThrough, const Frustum& view) {
    Room& room = world.level.rooms[static_cast<size_t>(roomIndex)];
    vec3 roomOffset{float(room.info.x), 0.0f, float(room.info.z)};
    bindProgram(selectRoomProgram(world, room, 1.0f));
    setUniform4(UniformColor, asFloats(drawColor));
    drawStatics(world, room, roomIndex, seenThrough);
    if (!(room.flags & RoomFlagDrawn)) drawRoomGeometry(world, room, roomIndex, roomOffset, view);
}

// The part of the picture each room is seen through, over all the visits
// of a walk from startRoom; empty for rooms not reached. One array for every
// frame.
const std::vector<ScreenRect>& seenRects(const LevelData& level, const Frustum& view, int32_t startRoom) {
    static std::vector<ScreenRect> seen;
    seen.assign(level.rooms.size(), ScreenRect{1.0f, 1.0f, -1.0f, -1.0f});
    const RoomWalk* walking = nullptr;
    RoomWalk walk(level, [&](int32_t room, const Frustum&) {
        seen[static_cast<size_t>(room)].add(walking->seenRect());
    });
    walking = &walk;
    walk.run(view, startRoom);
    return seen;
}

// The scissor box round a rectangle of the picture, a pixel wider on every
// side than the pixels whose centres it holds.
void setScissor(const ScreenRect& r, const GLint viewport[4]) {
    auto pixel = [](float ndc, GLint origin, GLint size) {
        return origin + (ndc + 1.0f) * 0.5f * float(size);
    };
    GLint x0 = std::max(viewport[0], GLint(std::floor(pixel(r.x0, viewport[0], viewport[2]))) - 1);
    GLint y0 = std::max(viewport[1], GLint(std::floor(pixel(r.y0, viewport[1], viewport[3]))) - 1);
    GLint x1 = std::min(viewport[0] + viewport[2],
                        GLint(std::ceil(pixel(r.x1, viewport[0], viewport[2]))) + 1);
    GLint y1 = std::min(viewport[1] + viewport[3],
                        GLint(std::ceil(pixel(r.y1, viewport[1], viewport[3]))) + 1);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Lays the shadow shape flat at position. The matrix applies the scale first, then the offset, the
// turn and the move, so the offset turns with the Item but is not scaled. A size of 1024 keeps the
// shape as it is, and 512 halves it.
void drawShadow(World& world, vec3 position, vec3 offset, vec3 size, float angle) {
    mat4 s = identity();
    s.translate(position);
    s.rotateY(angle);
    s.translate(vec3{offset.x, 0.0f, offset.z});
    mat4 scale = identity();
    scale[0] = size.x / 1024.0f;
    // Takes all height out of the shape.
    scale[5] = 0.0f;
    scale[10] = size.z / 1024.0f;
    s = multiply(s, scale);
    setModelUniform(s);
    const vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    setUniform4(UniformColor, asFloats(shadowColor));
    drawRange(world.geometry->shadowRange);
}

void drawModel(World& world, const Model& model, const Item& item, Frustum& view) {
    const LevelData& level = world.level;
    Actor* actor = item.actor;
    int32_t anim = actor ? actor->animIndex : model.animation;
    float t = actor ? actor->animTime : world.worldTime;
    vec3 angles = actor ? actor->rotation : vec3{0.0f, float(item.angle) / 16384.0f * PI * 0.5f, 0.0f};
    if (anim < 0 || static_cast<size_t>(anim) >= level.animations.size()) return;

    if (angles.y != 0.0f) modelMatrix.rotateY(angles.y);
    if (angles.x != 0.0f) modelMatrix.rotateX(angles.x);
    if (angles.z != 0.0f) modelMatrix.rotateZ(angles.z);

    const Animation& a = level.animations[static_cast<size_t>(anim)];
    KeyFramePose pose = sampleKeyFrames(level, a, t, model.meshCount, PoseWrapNextAnimation);
    if (!pose.from || !pose.to) return;  // a key frame outside FrameData: nothing to draw
    const float f = pose.fraction;
    vec3 endOffset;
    if (pose.wrapped && actor) actor->animEndOffset(endOffset);

    BoundingBox boxA = keyFrameBox(pose.from), boxB = keyFrameBox(pose.to);
    vec3 min = lerp(boxA.min, boxB.min, f), max = lerp(boxA.max, boxB.max, f);
    if (!view.isModelBoxVisible(min, max)) return;

    bool hasTree = model.meshTree < level.meshTree.size();
    JointStack jointStack;
    mat4 m = identity();
    m.translate(lerp(keyFrameOffset(pose.from), keyFrameOffset(pose.to) + endOffset, f));
    for (int32_t i = 0; i < model.meshCount; ++i) {
        if (i > 0 && hasTree) {
            const int32_t* entry = &level.meshTree[model.meshTree + 4 * static_cast<size_t>(i - 1)];
            if (entry[0] & 1) jointStack.pop(m);
            if (entry[0] & 2) jointStack.push(m);
            m.translate(vec3{float(entry[1]), float(entry[2]), float(entry[3])});
        }
        Quat q = interpolateJointRotation(keyFrameAngles(pose.from, i), keyFrameAngles(pose.to, i), f);
        m = multiply(m, quatToMatrix(q));
        mat4 saved = modelMatrix;
        modelMatrix = multiply(modelMatrix, m);
        drawMesh(world, model.firstMesh + i);
        modelMatrix = saved;
    }

    if (castsShadow(item.type)) {
        FloorSample sample;
        sampleFloor(level, item.room, item.x, item.z, sample, true, NoRoom);
        drawShadow(world, vec3{float(item.x), float(sample.floor - 16), float(item.z)}, (min + max) * 0.5f,
                   (max - min) * 0.8f, float(item.angle) / 16384.0f * PI * 0.5f);
    }
}

void drawSpriteItem(World& world, const Item& item) {
    bindProgram(world.shaders.spriteProgram.get());
    setModelUniform(modelMatrix);
    setUniform4(UniformColor, asFloats(drawColor));
    size_t sequence = static_cast<size_t>(~item.modelIndex);
    if (sequence >= world.level.spriteSequences.size()) return;
    const IndexSpan& s = world.geometry->sequenceRanges[sequence];
    int32_t frame = spriteFrameFor(world, item, world.level.spriteSequences[sequence].length);
    drawRange(IndexSpan{s.firstIndex + 6 * frame, 6, s.firstVertex + 4 * frame});
}

const Item* itemAt(const LevelData& level, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= level.items.size()) return nullptr;
    return &level.items[static_cast<size_t>(index)];
}

void drawItem(World& world, const Item& item, Frustum& view) {
    const LevelData& level = world.level;
    if (item.type == -1 || item.room < 0 || static_cast<size_t>(item.room) >= level.rooms.size()) return;
    const Room& room = level.rooms[static_cast<size_t>(item.room)];
    if (!(room.flags & RoomFlagDrawn) || (item.flags & ItemFlagHidden)) return;
    // The camera's eye may have come close enough to cut into this Item's model.
    float opacity = &item == itemAt(level, world.fadedItem) ? world.fadedOpacity : 1.0f;
    if (opacity <= 0.0f) return;
    mat4 saved = modelMatrix;
    modelMatrix.translate(vec3{float(item.x), float(item.y), float(item.z)});
    float shade = item.intensity < 0 ? 1.0f : 1.0f - float(item.intensity) / LightScale;
    bindProgram(selectRoomProgram(world, room, shade));
    drawColor.w = opacity;
    setUniform4(UniformColor, asFloats(drawColor));
    setLighting(level, vec3{float(item.x), float(item.y), float(item.z)}, item.room);
    if (item.modelIndex > 0 && static_cast<size_t>(item.modelIndex) <= level.models.size()) {
        drawModel(world, level.models[static_cast<size_t>(item.modelIndex - 1)], item, view);
    } else if (item.modelIndex < 0) {
        drawColor = {shade, shade, shade, 1.0f};  // sprites are never tinted
        drawSpriteItem(world, item);
    }
    modelMatrix = saved;
}

}  // namespace

void setReferenceDrawing(bool on) { referenceDrawing = on; }

// A sprite number from the actor wins if it is not negative; otherwise the sequence runs at ten
// frames per unit of world time. At 2.37 with 4 frames this is 23 % 4 = 3. An empty sequence gives
// 0, which also avoids a division by zero.
int32_t spriteFrameFor(const World& world, const Item& item, int32_t count) {
    if (count <= 0) return 0;
    int32_t shown = item.actor ? item.actor->shownSprite() : -1;
    int32_t frame = shown >= 0 ? shown : static_cast<int32_t>(world.worldTime * 10.0f);
    frame %= count;
    return frame < 0 ? frame + count : frame;
}

ShaderProgram* selectRoomProgram(World& world, const Room& room, float shade) {
    const ShaderSet& p = world.shaders;
    if (room.flags & RoomFlagWater) {
        drawColor = {shade * 0.6f, shade * 0.9f, shade * 0.9f, 1.0f};
        return (referenceDrawing ? p.linearCausticsProgram : p.causticsProgram).get();
    }
    drawColor = {shade, shade, shade, 1.0f};
    return (referenceDrawing ? p.linearProgram : p.defaultProgram).get();
}

// Lights a point with the nearest lamp of the given room and sends the result to the bound
// program. Lamps of other rooms do not count, and of two equally near the first in the list is
// kept.
void setLighting(const LevelData& level, vec3 position, int32_t roomIndex) {
    const Room& room = level.rooms[static_cast<size_t>(roomIndex)];
    const RoomLight* nearest = nullptr;
    float best = 0.0f;
    for (const RoomLight& l : room.lights) {
        vec3 d = vec3{float(l.x), float(l.y), float(l.z)} - position;
        // The squared distance gives the same order as the distance and needs no root.
        float distance = dot(d, d);
        if (!nearest || distance < best) {
            nearest = &l;
            best = distance;
        }
    }
    if (nearest) {
        lightPosition = {float(nearest->x), float(nearest->y), float(nearest->z)};
        float intensity = float(nearest->intensity) / LightScale;
        float fade = float(nearest->range);
        lightColor = {intensity, intensity, intensity, fade * fade};
    } else {
        lightPosition = {0.0f, 0.0f, 0.0f};
        lightColor = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    float ambient = 1.0f - float(room.ambient) / LightScale;
    ambientColor = {ambient, ambient, ambient};
    setUniform3(UniformAmbient, asFloats(ambientColor));
    setUniform3(UniformLightPos, asFloats(lightPosition));
    setUniform4(UniformLightColor, asFloats(lightColor));
}

// Blends two joint rotations as quaternions, because blending the three angles one by one would go
// wrong where an angle wraps round. The axes turn in the order y, x, z, the same as for the whole
// model in drawModel.
Quat interpolateJointRotation(vec3 anglesA, vec3 anglesB, float t) {
    auto toQuat = [](vec3 angles) {
        mat4 r = identity();
        r.rotateY(angles.y);
        r.rotateX(angles.x);
        r.rotateZ(angles.z);
        return quatFromMatrix(r);
    };
    Quat q = slerp(toQuat(anglesA), toQuat(anglesB), t);
    float len = float(squareRoot(double(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w)));
    return Quat{q.x / len, q.y / len, q.z / len, q.w / len};
}

// Builds a rotation matrix stored by columns. Dividing by the squared length allows a quaternion
// that is not of unit length, but not a zero one. A quarter turn about y, with y and w about
// 0.707, gives m[0] = 0, m[2] = -1 and m[8] = 1.
mat4 quatToMatrix(Quat q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float s = 1.0f / (x * x + y * y + z * z + w * w);
    mat4 m = identity();
    m[0] = (x * x - y * y - z * z + w * w) * s;
    m[5] = (y * y - x * x - z * z + w * w) * s;
    m[10] = (z * z - x * x - y * y + w * w) * s;
    m[1] = 2 * s * (x * y + z * w);
    m[4] = 2 * s * (x * y - z * w);
    m[2] = 2 * s * (x * z - y * w);
    m[8] = 2 * s * (x * z + y * w);
    m[6] = 2 * s * (y * z + x * w);
    m[9] = 2 * s * (y * z - x * w);
    return m;
}

void beginFrame(int32_t width, int32_t height) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, width, height);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

void drawScene(World& world, const Frustum& view, int32_t startRoom) {
    LevelData& level = world.level;
    drawRangeCalls = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, world.atlas ? world.atlas->glTexture : 0);
    world.geometry->buffers->bindBuffers();
    setFrameUniforms(world);
    glEnable(GL_DEPTH_TEST);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    modelMatrix = identity();
    for (Room& room : level.rooms) {
        room.flags &= static_cast<uint16_t>(~RoomFlagDrawn);
        for (RoomStaticMesh& s : room.statics) s.drawMark &= static_cast<uint16_t>(~StaticDrawn);
    }
    // Each room is drawn only inside the part of the picture its portals show
    // (every visit's, as its geometry is drawn once), so that the rasteriser
    // shades none of the pixels the nearer rooms' walls cover: it shades a
    // fragment before the depth test throws it away.
    const std::vector<ScreenRect>& seen = seenRects(level, view, startRoom);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!referenceDrawing) glEnable(GL_SCISSOR_TEST);
    RoomWalk walk(level, [&](int32_t room, const Frustum& seenThrough) {
        setScissor(seen[static_cast<size_t>(room)], viewport);
        drawRoom(world, room, seenThrough, view);
    });
    walk.run(view, startRoom);
    glDisable(GL_SCISSOR_TEST);  // items may reach out of their rooms' openings
    bindProgram(world.shaders.defaultProgram.get());
    // A model's box test writes the planes moved into its space into spare
    // slots of the frustum, so the items are tested against a copy.
    Frustum itemView = view;
    for (const Item& item : level.items) drawItem(world, item, itemView);
}
