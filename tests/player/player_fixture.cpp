/*
 * Builds small levels with a player in them and drives that player one thirtieth of a second at a
 * time. PlayerLevel starts from a kit level and replaces its animation tables, either with plain
 * ones generated from the AnimRows table or with the level kit's character. PlayerScenario loads
 * such a level into a logic world, finds or makes the player's actor and puts it in the wanted
 * animation and footing. Each step then writes the global key state and frameStep before updating
 * the actor, so tests share those globals, and the scenario clears the keys again when it goes.
 * The player should be the level's first Item.
 */
#include "tests/player/player_fixture.h"

#include <gtest/gtest.h>

#include "core/frame_state.h"
#include "level/fixed_point.h"
#include "tests/kit_fixture.h"
#include "tools/levelkit/character.h"

namespace {

// Order matters where two rows have the same state: a search takes the first match. A change to
// StateStand therefore leads to FixtureAnimStand and not to AnimStand further down.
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
constexpr AnimRow AnimRows[] = {
    {FixtureAnimRun, StateRun, 20, RunSpeed, -1, true},
    {FixtureAnimWalk, StateWalk, 30, WalkSpeed, -1, true},
    {FixtureAnimMoveBack, StateMoveBack, 20, 15, -1, true},
    {FixtureAnimWalkBack, StateWalkBack, 30, 10, -1, true},
    {FixtureAnimStepRight, StateStepRight, 20, 10, -1, true},
    {FixtureAnimStepLeft, StateStepLeft, 20, 10, -1, true},
    {FixtureAnimTurnRight, StateTurnRight, 20, 0, -1, true},
    {FixtureAnimTurnLeft, StateTurnLeft, 20, 0, -1, true},
    {FixtureAnimFastTurn, StateFastTurn, 20, 0, -1, true},
    {FixtureAnimForwardJump, StateForwardJump, 30, 0, -1, true},
    {FixtureAnimJumpPrep, StateJumpPrep, 10, 0, -1, true},
    {FixtureAnimStand, StateStand, 40, 0, -1, true},
    {FixtureAnimFall, StateFall, 20, 0, -1, true},
    {FixtureAnimHang, StateHang, 30, 0, -1, true},
    {FixtureAnimReach, StateReach, 30, 0, -1, true},
    {FixtureAnimTread, StateTreadWater, 30, 0, -1, true},
    {FixtureAnimSwim, StateSwim, 30, 0, -1, true},
    {FixtureAnimGlide, StateGlide, 30, 0, -1, true},
    {FixtureAnimClimbUp, StateClimbUp, 30, 0, FixtureAnimStand, false},
    {FixtureAnimJumpUp, StateJumpUp, 30, 0, -1, true},
    {FixtureAnimSurfaceTread, StateSurfaceTread, 30, 0, -1, true},
    {FixtureAnimSurfaceSwim, StateSurfaceSwim, 30, 0, -1, true},
    {FixtureAnimDive, StateDive, 30, 0, FixtureAnimTread, false},
    {FixtureAnimPickUp, StatePickUp, 60, 0, FixtureAnimStand, false},
    {FixtureAnimSwitch, StateSwitch, 30, 0, FixtureAnimStand, false},
    {FixtureAnimSwitchBack, StateSwitchBack, 30, 0, FixtureAnimStand, false},
    {AnimJumpToLedge, FixtureStateClimbHigh, 40, 0, FixtureAnimStand, false},
    {FixtureAnimKey, StateUseKey, 30, 0, FixtureAnimStand, false},
    {AnimLetGo, StateFall, 10, 0, FixtureAnimFall, false},
    {FixtureAnimShimmyLeft, StateShimmyLeft, 20, 10, -1, true},
    {FixtureAnimDiveJump, StateDiveJump, 30, 0, -1, true},
    {FixtureAnimShimmyRight, StateShimmyRight, 20, 10, -1, true},
    {AnimBounce, StateFall, 10, 0, FixtureAnimFall, false},
    {AnimFall, StateFall, 10, 0, FixtureAnimFall, false},
    {AnimClimbHigh, FixtureStateClimbMiddle, 40, 0, FixtureAnimStand, false},
    {AnimClimbLow, FixtureStateClimbLow, 40, 0, FixtureAnimStand, false},
    {AnimRunIntoWallFirstHalf, FixtureStateRunIntoWall, 20, 0, FixtureAnimStand, false},
    {AnimRunIntoWallSecondHalf, FixtureStateRunIntoWall, 20, 0, FixtureAnimStand, false},
    {AnimRunStepUpFirstHalf, FixtureStateStepUp, 20, 0, FixtureAnimRun, false},
    {AnimRunStepUpSecondHalf, FixtureStateStepUp, 20, 0, FixtureAnimRun, false},
    {AnimWalkStepUpFirstHalf, FixtureStateStepUp, 20, 0, FixtureAnimWalk, false},
    {AnimWalkStepUpSecondHalf, FixtureStateStepUp, 20, 0, FixtureAnimWalk, false},
    {AnimWalkStepDownSecondHalf, FixtureStateStepDown, 20, 0, FixtureAnimWalk, false},
    {AnimWalkStepDownFirstHalf, FixtureStateStepDown, 20, 0, FixtureAnimWalk, false},
    {AnimBackStepDownFirstHalf, FixtureStateStepDown, 20, 0, FixtureAnimWalkBack, false},
    {AnimBackStepDownSecondHalf, FixtureStateStepDown, 20, 0, FixtureAnimWalkBack, false},
    {AnimSlide, StateSlide, 30, 20, -1, false},
    {AnimHang, StateHang, 30, 0, FixtureAnimHang, false},  // grab, and shimmy blocked
    {AnimStand, StateStand, 40, 0, -1, true},              // the second stand
    {AnimSlideBack, StateSlideBack, 30, 20, -1, false},
    {AnimEnterWater, StateTreadWater, 20, 0, FixtureAnimTread, false},
    {AnimReachSurface, StateSurfaceTread, 20, 0, FixtureAnimSurfaceTread, false},
    {AnimSurfaceDive, StateDive, 20, 0, FixtureAnimDive, false},
    {AnimTurnAround, FixtureStateTurnAround, 20, 0, FixtureAnimStand, false},
    {AnimTurnAroundEnd, FixtureStateTurnAroundEnd, 20, 10, FixtureAnimStand, false},
};

// Null for a number without a row. addAnimations still fills in such an animation, with ten
// frames, no speed and FixtureStateUnused, so each index below FixtureAnimCount can be played.
const AnimRow* rowFor(int32_t anim) {
    for (const AnimRow& s : AnimRows)
        if (s.anim == anim) return &s;
    return nullptr;
}

// Every key frame of every animation is the same standing pose: a box from
// the feet (0) to 700 above them, and the root 400 above the feet.
constexpr int16_t PoseBox[6] = {-100, 100, -700, 0, -100, 100};
constexpr int16_t PoseRoot[3] = {0, -400, 0};

// Works in two passes. The first writes each animation and links the hubs to one another; the
// second gives the hubs their ways into the requested states. Links are indices into shared
// tables, so entries are added in a fixed order and each index is taken from the table's size just
// before.
void addAnimations(LevelData& l) {
    // The one key frame is 12 words: six for the box, three for the root, two for the rotation and
    // one of padding, 24 bytes in all.
    l.frameData.clear();
    for (int16_t v : PoseBox) l.frameData.push_back(static_cast<uint16_t>(v));
    for (int16_t v : PoseRoot) l.frameData.push_back(static_cast<uint16_t>(v));
    l.frameData.push_back(0);  // one mesh rotation: two words
    l.frameData.push_back(0);
    l.frameData.push_back(0);  // pad to the 24-byte frame of one mesh

    // StateStand comes up twice here because both stands are hubs. The two entries lead to the
    // same animation.
    std::vector<uint16_t> hubStates;
    for (const AnimRow& s : AnimRows)
        if (s.hub) hubStates.push_back(s.state);

    l.animations.assign(FixtureAnimCount, Animation{});
    l.stateChanges.clear();
    l.animRanges.clear();
    for (int32_t i = 0; i < FixtureAnimCount; ++i) {
        Animation& a = l.animations[i];
        const AnimRow* row = rowFor(i);
        int32_t frames = row ? row->frames : 10;
        // Each animation points at the same key frame, so the pose and its box never change and
        // the tests depend on states and speeds alone.
        a.frameOffset = 0;
        a.frameRate = 255;  // one key frame covers the whole animation
        a.state = row ? row->state : uint16_t{FixtureStateUnused};
        a.speed = floatToFixed(static_cast<float>(row ? row->speed : 0));
        a.firstFrame = static_cast<uint16_t>(PlayerLevel::firstFrame(i));
        // The last frame is inclusive: 40 frames starting at n end at n + 39.
        a.lastFrame = static_cast<uint16_t>(a.firstFrame + frames - 1);
        // Without a successor the animation loops, and the frame set below must be the first one
        // of whichever animation is chosen.
        int32_t next = row && row->next >= 0 ? row->next : i;
        a.nextAnimation = static_cast<uint16_t>(next);
        a.nextFrame = static_cast<uint16_t>(PlayerLevel::firstFrame(next));
        // The rest keep a state change count of 0, so their end is the one way out.
        if (!row || !row->hub) continue;
        a.firstStateChange = static_cast<uint16_t>(l.stateChanges.size());
        for (uint16_t state : hubStates) {
            // An animation needs no change into the state it is already in.
            if (state == a.state) continue;
            // The search below does find a row, since hubStates was filled from these same hub
            // rows; -1 never reaches the cast.
            int32_t target = -1;
            for (const AnimRow& t : AnimRows)
                if (t.hub && t.state == state) {
                    target = t.anim;
                    break;
                }
            // The change refers to its range by the index that range is about to get, so it has to
            // be pushed before the range.
            l.stateChanges.push_back({state, StateRun, static_cast<uint16_t>(l.animRanges.size())});
            // From the first frame to the last, so the change is open at any moment, and it enters
            // the target at its beginning.
            l.animRanges.push_back({static_cast<int16_t>(a.firstFrame), static_cast<int16_t>(a.lastFrame),
                                    static_cast<uint16_t>(target),
                                    static_cast<uint16_t>(PlayerLevel::firstFrame(target))});
            ++a.stateChangeCount;
        }
    }
    // States that only a handler's request opens: pick-up, switches, key,
    // climbing up from a ledge, diving.
    const struct {
        // Both ways of climbing up, plain and with walk held, share one animation.
        uint16_t state;
        int32_t anim;
    } requested[] = {{StatePickUp, FixtureAnimPickUp},
                     {StateSwitch, FixtureAnimSwitch},
                     {StateSwitchBack, FixtureAnimSwitchBack},
                     {StateUseKey, FixtureAnimKey},
                     {StateClimbUp, FixtureAnimClimbUp},
                     {StateClimbUpWalk, FixtureAnimClimbUp},
                     {StateDive, FixtureAnimDive}};
    // A separate pass, because an animation's changes must lie side by side in the table and by
    // now other lists follow. Each hub's list is copied, extended and written again at the end;
    // the first copy stays behind without being referred to.
    for (int32_t i = 0; i < FixtureAnimCount; ++i) {
        const AnimRow* row = rowFor(i);
        if (!row || !row->hub) continue;
        Animation& a = l.animations[i];
        // Rewrite this animation's list with the requested states appended.
        std::vector<StateChange> mine(l.stateChanges.begin() + a.firstStateChange,
                                      l.stateChanges.begin() + a.firstStateChange + a.stateChangeCount);
        // These changes go one way: the requested animations aren't hubs and return through their
        // own successor.
        for (const auto& r : requested) {
            if (r.state == a.state) continue;
            mine.push_back({r.state, StateRun, static_cast<uint16_t>(l.animRanges.size())});
            l.animRanges.push_back({static_cast<int16_t>(a.firstFrame), static_cast<int16_t>(a.lastFrame),
                                    static_cast<uint16_t>(r.anim),
                                    static_cast<uint16_t>(PlayerLevel::firstFrame(r.anim))});
        }
        // Taken before the insert, while the table's size is still the index where the new list
        // will start.
        a.firstStateChange = static_cast<uint16_t>(l.stateChanges.size());
        a.stateChangeCount = static_cast<uint16_t>(mine.size());
        l.stateChanges.insert(l.stateChanges.end(), mine.begin(), mine.end());
    }
    // Climbing up from a hang ends with the player standing on the ledge.
    l.animCommands = {1, 0, -ClimbUpRise, ClimbUpReach};
    // Counts commands, not words: the four words above are a single command with three numbers,
    // the rise being negative because up is negative y.
    l.animations[FixtureAnimClimbUp].commandCount = 1;
    l.animations[FixtureAnimClimbUp].firstCommand = 0;
}

}  // namespace

// x and z are the corner in world units. Floor and ceiling count in steps of 256, negative
// upwards, so 0 and -8 make a room 2048 high.
RoomGrid makeRoom(int32_t x, int32_t z, uint16_t xSectors, uint16_t zSectors, int8_t floor, int8_t ceiling,
                  uint16_t flags) {
    RoomGrid g = openGrid(x, z, xSectors, zSectors, floor, ceiling);
    g.flags = flags;
    return g;
}

// The player's body is a single point, which is enough as the size used for collision comes from
// the key frame's box. One mesh also fits the one rotation stored in that frame.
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
    // Replaces the model list, so this one-mesh model is the only one, starting in
    // FixtureAnimStand.
    kit.level.models = {{0, 1, 0, 0, 0, FixtureAnimStand}};
}

// For tests that need the level kit's character with its own movements, such as real landings and
// the death. The tables refer to each other by index, so the constructor's are emptied together
// before the character's are written; a leftover entry would shift those indices.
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
    // Marks the running test as failed but doesn't stop it; the level is returned either way.
    EXPECT_TRUE(addCharacter(l));
    return p;
}

// Call this for the player first. Item 0 is the one PlayerScenario's constructor gives an actor
// to, and triggers name their Items by this order too.
int32_t PlayerLevel::addItem(int16_t type, int16_t room, int32_t x, int32_t y, int32_t z, uint16_t angle,
                             uint16_t flags) {
    return kit.addItem(type, room, x, y, z, angle, flags);
}

PlayerScenario::PlayerScenario(const PlayerLevel& source, int32_t anim, int32_t footing)
    : PlayerScenario(source.build(), anim, footing) {}

// Ends with the player ready but not yet updated, so a test may call a single handler or set
// fields before the first step.
PlayerScenario::PlayerScenario(const LevelData& source, int32_t anim, int32_t footing) {
    world = loadLogicWorld(source);
    // Without a world there is no actor to set up, and step needs one.
    if (!world) return;
    actor = world->player;
    // When the world made no player, the scenario makes and owns one. The Item gets the pointer as
    // well, so that the level leads to the same actor the test drives.
    if (!actor) {
        owned = std::make_unique<PlayerActor>(world.get(), 0);
        actor = owned.get();
        world->level.items[0].actor = actor;
    }
    // ModelAnimation keeps the animation the model starts with; other values start at frame 0. The
    // footing is written afterwards, so the case's value is the one that stands.
    if (anim != ModelAnimation) actor->setAnimation(anim, 0);
    actor->footing = footing;
    resetInputState();
    // Set here too, for tests that call the actor's methods without taking a step.
    frameStep = 1.0f / 30.0f;
}

// The key state is global and outlives the scenario: keys held in its last step would otherwise
// still be down in the next test.
PlayerScenario::~PlayerScenario() { resetInputState(); }

// Exactly the given keys are down, so leaving one out releases it. Only the player's actor is
// updated; tests with darts or other moving things update the world instead.
void PlayerScenario::step(std::initializer_list<KeyCode> keys) {
    resetInputState();
    for (KeyCode k : keys) InputState.down[k] = true;
    frameStep = 1.0f / 30.0f;
    actor->update();
}

// Holds the same keys throughout, so an action key counts as pressed once and then held. Thirty
// steps are one second.
void PlayerScenario::steps(int32_t n, std::initializer_list<KeyCode> keys) {
    for (int32_t i = 0; i < n; ++i) step(keys);
}
