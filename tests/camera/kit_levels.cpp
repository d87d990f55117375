/*
 * Builds small levels in code and plays scripts of held input on them. Each level function takes a
 * kit with one stone texture, lays out its rooms and ends in finish, which places the player and
 * builds the level. Grid heights count in steps of 256 units, downward positive, while positions
 * are in world units, 1024 to a sector. playHolds turns a script into one list of events for
 * playTurns.
 */
#include "tests/camera/kit_levels.h"

#include <gtest/gtest.h>

#include "tests/camera/camera_play.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/mesh.h"

namespace kitlevels {

namespace {

constexpr int32_t S = 1024;
constexpr uint32_t PillarId = 1;

LevelBuilder texturedKit() {
    LevelBuilder kit;
    kit.setPalette(kitPalette());
    // The tile comes first because the texture needs its index.
    int32_t tile = kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 0));
    return kit;
}

// Every sector of the block sx0..sx1 by sz0..sz1.
void forBlock(RoomGrid& g, int sx0, int sx1, int sz0, int sz1,
              const std::function<void(GridSector&)>& change) {
    // Both ends are included: 4 to 6 each way changes nine sectors.
    for (int sx = sx0; sx <= sx1; ++sx)
        for (int sz = sz0; sz <= sz1; ++sz) change(g.at(sx, sz));
}

// p is relative to the room's origin in x and z, but y is taken as it stands. The item must be
// added before build, and the character goes into the built level.
LevelData finish(LevelBuilder& kit, int32_t room, Origin at, vec3 p, uint16_t angle) {
    kit.addItem(0, room, at.x + int32_t(p.x), int32_t(p.y), at.z + int32_t(p.z), angle);
    LevelData level = kit.build();
    EXPECT_TRUE(addCharacter(level));
    return level;
}

}  // namespace

LevelData hall(vec3 player, uint16_t angle) {
    LevelBuilder kit = texturedKit();
    RoomGrid g = boxGrid(0, 0, 8, 8, 0, -16);
    // A ceiling of -4 is 1024 over the floor, against 4096 in the rest of the hall.
    forBlock(g, 4, 6, 4, 6, [](GridSector& s) { s.ceiling = -4; });
    int32_t room = kit.addRoom(g);
    return finish(kit, room, Near, player, angle);
}

LevelData pillars(vec3 player, uint16_t angle, Origin at) {
    LevelBuilder kit = texturedKit();
    // Pairs of least and greatest per axis, the same extents as the mesh below. Keep the two
    // alike: the audit tests the box, the picture shows the mesh. 3072 high, the pillars reach the
    // ceiling at -12.
    const int16_t box[6] = {-160, 160, -3072, 0, -160, 160};
    kit.addStaticMesh(PillarId, kit.addMesh(boxMesh({-160, -3072, -160}, {160, 0, 160})), box);
    int32_t room = kit.addRoom(boxGrid(at.x, at.z, 6, 8, 0, -12));
    for (int32_t z : {2560, 4096, 5632}) kit.placeStatic(room, at.x + 2560, 0, at.z + z, 0, PillarId);
    return finish(kit, room, at, player, angle);
}

LevelData doorway(vec3 player, uint16_t angle) {
    LevelBuilder kit = texturedKit();
    int32_t a = kit.addRoom(boxGrid(0, 0, 6, 4, 0, -12));
    int32_t b = kit.addRoom(boxGrid(0, 2 * S, 6, 6, 0, -12));
    // The range leaves an opening one sector wide; without a connection the case would have no
    // doorway to try.
    EXPECT_GT(kit.connect(a, b, 2 * S, 3 * S), 0);
    return finish(kit, a, Near, player, angle);
}

LevelData pit(vec3 player, uint16_t angle) {
    LevelBuilder kit = texturedKit();
    RoomGrid g = boxGrid(0, 0, 6, 8, 0, -12);
    forBlock(g, 2, 3, 3, 4, [](GridSector& s) { s.floor = 8; });
    int32_t room = kit.addRoom(g);
    return finish(kit, room, Near, player, angle);
}

LevelData pool(vec3 player, uint16_t angle) {
    LevelBuilder kit = texturedKit();
    RoomGrid dry = boxGrid(0, 0, 5, 10, 0, -12);
    // The lowered floor meets the water room's ceiling, both at 4 (y = 1024). The water grid
    // starts at sector 4 in z, so its sectors 1 to 3 lie under 5 to 7 here.
    forBlock(dry, 1, 3, 5, 7, [](GridSector& s) { s.floor = 4; });
    int32_t room = kit.addRoom(dry);
    RoomGrid wet = boxGrid(0, 4 * S, 5, 5, 12, 4);
    wet.flags = RoomFlagWater;
    int32_t water = kit.addRoom(wet);
    kit.connect(room, water);
    return finish(kit, room, Near, player, angle);
}

LevelData fixedCameraHalls(vec3 player, uint16_t angle, bool sameRoom) {
    LevelBuilder kit = texturedKit();
    int32_t a = kit.addRoom(boxGrid(0, 0, 6, 8, 0, -12));
    int32_t b = kit.addRoom(boxGrid(5 * S, 0, 6, 8, 0, -12));
    kit.connect(a, b);
    int32_t spot = sameRoom ? kit.addCamera(4 * S + 512, -1536, 5 * S, a)
                            : kit.addCamera(8 * S + 512, -2048, 4 * S + 512, b);
    // The trigger carries the index addCamera returned, so the spot has to exist first. Sector 3,
    // 3 spans 3072 to 4096 each way.
    kit.setTrigger(a, 3, 3, {0, 0, false, {{ActionCamera, static_cast<uint16_t>(spot), 2}}});
    return finish(kit, a, Near, player, angle);
}

void playHolds(World& world, const std::vector<Hold>& script,
               const std::function<void(int32_t step, const Picture* picture)>& after) {
    std::vector<InputEvent> events;
    auto event = [&](InputEvent::Kind kind, int32_t turn, KeyCode code, vec2 v = {}) {
        events.push_back(inputEvent(kind, turn, code, v));
    };
    int32_t turn = 1;
    for (const Hold& h : script) {
        for (KeyCode k : h.keys) event(InputEvent::Press, turn, k);
        event(InputEvent::Stick, turn, KeyNone, h.stick);
        if (h.drag != 0) {
            event(InputEvent::Mouse, turn, KeyNone, {640, 360});
            event(InputEvent::Press, turn, MouseRight);
            // Mouse positions are absolute, so the drag adds up from 640: 40 a step over 30 steps
            // ends at 1800.
            for (int32_t i = 1; i < h.steps; ++i)
                event(InputEvent::Mouse, turn + i, KeyNone, {640 + h.drag * float(i), 360});
        }
        turn += h.steps;
        // Releases fall on the turn the next hold starts and are queued before its presses, so a
        // key in both holds is pressed again.
        for (KeyCode k : h.keys) event(InputEvent::Release, turn, k);
        if (h.drag != 0) event(InputEvent::Release, turn, MouseRight);
        event(InputEvent::Stick, turn, KeyNone, {});
    }
    // turn is now one past the last hold: holds of 60, 60 and 30 leave it at 151, and 150 turns
    // are played.
    playTurns(world, events, turn - 1, after);
}

}  // namespace kitlevels
