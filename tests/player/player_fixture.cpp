#include "tests/player/player_fixture.h"

#include <gtest/gtest.h>

#include "core/frame_state.h"
#include "level/fixed_point.h"
#include "tests/kit_fixture.h"
#include "tools/levelkit/character.h"

namespace {

struct AnimRow {
    int32_t anim;
    uint16_t state;
    int32_t frames;  // relative frames 0..frames-1
    int32_t speed;   // whole units per frame
    int32_t next;    // next animation (-1: itself)
    bool hub;        // may leave for any hub state at any frame
};

// The states the player moves between freely, and the animation each starts.
// Animations that are not hubs (climbs, pick-up, switches, steps, bumps) have
// no way out but their end, like the one-shot moves of a real character.
constexpr AnimRow animRows[] = {
    {AnimRun, 1, 20, RunSpeed, -1, true},
    {AnimWalk, 0, 30, WalkSpeed, -1, true},
    {AnimMoveBack, 5, 20, 15, -1, true},
    {AnimWalkBack, 16, 30, 10, -1, true},
    {AnimStepRight, 21, 20, 10, -1, true},
    {AnimStepLeft, 22, 20, 10, -1, true},
    {AnimTurnRight, 6, 20, 0, -1, true},
    {AnimTurnLeft, 7, 20, 0, -1, true},
    {AnimFastTurn, 20, 20, 0, -1, true},
    {AnimForwardJump, 3, 30, 0, -1, true},
    {AnimJumpPrep, 15, 10, 0, -1, true},
    {AnimStand, 2, 40, 0, -1, true},
    {AnimFall, 9, 20, 0, -1, true},
    {AnimHang, 10, 30, 0, -1, true},
    {AnimReach, 11, 30, 0, -1, true},
    {AnimTread, 13, 30, 0, -1, true},
    {AnimSwim, 17, 30, 0, -1, true},
    {AnimGlide, 18, 30, 0, -1, true},
    {AnimClimbUp, 19, 30, 0, AnimStand, false},
    {AnimJumpUp, 28, 30, 0, -1, true},
    {AnimSurfaceTread, 33, 30, 0, -1, true},
    {AnimSurfaceSwim, 34, 30, 0, -1, true},
    {AnimDive, 35, 30, 0, AnimTread, false},
    {AnimPickUp, 39, 60, 0, AnimStand, false},
    {AnimSwitch, 40, 30, 0, AnimStand, false},
    {AnimSwitchBack, 41, 30, 0, AnimStand, false},
    {26, 73, 40, 0, AnimStand, false},  // climb onto a high ledge
    {AnimKey, 42, 30, 0, AnimStand, false},
    {28, 9, 10, 0, AnimFall, false},    // let go of a ledge
    {AnimShimmyLeft, 30, 20, 10, -1, true},
    {AnimDiveJump, 52, 30, 0, -1, true},
    {AnimShimmyRight, 31, 20, 10, -1, true},
    {32, 9, 10, 0, AnimFall, false},    // bounce off a wall
    {34, 9, 10, 0, AnimFall, false},    // start to fall
    {42, 72, 40, 0, AnimStand, false},  // climb onto a middle ledge
    {50, 71, 40, 0, AnimStand, false},  // climb onto a low ledge
    {53, 74, 20, 0, AnimStand, false},  // run into a wall
    {54, 74, 20, 0, AnimStand, false},
    {55, 75, 20, 0, AnimRun, false},    // steps up and down
    {56, 75, 20, 0, AnimRun, false},
    {57, 75, 20, 0, AnimWalk, false},
    {58, 75, 20, 0, AnimWalk, false},
    {59, 76, 20, 0, AnimWalk, false},
    {60, 76, 20, 0, AnimWalk, false},
    {61, 76, 20, 0, AnimWalkBack, false},
    {62, 76, 20, 0, AnimWalkBack, false},
    {70, 24, 30, 20, -1, false},        // slide forward
    {96, 10, 30, 0, AnimHang, false},   // grab, and shimmy blocked
    {103, 2, 40, 0, -1, true},          // stand, second pose
    {105, 32, 30, 20, -1, false},       // slide backward
    {112, 13, 20, 0, AnimTread, false}, // enter water from the air
    {114, 33, 20, 0, AnimSurfaceTread, false},
    {119, 35, 20, 0, AnimDive, false},
    {146, 77, 20, 0, AnimStand, false}, // forward and back together
    {147, 78, 20, 10, AnimStand, false},
};

const AnimRow* rowFor(int32_t anim) {
    for (const AnimRow& s : animRows)
        if (s.anim == anim) return &s;
    return nullptr;
}

// Every key frame of every animation is the same standing pose: a box from
// the feet (0) to 700 above them, and the root 400 above the feet.
constexpr int16_t PoseBox[6] = {-100, 100, -700, 0, -100, 100};
constexpr int16_t PoseRoot[3] = {0, -400, 0};

void addAnimations(LevelData& l) {
    l.frameData.clear();
    for (int16_t v : PoseBox) l.frameData.push_back(static_cast<uint16_t>(v));
    for (int16_t v : PoseRoot) l.frameData.push_back(static_cast<uint16_t>(v));
    l.frameData.push_back(0);  // one mesh rotation: two words
    l.frameData.push_back(0);
    l.frameData.push_back(0);  // pad to the 24-byte frame of one mesh

    std::vector<uint16_t> hubStates;
    for (const AnimRow& s : animRows)
        if (s.hub) hubStates.push_back(s.state);

    l.animations.assign(FixtureAnimCount, Animation{});
    l.stateChanges.clear();
    l.animRanges.clear();
    for (int32_t i = 0; i < FixtureAnimCount; ++i) {
        Animation& a = l.animations[i];
        const AnimRow* row = rowFor(i);
        int32_t frames = row ? row->frames : 10;
        a.frameOffset = 0;
        a.frameRate = 255;  // one key frame covers the whole animation
        a.state = row ? row->state : 99;
        a.speed = floatToFixed(static_cast<float>(row ? row->speed : 0));
        a.firstFrame = static_cast<uint16_t>(PlayerLevel::firstFrame(i));
        a.lastFrame = static_cast<uint16_t>(a.firstFrame + frames - 1);
        int32_t next = row && row->next >= 0 ? row->next : i;
        a.nextAnimation = static_cast<uint16_t>(next);
        a.nextFrame = static_cast<uint16_t>(PlayerLevel::firstFrame(next));
        if (!row || !row->hub) continue;
        a.firstStateChange = static_cast<uint16_t>(l.stateChanges.size());
        for (uint16_t state : hubStates) {
            if (state == a.state) continue;
            int32_t target = -1;
            for (const AnimRow& t : animRows)
                if (t.hub && t.state == state) {
                    target = t.anim;
                    break;
                }
            l.stateChanges.push_back({state, 1, static_cast<uint16_t>(l.animRanges.size())});
            l.animRanges.push_back({static_cast<int16_t>(a.firstFrame),
                                    static_cast<int16_t>(a.lastFrame),
                                    static_cast<uint16_t>(target),
                                    static_cast<uint16_t>(PlayerLevel::firstFrame(target))});
            ++a.stateChangeCount;
        }
    }
    // States that only a handler's request opens: pick-up, switches, key,
    // climbing up from a ledge, diving.
    const struct {
        uint16_t state;
        int32_t anim;
    } requested[] = {{39, AnimPickUp}, {40, AnimSwitch}, {41, AnimSwitchBack}, {42, AnimKey},
                     {19, AnimClimbUp}, {54, AnimClimbUp}, {35, AnimDive}};
    for (int32_t i = 0; i < FixtureAnimCount; ++i) {
        const AnimRow* row = rowFor(i);
        if (!row || !row->hub) continue;
        Animation& a = l.animations[i];
        // Rewrite this animation's list with the requested states appended.
        std::vector<StateChange> mine(l.stateChanges.begin() + a.firstStateChange,
                                      l.stateChanges.begin() + a.firstStateChange +
                                          a.stateChangeCount);
        for (const auto& r : requested) {
            if (r.state == a.state) continue;
            mine.push_back({r.state, 1, static_cast<uint16_t>(l.animRanges.size())});
            l.animRanges.push_back({static_cast<int16_t>(a.firstFrame),
                                    static_cast<int16_t>(a.lastFrame),
                                    static_cast<uint16_t>(r.anim),
                                    static_cast<uint16_t>(PlayerLevel::firstFrame(r.anim))});
        }
        a.firstStateChange = static_cast<uint16_t>(l.stateChanges.size());
        a.stateChangeCount = static_cast<uint16_t>(mine.size());
        l.stateChanges.insert(l.stateChanges.end(), mine.begin(), mine.end());
    }
    // Climbing up from a hang ends with the player standing on the ledge.
    l.animCommands = {1, 0, -ClimbUpRise, ClimbUpReach};
    l.animations[AnimClimbUp].commandCount = 1;
    l.animations[AnimClimbUp].firstCommand = 0;
}

}  // namespace

RoomGrid makeRoom(int32_t x, int32_t z, uint16_t xSectors, uint16_t zSectors, int8_t floor,
                  int8_t ceiling, uint16_t flags) {
    RoomGrid g = openGrid(x, z, xSectors, zSectors, floor, ceiling);
    g.flags = flags;
    return g;
}

PlayerLevel::PlayerLevel() : kit(stoneKit()) {
    MeshDesc point;  // one vertex with its normal, no faces
    point.radius = 10;
    point.vertices = {{0, 0, 0}};
    point.normals = {{0, 0, 1}};
    kit.addMesh(point);
    // The animation table is written record by record: every animation
    // shares one key frame and starts at a round frame number, which the
    // kit's models (each animation with its own key frames) do not make.
    addAnimations(kit.level);
    kit.level.models = {{0, 1, 0, 0, 0, AnimStand}};
}

PlayerLevel PlayerLevel::withCharacter() {
    PlayerLevel p;
    LevelData& l = p.kit.level;
    l.meshData.clear();
    l.meshOffsets.clear();
    l.meshTree.clear();
    l.animations.clear();
    l.stateChanges.clear();
    l.animRanges.clear();
    l.animCommands.clear();
    l.frameData.clear();
    l.models.clear();
    EXPECT_TRUE(addCharacter(l));
    return p;
}

int32_t PlayerLevel::addItem(int16_t type, int16_t room, int32_t x, int32_t y, int32_t z,
                             uint16_t angle, uint16_t flags) {
    return kit.addItem(type, room, x, y, z, angle, flags);
}

PlayerScenario::PlayerScenario(const PlayerLevel& source, int32_t anim, int32_t footing)
    : PlayerScenario(source.build(), anim, footing) {}

PlayerScenario::PlayerScenario(const LevelData& source, int32_t anim, int32_t footing) {
    world = loadLogicWorld(source);
    if (!world) return;
    actor = world->player;
    if (!actor) {
        owned = std::make_unique<PlayerActor>(world.get(), 0);
        actor = owned.get();
        world->level.items[0].actor = actor;
    }
    if (anim != ModelAnimation) actor->setAnimation(anim, 0);
    actor->footing = footing;
    resetInputState();
    frameStep = 1.0f / 30.0f;
}

PlayerScenario::~PlayerScenario() { resetInputState(); }

void PlayerScenario::step(std::initializer_list<KeyCode> keys) {
    resetInputState();
    for (KeyCode k : keys) InputState.down[k] = true;
    frameStep = 1.0f / 30.0f;
    actor->update();
}

void PlayerScenario::steps(int32_t n, std::initializer_list<KeyCode> keys) {
    for (int32_t i = 0; i < n; ++i) step(keys);
}
