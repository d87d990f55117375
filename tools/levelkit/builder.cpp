/*
 * Collects a level piece by piece and assembles it into a LevelData. Grids, portals, lights,
 * statics and sprites wait in parallel lists indexed by room number, while textures, meshes,
 * models, Items and sounds go straight into the level being built. The connect calls compare the
 * sectors of two rooms, open those that meet and store the portals, so both rooms must be added
 * and shaped before them. build then works on a copy of the level and turns each grid into a
 * finished room. Calls that check their room or sector end the program when it does not exist.
 */
#include "tools/levelkit/builder.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>

#include "level/fixed_point.h"
#include "level/loader.h"

namespace {

// Holds a point in a room's own coordinates, and in windPortal also the direction towards the
// viewer.
struct Corner {
    int32_t x, y, z;
};

// Orders a portal's corners to run clockwise as seen from the side `viewer`
// points to, the way the renderer's portal clipping expects them.
void windPortal(Portal& p, Corner c[4], Corner viewer) {
    // Sums the polygon's normal edge by edge, which gives twice its area along the facing axis.
    // With x fixed, y from -1024 to 0 and z from 1024 to 2048, corners starting at the top, nx is
    // -2097152. A viewer at x -1 makes the product positive and the order is reversed; at x 1 it
    // stays. The sums are 64 bits wide because products of coordinates can outgrow 32.
    int64_t nx = 0, ny = 0, nz = 0;
    for (int i = 0; i < 4; ++i) {
        const Corner& a = c[i];
        const Corner& b = c[(i + 1) % 4];
        nx += int64_t{a.y - b.y} * (a.z + b.z);
        ny += int64_t{a.z - b.z} * (a.x + b.x);
        nz += int64_t{a.x - b.x} * (a.y + b.y);
    }
    if (nx * viewer.x + ny * viewer.y + nz * viewer.z > 0) std::reverse(c, c + 4);
    // The viewer direction is one unit along one axis, so it serves as the normal as it is and
    // points back into the room that owns the portal.
    p.normal = {static_cast<int16_t>(viewer.x), static_cast<int16_t>(viewer.y),
                static_cast<int16_t>(viewer.z)};
    for (int i = 0; i < 4; ++i)
        p.vertices[i] = {static_cast<int16_t>(c[i].x), static_cast<int16_t>(c[i].y),
                         static_cast<int16_t>(c[i].z)};
}

// A sector that is already linked counts as closed, because its contents only stand in for a
// sector of the other room.
bool passable(const GridSector& s) { return !s.wall && !s.link; }

// The author's program is wrong, not the level: no later call could mend it,
// so the program stops before it writes a level that is not the one meant.
[[noreturn]] void refuseCall(const std::string& call, const std::string& why) {
    std::fprintf(stderr, "levelkit: %s: %s\n", call.c_str(), why.c_str());
    std::exit(1);
}

std::string callText(const char* name, std::initializer_list<int32_t> arguments) {
    std::string text = std::string(name) + "(";
    // The text ends in the opening bracket only before the first argument, which is how the comma
    // is left out there: connect and 0, 1 give "connect(0, 1)".
    for (int32_t a : arguments) text += (text.back() == '(' ? "" : ", ") + std::to_string(a);
    return text + ")";
}

// A grid seen along one axis: `across` runs from room a into room b, `along`
// runs along the shared plane.
struct AxisView {
    RoomGrid& g;
    int axis;  // 0: across is x; 1: across is z
    int32_t acrossOrigin() const { return axis == 0 ? g.x : g.z; }
    int32_t alongOrigin() const { return axis == 0 ? g.z : g.x; }
    int32_t acrossCount() const { return axis == 0 ? g.xSectors : g.zSectors; }
    int32_t alongCount() const { return axis == 0 ? g.zSectors : g.xSectors; }
    // Swapping the arguments here lets connectSide handle x and z with the same code. The result
    // refers into the builder's own grid, so writing to it changes the room.
    GridSector& at(int32_t across, int32_t along) {
        return axis == 0 ? g.at(across, along) : g.at(along, across);
    }
    Corner corner(int32_t across, int32_t y, int32_t along) const {
        return axis == 0 ? Corner{across, y, along} : Corner{along, y, across};
    }
};

}  // namespace

LevelBuilder::LevelBuilder() {
    // -1 marks a sound id without a sound, until addSound enters an index for it.
    level.soundMap.fill(-1);
    level.palette = kitPalette();
}

// Returns only if the room exists, so callers may index the room lists right after it. The
// negative test comes first, since the cast would turn -1 into a huge number.
void LevelBuilder::needRoom(const std::string& call, int32_t room) const {
    if (room >= 0 && static_cast<size_t>(room) < grids.size()) return;
    refuseCall(call, "there is no room " + std::to_string(room) +
                         (grids.empty() ? "; no room has been added"
                                        : "; the rooms are 0 to " + std::to_string(grids.size() - 1)));
}

void LevelBuilder::needSector(const std::string& call, int32_t room, int32_t sx, int32_t sz) const {
    // The room has to be checked before its grid is fetched for the sector test.
    needRoom(call, room);
    const RoomGrid& g = grids[static_cast<size_t>(room)];
    if (!g.inside(sx, sz))
        refuseCall(call, "room " + std::to_string(room) + " has sectors 0 to " +
                             std::to_string(g.xSectors - 1) + " in x and 0 to " +
                             std::to_string(g.zSectors - 1) + " in z");
}

// Gives access to a room's sectors for shaping. Changes made after a connect call do not reach the
// portals and edge sectors it has already made.
RoomGrid& LevelBuilder::grid(int32_t room) {
    needRoom(callText("grid", {room}), room);
    return grids[static_cast<size_t>(room)];
}

int32_t LevelBuilder::addRoom(const RoomGrid& g) {
    // Sectors are addressed by xSectors and zSectors, so a list of another length would not fit
    // its own grid. The product is taken as size_t.
    size_t cells = size_t{g.xSectors} * g.zSectors;
    if (g.sectors.size() != cells)
        refuseCall("addRoom", "the grid holds " + std::to_string(g.sectors.size()) + " sectors, but " +
                                  std::to_string(g.xSectors) + " by " + std::to_string(g.zSectors) +
                                  " needs " + std::to_string(cells));
    grids.push_back(g);
    // Each per-room list grows by one entry with grids, so a room number that passes needRoom is a
    // valid index in all of them.
    portals.emplace_back();
    lights.emplace_back();
    statics.emplace_back();
    sprites.emplace_back();
    return static_cast<int32_t>(grids.size()) - 1;
}

// Opens the wall between a's high side and b's low side along one axis and returns the number of
// portals made. It works in two passes: the first links matching edge sectors and notes the opened
// rows, the second joins neighbouring rows into shared portals. from and to limit the opening
// along the wall, in world units. Rooms that do not meet this way give 0, so callers can simply
// try both orders.
int32_t LevelBuilder::connectSide(int32_t a, int32_t b, int axis, int32_t from, int32_t to) {
    AxisView va{grids[static_cast<size_t>(a)], axis}, vb{grids[static_cast<size_t>(b)], axis};
    // a's last column lies over b's first inside column: the plane between
    // their insides is at a's last column's low edge.
    int32_t plane = va.acrossOrigin() + (va.acrossCount() - 1) * 1024;
    if (va.acrossCount() < 3 || vb.acrossCount() < 3 || plane != vb.acrossOrigin() + 1024 ||
        (va.alongOrigin() - vb.alongOrigin()) % 1024 != 0)
        return 0;
    int32_t ai = va.acrossCount() - 2, ab = va.acrossCount() - 1;
    struct Row {
        int32_t ra, top, bottom;
    };
    std::vector<Row> opened;
    for (int32_t ra = 1; ra < va.alongCount() - 1; ++ra) {
        int32_t start = va.alongOrigin() + ra * 1024;
        // The origins differ by a multiple of 1024, so this division is exact, also for negative
        // offsets.
        int32_t rb = (start - vb.alongOrigin()) / 1024;
        // Skips rows that meet b's edge rows or lie outside it, and sectors that do not fit wholly
        // between from and to: one starting at 2048 is left out when to is 3000.
        if (rb < 1 || rb >= vb.alongCount() - 1 || start < from || start + 1024 > to) continue;
        GridSector &sa = va.at(ai, ra), &sb = vb.at(1, rb);
        if (!passable(sa) || !passable(sb) || va.at(ab, ra).link) continue;  // linked once only
        // Heights count in steps of 256 and y grows downwards, so the gap runs from the lower
        // ceiling to the higher floor. Ceilings -8 and -6 with floors 0 and -2 leave -1536 to
        // -512. When nothing is left between them the wall stays closed.
        int32_t top = std::max(sa.ceiling, sb.ceiling) * 256;
        int32_t bottom = std::min(sa.floor, sb.floor) * 256;
        if (top >= bottom) continue;
        // Each room's edge sector takes the heights of the sector it lies
        // over and hands the position over to that room.
        auto link = [](GridSector& edge, const GridSector& other, int32_t room) {
            GridSector copy = other;
            copy.wall = false;
            copy.link = true;
            copy.handover = static_cast<uint16_t>(room);
            // Triggers and openings up or down stay with the sector that was copied; the edge
            // keeps only its shape and the room to hand over to.
            copy.trigger.reset();
            copy.roomBelow = copy.roomAbove = NoRoom;
            copy.floorOpen = copy.ceilingOpen = false;
            edge = copy;
        };
        GridSector copyA = sa;
        link(va.at(ab, ra), sb, b);
        link(vb.at(0, rb), copyA, a);
        opened.push_back({ra, top, bottom});
    }
    int32_t made = 0;
    for (size_t i = 0; i < opened.size();) {
        size_t j = i;
        int32_t top = opened[i].top, bottom = opened[i].bottom;
        // Takes in rows as long as they follow each other without a gap. Rows 1, 2, 3 and 5 give
        // two runs, and so four portals.
        while (j + 1 < opened.size() && opened[j + 1].ra == opened[j].ra + 1) {
            ++j;
            // The portal has to cover the tallest extent of the run, so it may reach beyond the
            // opening of a single row.
            top = std::min(top, opened[j].top);
            bottom = std::max(bottom, opened[j].bottom);
        }
        int32_t lowAlong = va.alongOrigin() + opened[i].ra * 1024;
        int32_t highAlong = va.alongOrigin() + (opened[j].ra + 1) * 1024;
        auto make = [&](AxisView& v, int32_t owner, int32_t toward, int32_t into) {
            // The same plane has a different place in each room: with a at 0, b at 3072 and the
            // plane at 4096, it is 4096 for a and 1024 for b.
            int32_t across = plane - v.acrossOrigin();
            int32_t lo = lowAlong - v.alongOrigin(), hi = highAlong - v.alongOrigin();
            Corner c[4] = {v.corner(across, top, lo), v.corner(across, top, hi), v.corner(across, bottom, hi),
                           v.corner(across, bottom, lo)};
            Portal p;
            p.adjoiningRoom = static_cast<uint16_t>(toward);
            windPortal(p, c, v.corner(into, 0, 0));
            portals[static_cast<size_t>(owner)].push_back(p);
        };
        make(va, a, b, -1);  // seen from a, on the low side of the plane
        make(vb, b, a, 1);
        made += 2;
        i = j + 1;
    }
    return made;
}

// Opens the floors of the upper room where they meet ceilings of the lower one and returns two
// portals for each height at which they do. The text in call is used only for the error message,
// and the room number limit is tested only once a matching pair of sectors is found.
int32_t LevelBuilder::connectVertical(int32_t upper, int32_t lower, const std::string& call) {
    RoomGrid &u = grids[static_cast<size_t>(upper)], &l = grids[static_cast<size_t>(lower)];
    // Sectors can only lie exactly over each other when both rooms share the same 1024 grid.
    if ((u.x - l.x) % 1024 != 0 || (u.z - l.z) % 1024 != 0) return 0;
    struct Rect {
        int32_t x0 = INT32_MAX, z0 = INT32_MAX, x1 = INT32_MIN, z1 = INT32_MIN;
    };
    std::map<int32_t, Rect> byHeight;  // world rectangles, one per boundary height
    for (int32_t sx = 0; sx < u.xSectors; ++sx)
        for (int32_t sz = 0; sz < u.zSectors; ++sz) {
            GridSector& su = u.at(sx, sz);
            int32_t wx = u.x + sx * 1024, wz = u.z + sz * 1024;
            int32_t lx = (wx - l.x) / 1024, lz = (wz - l.z) / 1024;
            if (wx < l.x || wz < l.z || !l.inside(lx, lz)) continue;
            GridSector& sl = l.at(lx, lz);
            // Only flat surfaces at the same height can share a flat portal. A floor that is
            // already open is skipped, so connecting the same rooms again adds nothing.
            if (!passable(su) || !passable(sl) || su.floorOpen || su.floor != sl.ceiling ||
                su.floorSlope != Slope{} || sl.ceilingSlope != Slope{})
                continue;
            // A sector names the rooms below and above it in a byte.
            if (upper >= NoRoom || lower >= NoRoom)
                refuseCall(call, "only rooms 0 to " + std::to_string(NoRoom - 1) +
                                     " can lie above or below another");
            su.roomBelow = static_cast<uint8_t>(lower);
            su.floorOpen = true;
            sl.roomAbove = static_cast<uint8_t>(upper);
            sl.ceilingOpen = true;
            // One rectangle bounds all openings at a height. With the upper room at x 0, openings
            // in columns 1 and 3 give x 1024 to 4096, column 2 included.
            Rect& r = byHeight[su.floor * 256];
            r.x0 = std::min(r.x0, wx);
            r.z0 = std::min(r.z0, wz);
            r.x1 = std::max(r.x1, wx + 1024);
            r.z1 = std::max(r.z1, wz + 1024);
        }
    for (const auto& entry : byHeight) {
        const int32_t y = entry.first;
        const Rect& r = entry.second;
        auto make = [&](const RoomGrid& g, int32_t owner, int32_t toward, int32_t viewerY) {
            Corner c[4] = {{r.x0 - g.x, y, r.z0 - g.z},
                           {r.x1 - g.x, y, r.z0 - g.z},
                           {r.x1 - g.x, y, r.z1 - g.z},
                           {r.x0 - g.x, y, r.z1 - g.z}};
            Portal p;
            p.adjoiningRoom = static_cast<uint16_t>(toward);
            windPortal(p, c, {0, viewerY, 0});
            portals[static_cast<size_t>(owner)].push_back(p);
        };
        // y grows downwards, so -1 points up into the upper room and 1 down into the lower one.
        make(u, upper, lower, -1);  // seen from above
        make(l, lower, upper, 1);   // seen from below
    }
    return 2 * static_cast<int32_t>(byHeight.size());
}

// Tries both orders of the rooms, since either may be the one on the low side or on top;
// arrangements that do not fit add 0. The result is the total number of portals, and 0 means the
// rooms do not meet.
int32_t LevelBuilder::connect(int32_t a, int32_t b) {
    const std::string call = callText("connect", {a, b});
    for (int32_t room : {a, b}) needRoom(call, room);
    if (a == b) return 0;
    int32_t made = 0;
    for (int axis = 0; axis < 2; ++axis) {
        made += connectSide(a, b, axis, INT32_MIN, INT32_MAX);
        made += connectSide(b, a, axis, INT32_MIN, INT32_MAX);
    }
    made += connectVertical(a, b, call);
    made += connectVertical(b, a, call);
    return made;
}

// Opens only walls, never floors, and only within from to to, which are world coordinates along
// the wall. This allows a doorway narrower than the side the rooms share.
int32_t LevelBuilder::connect(int32_t a, int32_t b, int32_t from, int32_t to) {
    for (int32_t room : {a, b}) needRoom(callText("connect", {a, b, from, to}), room);
    if (a == b) return 0;
    int32_t made = 0;
    for (int axis = 0; axis < 2; ++axis) {
        made += connectSide(a, b, axis, from, to);
        made += connectSide(b, a, axis, from, to);
    }
    return made;
}

void LevelBuilder::setTrigger(int32_t room, int32_t sx, int32_t sz, const TriggerSpec& trigger) {
    needSector(callText("setTrigger", {room, sx, sz}), room, sx, sz);
    // A sector holds one trigger, so a second call replaces the first. It becomes floor data in
    // build.
    grids[static_cast<size_t>(room)].at(sx, sz).trigger = trigger;
}

void LevelBuilder::addLight(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t intensity,
                            uint32_t range) {
    needRoom(callText("addLight", {room, x, y, z}), room);
    lights[static_cast<size_t>(room)].push_back({x, y, z, intensity, range});
}

void LevelBuilder::addRoomSprite(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t spriteTexture,
                                 uint16_t light) {
    needRoom(callText("addRoomSprite", {room, x, y, z}), room);
    // The position is kept in world units here; build makes it relative to the room.
    sprites[static_cast<size_t>(room)].push_back({x, y, z, spriteTexture, light});
}

int32_t LevelBuilder::addTile(const std::vector<uint8_t>& tile) {
    std::vector<uint8_t> exact = tile;
    // Cuts or pads the tile with zeros to TileSize, so that tile n starts at n times TileSize in
    // the joined data.
    exact.resize(TileSize, 0);
    level.tiles.insert(level.tiles.end(), exact.begin(), exact.end());
    return static_cast<int32_t>(level.tileCount++);
}

int32_t LevelBuilder::addObjectTexture(const ObjectTexture& texture) {
    level.objectTextures.push_back(texture);
    return static_cast<int32_t>(level.objectTextures.size()) - 1;
}

int32_t LevelBuilder::addSpriteTexture(const SpriteTexture& texture) {
    level.spriteTextures.push_back(texture);
    return static_cast<int32_t>(level.spriteTextures.size()) - 1;
}

int32_t LevelBuilder::addSpriteSequence(int32_t id, const std::vector<SpriteTexture>& list) {
    // Taken before the textures are added, because the sequence stores the index of its first
    // texture and their number.
    int16_t first = static_cast<int16_t>(level.spriteTextures.size());
    for (const auto& s : list) level.spriteTextures.push_back(s);
    level.spriteSequences.push_back({id, static_cast<int16_t>(list.size()), first});
    return static_cast<int32_t>(level.spriteSequences.size()) - 1;
}

void LevelBuilder::addAnimatedTextures(const std::vector<uint16_t>& textures) {
    if (textures.empty()) return;
    auto& d = level.animTextureData;
    // The first word counts the lists, and each list stores its length minus one before its
    // textures. Adding 4, 5, 6 and then 9, 10 gives 2, 2, 4, 5, 6, 1, 9, 10.
    if (d.empty()) d.push_back(0);
    ++d[0];
    d.push_back(static_cast<uint16_t>(textures.size() - 1));
    d.insert(d.end(), textures.begin(), textures.end());
}

int32_t LevelBuilder::addMesh(const MeshDesc& mesh) {
    std::vector<uint16_t> words = encodeMesh(mesh);
    if (level.meshData.size() % 2) level.meshData.push_back(0);  // 4-byte aligned records
    // Offsets are in bytes while the data is in 16-bit words. After 7 words a zero is added and
    // the mesh starts at byte 16.
    level.meshOffsets.push_back(static_cast<uint32_t>(2 * level.meshData.size()));
    level.meshData.insert(level.meshData.end(), words.begin(), words.end());
    return static_cast<int32_t>(level.meshOffsets.size()) - 1;
}

int32_t LevelBuilder::addStaticMesh(uint32_t id, int32_t mesh, const int16_t box[6]) {
    StaticMesh s;
    s.id = id;
    s.mesh = static_cast<uint16_t>(mesh);
    // The same box serves for visibility and for collision.
    std::copy(box, box + 6, s.visibilityBox);
    std::copy(box, box + 6, s.collisionBox);
    level.staticMeshes.push_back(s);
    return static_cast<int32_t>(level.staticMeshes.size()) - 1;
}

void LevelBuilder::placeStatic(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t rotation,
                               uint32_t id) {
    needRoom(callText("placeStatic", {room, x, y, z}), room);
    statics[static_cast<size_t>(room)].push_back({x, y, z, rotation, 0, static_cast<uint16_t>(id), 0});
}

// Appends a model's meshes, joints and animations to the level's shared tables. Numbers in the
// ModelSpec are relative to the model or to an animation, and are turned into level-wide ones by
// adding where the model's part of each table begins.
int32_t LevelBuilder::addModel(const ModelSpec& model) {
    Model m;
    m.id = model.id;
    m.meshCount = static_cast<uint16_t>(model.meshes.size());
    // Read before the meshes are added, which then follow one another from this index.
    m.firstMesh = static_cast<uint16_t>(level.meshOffsets.size());
    for (const auto& mesh : model.meshes) addMesh(mesh);
    m.meshTree = static_cast<uint32_t>(level.meshTree.size());
    // The first mesh has no joint, so there is one fewer than meshes. Joints the spec leaves out
    // get default values, and writing j + 1 keeps an empty model from wrapping below zero.
    for (size_t j = 0; j + 1 < model.meshes.size(); ++j) {
        Joint joint = j < model.joints.size() ? model.joints[j] : Joint{};
        level.meshTree.insert(level.meshTree.end(), {joint.flags, joint.x, joint.y, joint.z});
    }
    m.animation = static_cast<uint16_t>(level.animations.size());

    // Frames are numbered through the model's animations, one after another.
    std::vector<uint16_t> firstFrame;
    uint32_t frame = 0;
    for (const auto& a : model.animations) {
        firstFrame.push_back(static_cast<uint16_t>(frame));
        size_t keys = std::max<size_t>(a.frames.size(), 1);
        // Keys lie frameRate frames apart and the last one adds a single frame. Three keys at rate
        // 4 take frames 0 to 8, so the next animation starts at 9.
        frame += static_cast<uint32_t>((keys - 1) * std::max<uint8_t>(a.frameRate, 1) + 1);
    }
    // Turns a frame counted within an animation into one counted through the model: frame 2 of an
    // animation starting at 9 is 11. An animation number past the end uses the last one. All
    // starts are collected beforehand because an animation may lead to a later one.
    auto frameOf = [&](uint16_t animation, int32_t relative) {
        size_t i = std::min<size_t>(animation, firstFrame.size() - 1);
        return static_cast<uint16_t>(firstFrame[i] + relative);
    };
    for (size_t k = 0; k < model.animations.size(); ++k) {
        const AnimationSpec& s = model.animations[k];
        Animation a;
        a.frameOffset = static_cast<uint32_t>(2 * level.frameData.size());
        a.frameRate = std::max<uint8_t>(s.frameRate, 1);
        // Counted in words: ten for the box, the offset and a zero, then two for each mesh, so 15
        // meshes take 40. This has to match what the frame loop below writes.
        a.frameSize = static_cast<uint8_t>(10 + 2 * m.meshCount);
        a.state = s.state;
        a.speed = floatToFixed(s.speed);
        a.acceleration = floatToFixed(s.acceleration);
        a.firstFrame = firstFrame[k];
        size_t keys = std::max<size_t>(s.frames.size(), 1);
        a.lastFrame = static_cast<uint16_t>(a.firstFrame + (keys - 1) * a.frameRate);
        a.nextAnimation = static_cast<uint16_t>(m.animation + s.nextAnimation);
        a.nextFrame = frameOf(s.nextAnimation, s.nextFrame);
        a.stateChangeCount = static_cast<uint16_t>(s.stateChanges.size());
        a.firstStateChange = static_cast<uint16_t>(level.stateChanges.size());
        // The number of commands comes from the spec, as the list holds plain words and its size
        // need not equal their number. firstCommand is an index into those words.
        a.commandCount = s.commandCount;
        a.firstCommand = static_cast<uint16_t>(level.animCommands.size());
        level.animCommands.insert(level.animCommands.end(), s.commands.begin(), s.commands.end());
        for (const auto& change : s.stateChanges) {
            level.stateChanges.push_back({change.state, static_cast<uint16_t>(change.ranges.size()),
                                          static_cast<uint16_t>(level.animRanges.size())});
            for (const auto& r : change.ranges)
                level.animRanges.push_back({static_cast<int16_t>(a.firstFrame + r.low),
                                            static_cast<int16_t>(a.firstFrame + r.high),
                                            static_cast<uint16_t>(m.animation + r.nextAnimation),
                                            frameOf(r.nextAnimation, r.nextFrame)});
        }
        // An animation without keys gets one default key, in step with the minimum of one used for
        // the frame numbers above.
        std::vector<KeyFrame> frames = s.frames.empty() ? std::vector<KeyFrame>{KeyFrame{}} : s.frames;
        for (const KeyFrame& f : frames) {
            for (int16_t v : f.box) level.frameData.push_back(static_cast<uint16_t>(v));
            for (int16_t v : f.offset) level.frameData.push_back(static_cast<uint16_t>(v));
            level.frameData.push_back(0);
            for (size_t mesh = 0; mesh < m.meshCount; ++mesh) {
                KeyFrame::Angles r = mesh < f.rotations.size() ? f.rotations[mesh] : KeyFrame::Angles{};
                // Packs three 10-bit angles into 32 bits and stores the low word first. Angles 1,
                // 2, 3 make 0x100803, written as 0x0803 and 0x0010.
                uint32_t packed = (uint32_t{r.x} & 0x3FF) << 20 | (uint32_t{r.y} & 0x3FF) << 10 |
                                  (uint32_t{r.z} & 0x3FF);
                level.frameData.push_back(static_cast<uint16_t>(packed));
                level.frameData.push_back(static_cast<uint16_t>(packed >> 16));
            }
        }
        level.animations.push_back(a);
    }
    level.models.push_back(m);
    return static_cast<int32_t>(level.models.size()) - 1;
}

int32_t LevelBuilder::addItem(int16_t type, int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle,
                              uint16_t flags, int16_t intensity) {
    // modelIndex is left for build to fill in, so an Item may be added before the model of its
    // type.
    Item item;
    item.type = type;
    item.room = static_cast<int16_t>(room);
    item.x = x;
    item.y = y;
    item.z = z;
    item.angle = angle;
    item.intensity = intensity;
    item.flags = flags;
    // Trims the list to the counted Items, so that the new one lands at the index that is
    // returned.
    level.items.resize(level.itemCount);
    level.items.push_back(item);
    return static_cast<int32_t>(level.itemCount++);
}

int32_t LevelBuilder::addCamera(int32_t x, int32_t y, int32_t z, int32_t room) {
    level.cameraSpots.push_back({x, y, z, static_cast<int16_t>(room), 0});
    return static_cast<int32_t>(level.cameraSpots.size()) - 1;
}

int32_t LevelBuilder::addSound(int32_t id, const std::vector<uint8_t>& wave, uint16_t volume,
                               uint16_t chance) {
    return addSound(id, std::vector<std::vector<uint8_t>>{wave}, volume, chance);
}

int32_t LevelBuilder::addSound(int32_t id, const std::vector<std::vector<uint8_t>>& variants, uint16_t volume,
                               uint16_t chance) {
    SoundInfo info;
    info.firstSample = static_cast<uint16_t>(level.sampleOffsets.size());
    info.volume = volume;
    info.chance = chance;
    // The number of variants sits in six bits from bit 2 up: 3 variants give 12.
    info.flags = static_cast<uint16_t>((variants.size() & 0x3F) << 2);
    for (const auto& wave : variants) {
        // Each offset is the byte at which its wave starts, so it is taken before the wave is
        // appended.
        level.sampleOffsets.push_back(static_cast<uint32_t>(level.sampleData.size()));
        level.sampleData.insert(level.sampleData.end(), wave.begin(), wave.end());
    }
    level.soundInfos.push_back(info);
    int32_t index = static_cast<int32_t>(level.soundInfos.size()) - 1;
    // An id outside 0 to 255 gets no map entry, and the sound is then known only by the returned
    // index. Using an id again points it to the newer sound.
    if (id >= 0 && id < 256) level.soundMap[static_cast<size_t>(id)] = static_cast<int16_t>(index);
    return index;
}

LevelData LevelBuilder::build() const {
    // All work is done on a copy, so the builder stays unchanged and can be added to and built
    // again.
    LevelData l = level;
    l.rooms.assign(grids.size(), Room{});
    for (size_t r = 0; r < grids.size(); ++r) {
        const RoomGrid& g = grids[r];
        Room& room = l.rooms[r];
        // Has to come first: the sprites below append their vertices to the room's, and the sector
        // loop writes into room.sectors, which is not sized here.
        buildRoomGeometry(g, room);
        for (const auto& s : sprites[r]) {
            // The sprite names its vertex by index, so the size is read before that vertex is
            // added.
            room.sprites.push_back({static_cast<uint16_t>(room.vertices.size()), s.texture});
            // Vertices are relative to the room in x and z, but keep the world height.
            room.vertices.push_back({static_cast<int16_t>(s.x - g.x), static_cast<int16_t>(s.y),
                                     static_cast<int16_t>(s.z - g.z), s.light});
        }
        room.portals = portals[r];
        room.lights = lights[r];
        room.statics = statics[r];
        for (size_t i = 0; i < g.sectors.size(); ++i) {
            const GridSector& s = g.sectors[i];
            FloorList list;
            list.handover = s.handover;
            // Slopes are written only for sectors that are not solid and only when they differ
            // from flat.
            if (!s.solid() && s.floorSlope != Slope{}) list.floorSlope = s.floorSlope;
            if (!s.solid() && s.ceilingSlope != Slope{}) list.ceilingSlope = s.ceilingSlope;
            list.trigger = s.trigger;
            // All rooms append to the same floor data, and each sector keeps the index returned
            // for its list.
            room.sectors[i].floorIndex = appendFloorList(l.floorData, list);
        }
    }
    l.items.resize(l.itemCount);
    // The spare slots hold default Items and are not part of itemCount, so loops over the level's
    // Items stop before them.
    l.itemCapacity = l.itemCount + SpareItemSlots;
    l.items.resize(l.itemCapacity, Item{});
    // Done last, when all models are in the level, so the order of addItem and addModel calls does
    // not matter.
    for (uint32_t i = 0; i < l.itemCount; ++i)
        l.items[i].modelIndex = static_cast<int16_t>(modelIndexForType(l, l.items[i].type));
    return l;
}
