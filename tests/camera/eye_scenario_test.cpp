// The eye in the places that cut the picture open: against walls, in
// corners, under low ceilings, into water and back from a fixed camera. The
// playable character moves through small levelkit levels, and after every
// step the eye must lie in open space of the room the camera reports, with
// room around it for the near plane.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/world_builder.h"
#include "camera/camera.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "level/floor.h"
#include "player/player_actor.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/writer.h"

namespace {

constexpr int32_t S = 1024;

// --- Open space, as the picture needs it -----------------------------------

bool insideGrid(const Room& r, int32_t x, int32_t z) {
    return x >= r.info.x && z >= r.info.z && x < r.info.x + r.xSectors * S && z < r.info.z + r.zSectors * S;
}

// Whether room's own sector under p holds it: no handover, not a wall,
// between its floor and ceiling.
bool roomHolds(const LevelData& level, int32_t room, vec3 p) {
    int32_t x = int32_t(std::floor(p.x)), z = int32_t(std::floor(p.z));
    if (!insideGrid(level.rooms[room], x, z)) return false;
    FloorSample s;
    sampleFloor(level, room, x, z, s, false, NoRoom);
    return s.roomNext == NoRoom && s.ceiling < s.floor && s.ceiling <= p.y && p.y <= s.floor;
}

// Whether p lies in open space, reached from room through handovers and the
// rooms below and above.
bool isOpen(const LevelData& level, int32_t room, vec3 p) {
    int32_t x = int32_t(std::floor(p.x)), z = int32_t(std::floor(p.z));
    for (int hop = 0; hop < 8; ++hop) {
        if (!insideGrid(level.rooms[room], x, z)) return false;
        FloorSample s;
        sampleFloor(level, room, x, z, s, false, NoRoom);
        int32_t next = s.roomNext;
        if (next == NoRoom) {
            if (s.floor <= s.ceiling) return false;
            if (p.y > s.floor) {
                next = s.roomBelow;
            } else if (p.y < s.ceiling) {
                next = s.roomAbove;
            } else {
                return true;
            }
            if (next == NoRoom) return false;
        }
        room = next;
    }
    return false;
}

// Directions spread over the sphere.
std::vector<vec3> sphereDirections() {
    std::vector<vec3> d;
    const int n = 96;
    for (int i = 0; i < n; ++i) {
        float y = 1.0f - (float(i) + 0.5f) * 2.0f / float(n);
        float r = std::sqrt(1.0f - y * y), a = float(i) * 2.3999632f;
        d.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return d;
}

// Empty when the eye is in open space of `room` with `radius` all round it;
// otherwise what is wrong.
std::string eyeFault(const LevelData& level, int32_t room, vec3 eye, float radius) {
    static const std::vector<vec3> directions = sphereDirections();
    if (!roomHolds(level, room, eye)) return "the reported room does not hold the eye";
    for (float r : {radius * 0.5f, radius}) {
        for (vec3 d : directions) {
            if (!isOpen(level, room, eye + d * r))
                return "closed space " + std::to_string(int(r)) + " from the eye toward (" +
                       std::to_string(d.x) + ", " + std::to_string(d.y) + ", " + std::to_string(d.z) + ")";
        }
    }
    return "";
}

// --- The levels -------------------------------------------------------------

LevelBuilder texturedKit() {
    LevelBuilder kit;
    kit.setPalette(kitPalette());
    int32_t tile = kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 0));
    return kit;
}

LevelData finish(LevelBuilder& kit, int32_t room, vec3 at, uint16_t angle) {
    kit.addItem(0, room, int32_t(at.x), int32_t(at.y), int32_t(at.z), angle);
    LevelData level = kit.build();
    EXPECT_TRUE(addCharacter(level));
    return level;
}

// A hall of 6 x 6 open sectors inside its ring of walls, 4096 high, with a
// low corner (sectors 4..6 by 4..6) where the ceiling is 1024 over the floor.
LevelData hall(vec3 player, uint16_t angle) {
    LevelBuilder kit = texturedKit();
    RoomGrid g = boxGrid(0, 0, 8, 8, 0, -16);
    for (int sx = 4; sx <= 6; ++sx)
        for (int sz = 4; sz <= 6; ++sz) g.at(sx, sz).ceiling = -4;
    int32_t room = kit.addRoom(g);
    return finish(kit, room, player, angle);
}

// A dry room whose sectors 1..3 by 5..7 drop 1024 to the surface of a water
// room 2048 deep.
LevelData pool(vec3 player, uint16_t angle) {
    LevelBuilder kit = texturedKit();
    RoomGrid dry = boxGrid(0, 0, 5, 10, 0, -12);
    for (int sx = 1; sx <= 3; ++sx)
        for (int sz = 5; sz <= 7; ++sz) dry.at(sx, sz).floor = 4;
    int32_t room = kit.addRoom(dry);
    RoomGrid wet = boxGrid(0, 4 * S, 5, 5, 12, 4);
    wet.flags = RoomFlagWater;
    int32_t water = kit.addRoom(wet);
    kit.connect(room, water);
    return finish(kit, room, player, angle);
}

// Two halls side by side, open to each other along their common wall. A
// trigger in the first (sector 3, 3) sends the camera for 2 s to a spot in
// the second.
constexpr int32_t TriggerZ = 3 * S;
LevelData fixedCameraHalls(vec3 player, uint16_t angle) {
    LevelBuilder kit = texturedKit();
    int32_t a = kit.addRoom(boxGrid(0, 0, 6, 8, 0, -12));
    int32_t b = kit.addRoom(boxGrid(5 * S, 0, 6, 8, 0, -12));
    kit.connect(a, b);
    int32_t spot = kit.addCamera(8 * S + 512, -2048, 4 * S + 512, b);
    kit.setTrigger(a, 3, 3, {0, 0, false, {{ActionCamera, static_cast<uint16_t>(spot), 2}}});
    return finish(kit, a, player, angle);
}

// --- Driving the character --------------------------------------------------

struct Hold {
    int32_t steps;
    std::vector<KeyCode> keys;
    vec2 stick;
};

struct EyeCase {
    const char* name;
    std::function<LevelData()> level;
    std::vector<Hold> script;
    // Where the script must have taken the character, so that the case
    // still tries what it names.
    std::function<bool(const Actor& player)> reached;
};

std::unique_ptr<World> load(const LevelData& level) {
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    std::unique_ptr<World> w = buildWorld(reader, WorldOptions{false}, error);
    EXPECT_TRUE(w) << error.block << ": " << error.detail;
    return w;
}

// Plays the script; after every step `check` sees the World.
void play(World& w, const std::vector<Hold>& script, const std::function<void(int32_t)>& check) {
    frameStep = 1.0f / 30.0f;
    int32_t step = 0;
    for (const Hold& h : script) {
        for (int32_t i = 0; i < h.steps; ++i) {
            resetInputState();
            for (KeyCode k : h.keys) InputState.down[k] = true;
            InputState.stickLeft = h.stick;
            w.updateActors();
            check(++step);
        }
    }
    resetInputState();
}

TEST(EyeScenario, EyeStaysInOpenSpaceOfItsRoomWithRoomForTheNearPlane) {
    const vec2 still{}, right{1, 0}, up{0, -1}, down{0, 1};
    const EyeCase cases[] = {
        // The wanted eye lies inside the wall behind; turning sweeps it
        // across the wall's face.
        {"turning against a wall", [] { return hall({3584, 0, 1536}, 0); },
         {{60, {KeyD}, still}, {60, {KeyA}, still}, {30, {}, still}},
         [](const Actor& p) { return p.position.z == 1536.0f && p.rotation.y != 0.0f; }},
        // Walking backwards into a corner, then orbiting the eye round it.
        {"backing into a corner", [] { return hall({2560, 0, 2560}, 8192); },
         {{90, {KeyS}, still}, {20, {}, still}, {90, {}, right}, {45, {}, up}, {45, {}, down}},
         [](const Actor& p) { return p.position.x < 1700.0f && p.position.z < 1700.0f; }},
        // Running in under a ceiling 1024 over the floor, then orbiting the
        // eye up into it and down onto the floor.
        {"a low ceiling", [] { return hall({5120, 0, 3584}, 0); },
         {{40, {KeyW}, still}, {30, {}, still}, {45, {}, up}, {90, {}, down}, {45, {}, right}},
         [](const Actor& p) { return p.position.z > 4096.0f + 512.0f; }},
        // Running off the edge into the water and swimming down to its floor.
        {"falling into water", [] { return pool({2560, 0, 2560}, 0); },
         {{60, {KeyW}, still}, {90, {KeyW, KeySpace}, still}, {60, {}, still}, {45, {}, up}},
         [](const Actor& p) { return p.item().room == 1 && p.position.y > 3072.0f - 256.0f; }},
    };
    for (const EyeCase& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<World> w = load(k.level());
        ASSERT_TRUE(w);
        Camera& c = *worldCamera(*w);
        float radius = c.nearPlane + 32.0f;
        int32_t faults = 0;
        play(*w, k.script, [&](int32_t step) {
            std::string fault = eyeFault(w->level, c.getRoom(), c.position, radius);
            if (!fault.empty() && ++faults <= 3)
                ADD_FAILURE() << "step " << step << ": " << fault << "; eye (" << c.position.x << ", "
                              << c.position.y << ", " << c.position.z << ") in room " << c.getRoom();
        });
        EXPECT_EQ(faults, 0);
        EXPECT_TRUE(k.reached(*w->player)) << "the character went elsewhere";
    }
}

// A trigger stood on activates the fixed camera again every step, while the
// eye is already at the spot. The way back is the one taken when the view
// began, into the room that holds it, and the eye is clear all along.
TEST(EyeScenario, FixedCameraStoodOnThenLeftReturnsWhereItBegan) {
    std::unique_ptr<World> w = load(fixedCameraHalls({3584, 0, TriggerZ - 300}, 0));
    ASSERT_TRUE(w);
    Camera& c = *worldCamera(*w);
    const CameraSpot& spot = w->level.cameraSpots[0];
    const vec3 spotAt{float(spot.x), float(spot.y), float(spot.z)};
    float radius = c.nearPlane + 32.0f;

    vec3 began;
    int32_t beganRoom = -1, fixedSteps = 0, faults = 0;
    bool seenLeaving = false;
    vec3 leftFrom;
    play(*w, {{20, {}, {}}, {14, {KeyW}, {}}, {90, {}, {}}, {30, {KeyW}, {}}, {120, {}, {}}},
         [&](int32_t step) {
             if (c.fixedCamera >= 0) {
                 if (beganRoom < 0) {
                     began = c.savedPosition;
                     beganRoom = c.savedRoom;
                 }
                 ++fixedSteps;
                 EXPECT_EQ(c.position, spotAt) << "step " << step;
                 EXPECT_EQ(c.getRoom(), spot.room) << "step " << step;
                 EXPECT_EQ(c.savedPosition, began) << "step " << step << ": saved once";
             } else if (beganRoom >= 0 && !seenLeaving) {
                 seenLeaving = true;
                 leftFrom = c.position;
             }
             std::string fault = eyeFault(w->level, c.getRoom(), c.position, radius);
             if (!fault.empty() && ++faults <= 3) ADD_FAILURE() << "step " << step << ": " << fault;
         });
    EXPECT_EQ(faults, 0);
    ASSERT_GE(beganRoom, 0) << "the trigger was reached";
    EXPECT_GT(fixedSteps, 90 + 60) << "stood on for 3 s, then 2 s more";
    ASSERT_TRUE(seenLeaving) << "the fixed view ended";
    EXPECT_EQ(beganRoom, 0);
    EXPECT_LT(length(leftFrom - began), 100.0f) << "back near where it began, not at the spot";
    EXPECT_TRUE(roomHolds(w->level, 0, began));
}

}  // namespace
