// The state handlers' rule order, one call at a time on a flat floor.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"

namespace {

using Handler = int32_t (PlayerActor::*)();

// One row calls a single handler once: anim and footing set the scene, input the pressed actions,
// and the two expectations are the state it returns and the animation left playing. Footing is
// written as a number: 0 in the air, 1 on the ground, 2 sliding, 3 hanging, 4 under water, 5 at
// the surface.
struct HandlerCase {
    const char* name;
    Handler handler;
    int32_t anim;
    int32_t footing;
    int32_t input;
    // Seconds spent turning so far. The rows sit on both sides of the limit: 0.99 still gives the
    // plain turn, 1.0 the fast one.
    float turnTime;
    int32_t expected;
    int32_t expectAnim;  // -1: unchanged
};

// Floor and ceiling count in steps of 256 with y growing downwards, so this room is 2048 high. The
// player stands in the middle of sector (1, 1), since a sector is 1024 wide, and is added first
// because PlayerScenario may attach its own actor to Item 0.
PlayerLevel flatLevel() {
    PlayerLevel p;
    p.kit.addRoom(makeRoom(0, 0, 3, 8, 0, -8));
    p.addItem(TypePlayer, 0, 1536, 0, 1536);
    return p;
}

class PlayerHandlers : public testing::TestWithParam<HandlerCase> {};

// The handler is called directly instead of through update(), so the result is its decision alone,
// with no movement, collision or key reading mixed in.
TEST_P(PlayerHandlers, PickTheWantedState) {
    const HandlerCase& c = GetParam();
    PlayerScenario s(flatLevel(), c.anim, c.footing);
    PlayerActor& p = s.player();
    // Set after the scenario is built and written straight to the actor; no step follows that
    // would read the keys and replace it.
    p.input = c.input;
    p.turnTime = c.turnTime;
    EXPECT_EQ((p.*c.handler)(), c.expected) << c.name;
    // Some handlers start an animation themselves besides returning a state. With -1 the one the
    // case began with must still be playing, which catches a handler that switches when it should
    // only ask.
    EXPECT_EQ(p.animIndex, c.expectAnim < 0 ? c.anim : c.expectAnim) << c.name;
}

constexpr Handler Ground = &PlayerActor::stateForGround;
constexpr Handler Slide = &PlayerActor::stateForSlide;
constexpr Handler Hang = &PlayerActor::stateForHang;
constexpr Handler Surface = &PlayerActor::stateForSurface;
constexpr Handler Fallback = &PlayerActor::stateFallback;
constexpr Handler Death = &PlayerActor::stateForDeath;
constexpr Handler Air = &PlayerActor::stateForAir;

// Single letters keep the table's rows short. They are bits, so W | F means both are held.
constexpr int32_t F = InputForward, B = InputBack, L = InputLeft, R = InputRight, J = InputJump,
                  W = InputWalk, A = InputAction;

// Rows that differ in one input show which rule wins. From the jump preparation, F | J gives a
// forward jump, F | L names two directions and so jumps straight up, and no input does the same.
// The rows with an animation in the last column are those where the handler switches it on the
// spot.
const HandlerCase HandlerCases[] = {
    {"no control stands", Ground, FixtureAnimStand, 1, 0, 0, StateStand, -1},
    {"forward runs", Ground, FixtureAnimStand, 1, F, 0, StateRun, -1},
    {"back moves back", Ground, FixtureAnimStand, 1, B, 0, StateMoveBack, -1},
    {"left turns", Ground, FixtureAnimStand, 1, L, 0.5f, StateTurnLeft, -1},
    {"left for a second turns fast", Ground, FixtureAnimTurnLeft, 1, L, 1.0f, StateFastTurn, -1},
    {"right turns", Ground, FixtureAnimStand, 1, R, 0.99f, StateTurnRight, -1},
    {"walk and forward walks", Ground, FixtureAnimStand, 1, W | F, 0, StateWalk, -1},
    {"walk and back walks back", Ground, FixtureAnimStand, 1, W | B, 0, StateWalkBack, -1},
    {"walk and left steps left", Ground, FixtureAnimStand, 1, W | L, 0, StateStepLeft, -1},
    {"walk and right steps right", Ground, FixtureAnimStand, 1, W | R, 0, StateStepRight, -1},
    {"walk alone stands", Ground, FixtureAnimStand, 1, W, 0, StateStand, -1},
    {"jump from standing prepares", Ground, FixtureAnimStand, 1, J, 0, StateJumpPrep, -1},
    {"jump while running jumps forward", Ground, FixtureAnimRun, 1, J, 0, StateForwardJump, -1},
    {"jump and forward in a forward jump runs", Ground, FixtureAnimForwardJump, 1, J | F, 0, StateRun, -1},
    {"jump during the backward slide", Ground, AnimSlideBack, 1, J, 0, StateSlideBack, -1},
    {"action alone with nothing near stands", Ground, FixtureAnimStand, 1, A, 0, StateStand, -1},
    {"forward and back while running", Ground, FixtureAnimRun, 1, F | B, 0, FixtureStateTurnAround,
     AnimTurnAround},
    {"forward and back while walking walks on", Ground, FixtureAnimWalk, 1, F | B, 0, StateRun, -1},
    {"preparation and left", Ground, FixtureAnimJumpPrep, 1, L, 0, StateJumpLeft, -1},
    {"preparation and right", Ground, FixtureAnimJumpPrep, 1, R, 0, StateJumpRight, -1},
    {"preparation and forward, jump held", Ground, FixtureAnimJumpPrep, 1, F | J, 0, StateForwardJump, -1},
    {"preparation and back", Ground, FixtureAnimJumpPrep, 1, B, 0, StateJumpBack, -1},
    {"preparation and two directions", Ground, FixtureAnimJumpPrep, 1, F | L, 0, StateJumpUp, -1},
    {"preparation alone", Ground, FixtureAnimJumpPrep, 1, 0, 0, StateJumpUp, -1},
    {"jump sliding forward", Slide, AnimSlide, 2, J, 0, StateForwardJump, -1},
    {"jump sliding backward", Slide, AnimSlideBack, 2, J, 0, StateJumpBack, -1},
    {"sliding on", Slide, AnimSlideBack, 2, F, 0, StateSlideBack, -1},
    {"hang and left", Hang, FixtureAnimHang, 3, A | L, 0, StateShimmyLeft, -1},
    {"hang and right", Hang, FixtureAnimHang, 3, A | R, 0, StateShimmyRight, -1},
    {"hang alone", Hang, FixtureAnimHang, 3, A, 0, StateHang, -1},
    {"hang and forward with room above", Hang, FixtureAnimHang, 3, A | F, 0, StateClimbUp, -1},
    {"hang, forward and walk", Hang, FixtureAnimHang, 3, A | F | W, 0, StateClimbUpWalk, -1},
    {"surface tread", Surface, FixtureAnimSurfaceTread, 5, 0, 0, StateSurfaceTread, -1},
    {"surface forward", Surface, FixtureAnimSurfaceTread, 5, F, 0, StateSurfaceSwim, -1},
    {"surface back", Surface, FixtureAnimSurfaceTread, 5, B, 0, StateSurfaceBack, -1},
    {"surface walk and left", Surface, FixtureAnimSurfaceTread, 5, W | L, 0, StateSurfaceLeft, -1},
    {"surface walk and right", Surface, FixtureAnimSurfaceTread, 5, W | R, 0, StateSurfaceRight, -1},
    {"surface forward and jump dives", Surface, FixtureAnimSurfaceTread, 5, F | J, 0, StateDive,
     AnimSurfaceDive},
    {"arriving at the surface swimming", Surface, FixtureAnimSwim, 5, 0, 0, StateSurfaceTread,
     AnimReachSurface},
    {"in the air from standing falls", Air, FixtureAnimStand, 0, 0, 0, StateFall, AnimFall},
    {"a forward jump goes on", Air, FixtureAnimForwardJump, 0, 0, 0, StateForwardJump, -1},
    {"a forward jump with walk and forward dives", Air, FixtureAnimForwardJump, 0, W | F, 0, StateDiveJump,
     -1},
    {"a forward jump with action reaches", Air, FixtureAnimForwardJump, 0, A, 0, StateReach, -1},
    {"death", Death, FixtureAnimRun, 1, InputDeath, 0, StateDeath, -1},
    {"fallback keeps the dive", Fallback, FixtureAnimDive, 4, 0, 0, StateDive, -1},
    {"fallback keeps a run while jump is held", Fallback, FixtureAnimRun, 1, J, 0, StateRun, -1},
    {"fallback on the ground", Fallback, FixtureAnimRun, 1, 0, 0, StateStand, -1},
    {"fallback hanging", Fallback, FixtureAnimShimmyLeft, 3, 0, 0, StateHang, -1},
    {"fallback under water", Fallback, FixtureAnimSwim, 4, 0, 0, StateTreadWater, -1},
    {"fallback at the surface", Fallback, FixtureAnimSurfaceSwim, 5, 0, 0, StateSurfaceTread, -1},
    {"fallback in the air", Fallback, FixtureAnimReach, 0, 0, 0, StateFall, -1},
    {"fallback sliding", Fallback, AnimSlide, 2, 0, 0, StateFall, -1},
};

// The generated test names carry just the row's index, which is why the expectations print the
// case's name.
INSTANTIATE_TEST_SUITE_P(Table, PlayerHandlers, testing::ValuesIn(HandlerCases));

// Runs whole updates from pressed keys, so it covers the clock that the table sets by hand.
TEST(PlayerTurning, TurningInPlaceBecomesAFastTurnAfterASecond) {
    PlayerScenario s(flatLevel());
    PlayerActor& p = s.player();
    s.step({KeyA});
    EXPECT_EQ(p.state, StateTurnLeft);
    // Thirty steps of 1/30 s make one second in total, and the turn must still be the slow one.
    s.steps(29, {KeyA});
    EXPECT_EQ(p.state, StateTurnLeft);
    // Two steps at once, so the test doesn't fix the exact step on which the turn speeds up; a sum
    // of thirtieths in floating point need not hit 1.0 exactly.
    s.steps(2, {KeyA});
    EXPECT_EQ(p.state, StateFastTurn);
    // Standing resets the clock.
    s.step();
    EXPECT_EQ(p.turnTime, 0.0f);
}

// Checks that a drop of a single floor step, 256 units, is fallen down when moving back, instead
// of the player being put on the lower floor at once.
TEST(PlayerTurning, MovingBackOverAnEdgeFalls) {
    PlayerLevel level;
    RoomGrid r = makeRoom(0, 0, 3, 8, 0, -8);
    // Lowers column 1, where the player stands, from sector 3 on. A floor of 1 lies at y 256,
    // below the player's 0.
    for (int32_t sz = 3; sz < 8; ++sz) r.at(1, sz).floor = 1;
    level.kit.addRoom(r);
    // The edge is at z 3072 and the player starts at 3062. The fixture moves back at 15 units a
    // frame, so a single step reaches 3077, past the edge.
    level.addItem(TypePlayer, 0, 1536, 0, 3 * 1024 - 10, 32768);  // facing -z, the drop behind
    PlayerScenario s(level);
    PlayerActor& p = s.player();
    s.step({KeyS});
    EXPECT_EQ(p.footing, FootingAir);
    EXPECT_EQ(p.animIndex, AnimFall);
    EXPECT_EQ(s.item().y, 0);  // not snapped: it falls from here
    // Gravity adds 6 units per frame to the speed, so from rest the fall covers 216 units in eight
    // steps and 270 in nine: ten are enough for the 256.
    s.steps(10);
    EXPECT_EQ(p.footing, FootingGround);
    EXPECT_EQ(s.item().y, 256);
}

}  // namespace

namespace {

// A character without the animations from 100 on: the player code's own
// numbers above that (112, 114, 119, 146) leave the current animation running.
TEST(PlayerMissingAnimations, NumbersBeyondTheSetAreSkipped) {
    PlayerLevel p = flatLevel();
    LevelData& l = p.kit.level;
    // Cutting the table leaves links in the remaining animations that point past its end. They are
    // redirected below before a world is built from it.
    l.animations.resize(100);
    for (Animation& a : l.animations)
        if (a.nextAnimation >= 100) {
            // Number and frame have to change together: nextFrame counts in the level's own frame
            // numbers, so the old one would lie outside the stand.
            a.nextAnimation = FixtureAnimStand;
            a.nextFrame = static_cast<uint16_t>(PlayerLevel::firstFrame(FixtureAnimStand));
        }
    // State changes reach their target through these ranges, so they need the same redirection.
    // The whole table is walked, whichever animation a range belongs to.
    for (AnimRange& r : l.animRanges)
        if (r.nextAnimation >= 100) {
            r.nextAnimation = FixtureAnimStand;
            r.nextFrame = static_cast<uint16_t>(PlayerLevel::firstFrame(FixtureAnimStand));
        }
    // Three of the situations in which the table above expects the handler to switch the
    // animation. Here the number it asks for is not in the set.
    const struct {
        const char* name;
        Handler handler;
        int32_t anim, footing, input;
    } cases[] = {
        {"forward and back", Ground, FixtureAnimRun, FootingGround, InputForward | InputBack},
        {"arriving at the surface", Surface, FixtureAnimSwim, FootingSurface, 0},
        {"diving from the surface", Surface, FixtureAnimSurfaceTread, FootingSurface,
         InputForward | InputJump},
    };
    for (const auto& c : cases) {
        // A fresh scenario for each case; the level is taken by const reference, so one patched
        // copy serves them all.
        PlayerScenario s(p, c.anim, c.footing);
        PlayerActor& player = s.player();
        player.input = c.input;
        // Read before the call, because the handler has to answer with the state the player was
        // already in.
        int32_t state = player.state;
        EXPECT_EQ((player.*c.handler)(), state) << c.name;
        EXPECT_EQ(player.animIndex, c.anim) << c.name;
        // Nothing is checked afterwards: the updates just have to get through with the animation
        // that was kept.
        s.steps(3);
    }
}

}  // namespace
