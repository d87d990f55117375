/*
 * Builds the body of the character and turns poses into key frame words. One table of boxes and
 * joints drives both jobs: appendBody writes it into the level as meshes and mesh tree entries,
 * while solve walks it to place every part for a given pose. rootOf uses those placed parts to
 * turn a pose's anchor into a root offset, and blend and appendKeyFrame both go through it. Angles
 * are rounded to their stored steps before solving, so boxes are measured on the pose that the
 * stored angles describe.
 */
#include "tools/levelkit/character_body.h"

#include <algorithm>
#include <cmath>

namespace figure {
namespace {

// ---------------------------------------------------------------------------
// The body. Each part is a box around its own origin; the joint is where that
// origin sits in its parent's frame. Standing, the feet are at y = 0 and the
// top of the head at y = -768 (y grows downward, the character faces +z, its
// right hand side is +x).

enum Colour { Skin, Shirt, Trousers, Boots, Hair };

struct PartDef {
    vec3 joint;     // offset from the parent (unused for the root)
    int32_t flags;  // bit 0: back to the saved transform first; bit 1: save it
    vec3 lo, hi;    // the box
    Colour colour;
};

// When both are set, Pop acts first. The right thigh thus takes back the hips transform and saves
// it again for the torso.
constexpr int32_t Pop = 1, Push = 2;

// Rows follow CharacterPart, and Pop and Push pair up only in this order. The standing height
// comes from the joints: the soles lie 30 + 190 + 160 + 30 = 410 below the hips origin and the
// head top 40 + 250 + 68 = 358 above it, 768 together.
const std::array<PartDef, CharacterMeshCount> Body = {{
    {{0, 0, 0}, 0, {-70, -40, -45}, {70, 40, 45}, Trousers},            // hips
    {{-55, 30, 0}, Push, {-35, 0, -38}, {35, 190, 38}, Trousers},       // left thigh
    {{0, 190, 0}, 0, {-28, 0, -30}, {28, 160, 30}, Trousers},           // left shin
    {{0, 160, 0}, 0, {-26, -10, -30}, {26, 30, 95}, Boots},             // left foot
    {{55, 30, 0}, Pop | Push, {-35, 0, -38}, {35, 190, 38}, Trousers},  // right thigh
    {{0, 190, 0}, 0, {-28, 0, -30}, {28, 160, 30}, Trousers},           // right shin
    {{0, 160, 0}, 0, {-26, -10, -30}, {26, 30, 95}, Boots},             // right foot
    {{0, -40, 0}, Pop, {-80, -250, -50}, {80, 0, 50}, Shirt},           // torso
    {{105, -225, 0}, Push, {-25, 0, -25}, {25, 150, 25}, Skin},         // right upper arm
    {{0, 150, 0}, 0, {-22, 0, -22}, {22, 135, 22}, Skin},               // right forearm
    {{0, 135, 0}, 0, {-18, 0, -15}, {18, 70, 22}, Skin},                // right hand
    {{-105, -225, 0}, Pop | Push, {-25, 0, -25}, {25, 150, 25}, Skin},  // left upper arm
    {{0, 150, 0}, 0, {-22, 0, -22}, {22, 135, 22}, Skin},               // left forearm
    {{0, 135, 0}, 0, {-18, 0, -15}, {18, 70, 22}, Skin},                // left hand
    {{0, -250, 0}, Pop, {-45, -68, -45}, {45, 0, 50}, Skin},            // head
}};

// 1024 steps to a full turn, so one angle fits in ten bits.
constexpr float AngleUnit = 2.0f * PI / 1024.0f;

// Rounds to the nearest step and wraps into 0..1023. The remainder of a negative number is
// negative in C++, hence the added 1024: a quarter turn back gives -256, stored as 768.
int32_t quantize(float radians) {
    int32_t q = static_cast<int32_t>(std::lround(radians / AngleUnit));
    return ((q % 1024) + 1024) % 1024;
}

float dequantize(float radians) { return static_cast<float>(quantize(radians)) * AngleUnit; }

// The transform of every part for quantized angles and a root offset, walked
// the way the renderer walks the mesh tree.
std::array<mat4, CharacterMeshCount> solve(const Angles& a, vec3 root) {
    std::array<mat4, CharacterMeshCount> out;
    std::vector<mat4> saved;
    mat4 m = identity();
    m.translate(root);
    for (int32_t i = 0; i < CharacterMeshCount; ++i) {
        if (i > 0) {
            if ((Body[i].flags & Pop) && !saved.empty()) {
                m = saved.back();
                saved.pop_back();
            }
            // Saved before the joint offset is applied, so the sibling that pops it starts from
            // the parent's own frame.
            if (Body[i].flags & Push) saved.push_back(m);
            m.translate(Body[i].joint);
        }
        m.rotateY(dequantize(a[i].y));
        m.rotateX(dequantize(a[i].x));
        m.rotateZ(dequantize(a[i].z));
        out[i] = m;
    }
    return out;
}

BoundingBox partsBox(const std::array<mat4, CharacterMeshCount>& parts, int32_t first, int32_t last) {
    // Starts inside out so that the first corner replaces both ends; a range with no parts would
    // return it that way.
    BoundingBox b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (int32_t i = first; i <= last; ++i)
        for (int c = 0; c < 8; ++c) {
            // The three bits of c choose low or high per axis: c = 5 is high x, low y, high z.
            vec3 p{c & 1 ? Body[i].hi.x : Body[i].lo.x, c & 2 ? Body[i].hi.y : Body[i].lo.y,
                   c & 4 ? Body[i].hi.z : Body[i].lo.z};
            vec3 w = transformPoint(parts[i], p);
            b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
            b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
        }
    return b;
}

// Joins two separate boxes because the left upper arm and forearm lie between the two hands in
// part order.
BoundingBox handsBox(const std::array<mat4, CharacterMeshCount>& parts) {
    BoundingBox r = partsBox(parts, PartHandR, PartHandR);
    BoundingBox l = partsBox(parts, PartHandL, PartHandL);
    return {{std::min(r.min.x, l.min.x), std::min(r.min.y, l.min.y), std::min(r.min.z, l.min.z)},
            {std::max(r.max.x, l.max.x), std::max(r.max.y, l.max.y), std::max(r.max.z, l.max.z)}};
}

int16_t clamp16(float v) { return static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f)); }

// Keeps the low 16 bits, so negative values are stored in two's complement: -40 becomes 0xFFD8.
void putWord(std::vector<uint16_t>& out, int32_t v) { out.push_back(static_cast<uint16_t>(v)); }

// One box mesh: 24 vertices (four per side, so each side keeps its own
// normal) and six quads. Seen from outside, the corners of a side run
// clockwise on screen, the side the renderer draws.
void appendBoxMesh(std::vector<uint16_t>& md, const PartDef& part, int32_t faceWord, int32_t hairWord,
                   bool textured, bool head) {
    struct Side {
        vec3 normal;
        vec3 corners[4];
    };
    vec3 lo = part.lo, hi = part.hi;
    // The order of the sides matters: quads picks the hair sides by index, 3 being the top (-y)
    // and 5 the back (-z).
    Side sides[6] = {
        {{1, 0, 0}, {{hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}}},
        {{-1, 0, 0}, {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}},
        {{0, 1, 0}, {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}},
        {{0, -1, 0}, {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}}},
        {{0, 0, 1}, {{lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}},
        {{0, 0, -1}, {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}},
    };
    for (Side& s : sides) {
        vec3 c = cross(s.corners[1] - s.corners[0], s.corners[2] - s.corners[0]);
        // Swapping corners 1 and 3 reverses the winding and leaves the outline as it was. With lo
        // below hi on each axis, the corners as listed already pass.
        if (dot(c, s.normal) > 0) std::swap(s.corners[1], s.corners[3]);
    }
    vec3 centre = (lo + hi) * 0.5f;
    vec3 half = (hi - lo) * 0.5f;
    // Half the box diagonal, rounded up: the torso's half sizes 80, 125 and 50 give 156.6, stored
    // as 157.
    int32_t radius = static_cast<int32_t>(std::ceil(length(half)));
    putWord(md, static_cast<int32_t>(centre.x));
    putWord(md, static_cast<int32_t>(centre.y));
    putWord(md, static_cast<int32_t>(centre.z));
    putWord(md, radius & 0xFFFF);
    putWord(md, radius >> 16);
    putWord(md, 24);
    for (const Side& s : sides)
        for (const vec3& p : s.corners) {
            putWord(md, static_cast<int32_t>(p.x));
            putWord(md, static_cast<int32_t>(p.y));
            putWord(md, static_cast<int32_t>(p.z));
        }
    putWord(md, 24);
    for (const Side& s : sides)
        for (int k = 0; k < 4; ++k) {
            putWord(md, static_cast<int32_t>(s.normal.x * 16384));
            putWord(md, static_cast<int32_t>(s.normal.y * 16384));
            putWord(md, static_cast<int32_t>(s.normal.z * 16384));
        }
    auto quads = [&]() {
        putWord(md, 6);
        for (int i = 0; i < 6; ++i) {
            // Vertices were written side by side in the same order, so side 3 uses vertices 12 to
            // 15.
            for (int k = 0; k < 4; ++k) putWord(md, 4 * i + k);
            // The top and back of the head carry the hair colour.
            bool hairSide = head && !textured && (i == 3 || i == 5);
            putWord(md, hairSide ? hairWord : faceWord);
        }
    };
    // Four face counts follow the normals. The quads fill the first slot when textured and the
    // third when coloured; the others stay zero.
    if (textured) {
        quads();
        putWord(md, 0);
        putWord(md, 0);
        putWord(md, 0);
    } else {
        putWord(md, 0);
        putWord(md, 0);
        quads();
        putWord(md, 0);
    }
    // A mesh comes to 185 words, so this adds one and the next mesh starts on a four-byte
    // boundary.
    if (md.size() % 2) md.push_back(0);
}

void setPalette(LevelData& level, const CharacterOptions& o) {
    auto set = [&](uint8_t index, uint8_t r, uint8_t g, uint8_t b) { level.palette[index] = {r, g, b}; };
    set(o.skin, 224, 172, 136);
    set(o.shirt, 40, 120, 132);
    set(o.trousers, 112, 84, 56);
    set(o.boots, 52, 36, 24);
    set(o.hair, 72, 44, 20);
}

}  // namespace

vec3 rootOf(const Pose& p) {
    if (p.anchor == Anchor::Free) return p.offset;
    // Solved at the origin, since the root offset only shifts all parts together and can be read
    // off the resulting box.
    auto parts = solve(p.a, {0, 0, 0});
    if (p.anchor == Anchor::Feet) {
        BoundingBox b = partsBox(parts, 0, CharacterMeshCount - 1);
        // Puts the lowest corner of the whole body, whichever part it belongs to, at y = 0. With
        // all angles zero that corner is at 410, so the root goes to -410.
        return vec3{0, -b.max.y, 0} + p.offset;
    }
    BoundingBox h = handsBox(parts);
    // Brings the top of the hands to -HangDrop and their front to HangReach, before the pose's own
    // offset.
    return vec3{0, -static_cast<float>(HangDrop) - h.min.y, static_cast<float>(HangReach) - h.max.z} +
           p.offset;
}

Pose blend(const Pose& from, const Pose& to, float t) {
    Pose p;
    // Angles mix as plain numbers, not the short way round: from 350 to 10 degrees passes through
    // 180.
    for (int32_t i = 0; i < CharacterMeshCount; ++i) p.a[i] = lerp(from.a[i], to.a[i], t);
    // Both anchors are resolved into root offsets below, so the ends may differ in anchor; Free
    // makes rootOf return the mixed offset untouched.
    p.anchor = Anchor::Free;
    p.offset = lerp(rootOf(from), rootOf(to), t);
    return p;
}

void appendKeyFrame(std::vector<uint16_t>& out, const Pose& pose) {
    vec3 root = rootOf(pose);
    auto parts = solve(pose.a, root);
    BoundingBox b = partsBox(parts, 0, CharacterMeshCount - 1);
    // Rounded outward so that whole numbers still enclose the body.
    const float box[6] = {std::floor(b.min.x), std::ceil(b.max.x),  std::floor(b.min.y),
                          std::ceil(b.max.y),  std::floor(b.min.z), std::ceil(b.max.z)};
    for (float v : box) out.push_back(static_cast<uint16_t>(clamp16(v)));
    out.push_back(static_cast<uint16_t>(clamp16(std::round(root.x))));
    out.push_back(static_cast<uint16_t>(clamp16(std::round(root.y))));
    out.push_back(static_cast<uint16_t>(clamp16(std::round(root.z))));
    out.push_back(0);
    for (const vec3& a : pose.a) {
        // x takes bits 20 to 29, y bits 10 to 19 and z bits 0 to 9; the low word is stored first.
        // With ten words before the angles, a key frame is 40 words.
        uint32_t v = (static_cast<uint32_t>(quantize(a.x)) << 20) |
                     (static_cast<uint32_t>(quantize(a.y)) << 10) | static_cast<uint32_t>(quantize(a.z));
        out.push_back(static_cast<uint16_t>(v & 0xFFFF));
        out.push_back(static_cast<uint16_t>(v >> 16));
    }
}

void appendBody(LevelData& level, const CharacterOptions& options, Model& model) {
    bool textured = options.tile >= 0;
    int32_t textureIndex = 0;
    if (textured) {
        ObjectTexture tex;
        tex.tile = static_cast<uint16_t>(options.tile & 0x3FFF);
        tex.corners[0] = {0x0000, 0x0000};
        tex.corners[1] = {0x3F00, 0x0000};
        tex.corners[2] = {0x3F00, 0x3F00};
        tex.corners[3] = {0x0000, 0x3F00};
        textureIndex = static_cast<int32_t>(level.objectTextures.size());
        level.objectTextures.push_back(tex);
    }
    // Happens for a textured body too, as it depends only on the option.
    if (options.setPaletteColours) setPalette(level, options);
    // Indexed by Colour, so the order must match that enum.
    const uint8_t colours[] = {options.skin, options.shirt, options.trousers, options.boots, options.hair};

    model.meshCount = CharacterMeshCount;
    // Both start indices are taken before anything is appended, so they point at the character's
    // first entries.
    model.firstMesh = static_cast<uint16_t>(level.meshOffsets.size());
    model.meshTree = static_cast<uint32_t>(level.meshTree.size());
    if (level.meshData.size() % 2) level.meshData.push_back(0);
    for (int32_t i = 0; i < CharacterMeshCount; ++i) {
        // Offsets count bytes, while meshData holds 16-bit words.
        level.meshOffsets.push_back(static_cast<uint32_t>(2 * level.meshData.size()));
        int32_t face = textured ? textureIndex : colours[Body[i].colour];
        appendBoxMesh(level.meshData, Body[i], face, colours[Hair], textured, i == PartHead);
        // The root has no tree entry, which leaves 14 entries of four values.
        if (i > 0)
            level.meshTree.insert(level.meshTree.end(), {Body[i].flags, static_cast<int32_t>(Body[i].joint.x),
                                                         static_cast<int32_t>(Body[i].joint.y),
                                                         static_cast<int32_t>(Body[i].joint.z)});
    }
}

}  // namespace figure
