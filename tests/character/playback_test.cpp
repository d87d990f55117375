// The character's animations played by the engine's own animation code: a
// plain Actor on the character's Item, so only the data decides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/frame_state.h"
#include "entity/actor.h"
#include "tests/character/character_level.h"
#include "tests/kit_fixture.h"
#include "tools/levelkit/character.h"

namespace {

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

struct Playback : ::testing::Test {
    std::unique_ptr<World> w;
    Actor* actor = nullptr;

    void SetUp() override {
        resetFrameState();
        frameStep = 1.0f / 30.0f;
        w = loadLogicWorld(characterLevel());
        ASSERT_TRUE(w);
        actor = w->setActor(0, std::make_unique<Actor>(w.get(), 0));
        ASSERT_NE(actor, nullptr);
    }

    const Animation& anim(int32_t n) const { return w->level.animations[n]; }
    int32_t length(int32_t n) const { return anim(n).lastFrame - anim(n).firstFrame + 1; }

    // Plays animation n from its first frame until it hands over; returns the
    // number of updates that took.
    int32_t playToEnd(int32_t n) {
        actor->setAnimation(n, 0);
        for (int32_t step = 1; step < 1000; ++step) {
            actor->animate();
            if (actor->animIndex != n || actor->animTime * 30.0f < static_cast<float>(step) - 0.5f)
                return step;
        }
        return -1;
    }

    // True when asking for `wanted` at some frame of animation `from` switches
    // the animation; `to` receives the animation it switched to.
    bool opens(int32_t from, int32_t wanted, int32_t& to) {
        for (int32_t f = 0; f < length(from); ++f) {
            actor->setAnimation(from, -f);
            if (actor->changeState(wanted) && actor->animIndex != from) {
                to = actor->animIndex;
                return true;
            }
        }
        return false;
    }
};

// Every transition the state handlers ask for opens at some frame and lands
// in the wanted state (climbing out of the water plays its own state, asked
// for as the stand).
TEST_F(Playback, TransitionsTheHandlersAskForOpen) {
    struct Case {
        int32_t from;
        std::vector<int32_t> wanted;
    } cases[] = {
        {AnimStand,
         {StateWalk, StateRun, StateMoveBack, StateWalkBack, StateTurnRight, StateTurnLeft, StateStepRight,
          StateStepLeft, StateJumpPrep, StatePickUp, StateSwitch, StateSwitchBack, StateUseKey, StateDeath,
          StateTreadWater}},
        {AnimBlocked,
         {StateWalk, StateRun, StateMoveBack, StateTurnRight, StateTurnLeft, StateJumpPrep, StatePickUp,
          StateSwitch, StateUseKey}},
        {AnimWalk, {StateStand, StateRun, StateJumpPrep}},
        {AnimRun, {StateStand, StateWalk, StateForwardJump}},
        {AnimTurnRight, {StateStand, StateTurnLeft, StateWalk, StateRun, StateFastTurn}},
        {AnimTurnLeft, {StateStand, StateTurnRight, StateWalk, StateRun, StateFastTurn}},
        {AnimFastTurn, {StateStand, StateRun, StateWalk}},
        {AnimHopBack, {StateStand}},
        {AnimWalkBack, {StateStand}},
        {AnimStepRight, {StateStand, StateStepLeft}},
        {AnimStepLeft, {StateStand, StateStepRight}},
        {AnimJumpPrep, {StateForwardJump, StateJumpBack, StateJumpRight, StateJumpLeft, StateJumpUp}},
        {AnimJumpFlight, {StateReach, StateDiveJump, StateRun, StateStand}},
        {AnimBackFlight, {StateStand}},
        {AnimRightFlight, {StateStand}},
        {AnimLeftFlight, {StateStand}},
        {AnimLetGo, {StateStand}},
        {AnimFall, {StateStand}},
        {AnimBounce, {StateStand}},
        {AnimReach, {StateHang, StateStand}},
        {AnimDiveJump, {StateDive, StateStand}},
        {AnimHang, {StateShimmyLeft, StateShimmyRight, StateClimbUp, StateClimbUpWalk}},
        {AnimShimmyLeft, {StateHang, StateShimmyRight}},
        {AnimShimmyRight, {StateHang, StateShimmyLeft}},
        {AnimTread, {StateSwim, StateGlide, StatePickUp, StateSwitch, StateUseKey}},
        {AnimSwim, {StateGlide}},
        {AnimGlide, {StateSwim, StateTreadWater, StatePickUp}},
        {AnimEnterWater, {StateTreadWater, StateSwim}},
        {AnimSurfaceDive, {StateTreadWater, StateSwim}},
        {AnimSurfaceTread,
         {StateSurfaceSwim, StateSurfaceBack, StateSurfaceLeft, StateSurfaceRight, StateStand}},
        {AnimReachSurface,
         {StateSurfaceSwim, StateSurfaceBack, StateSurfaceLeft, StateSurfaceRight, StateStand}},
        {AnimSurfaceSwim,
         {StateSurfaceTread, StateSurfaceBack, StateSurfaceLeft, StateSurfaceRight, StateStand}},
        {AnimSurfaceBack, {StateSurfaceTread, StateSurfaceSwim}},
        {AnimSurfaceLeft, {StateSurfaceTread, StateSurfaceSwim}},
        {AnimSurfaceRight, {StateSurfaceTread, StateSurfaceSwim}},
        {AnimSlide, {StateStand, StateRun, StateForwardJump}},
        {AnimSlideBack, {StateStand, StateJumpBack}},
        {AnimTurnAroundEnd, {StateStand, StateRun}},
    };
    for (const Case& c : cases)
        for (int32_t wanted : c.wanted) {
            int32_t to = -1;
            EXPECT_TRUE(opens(c.from, wanted, to)) << c.from << " -> state " << wanted;
            if (to < 0) continue;
            int32_t got = static_cast<int32_t>(anim(to).state);
            bool climbOut = wanted == StateStand && got == StateClimbOutOfWater;
            bool intoWater = wanted == StateTreadWater && to == AnimEnterWater;
            EXPECT_TRUE(got == wanted || climbOut || intoWater)
                << c.from << " -> state " << wanted << " reached " << got;
        }
}

// Each take-off ends with the jump command and hands over to an animation
// whose state the air handler keeps (else it would be turned into a fall).
TEST_F(Playback, TakeOffsLaunchIntoKeptAirStates) {
    const int32_t kept[] = {StateForwardJump, StateFall,     StateReach,  StateJumpBack,
                            StateJumpRight,   StateJumpLeft, StateJumpUp, StateDiveJump};
    int32_t found = 0;
    for (int32_t n = 0; n < CharacterAnimationCount; ++n) {
        const Animation& a = anim(n);
        bool jumps = false;
        for (int32_t i = 0, wd = a.firstCommand; i < a.commandCount; ++i) {
            int16_t op = w->level.animCommands[wd];
            jumps |= op == 2;
            wd += 1 + (op == 1 ? 3 : (op == 2 || op == 5 || op == 6) ? 2 : 0);
        }
        if (!jumps) continue;
        ++found;
        actor->footing = FootingGround;
        actor->velocity = {};
        actor->moveAngle = 0;
        playToEnd(n);
        EXPECT_EQ(actor->footing, FootingAir) << n;
        EXPECT_LT(actor->velocity.y, 0.0f) << n;
        EXPECT_NE(std::find(std::begin(kept), std::end(kept), actor->state), std::end(kept))
            << "animation " << n << " lands in state " << actor->state;
    }
    EXPECT_GE(found, 7);  // run, stand, back, right, left, up, high grab
}

// The climbs end on the ledge: from standing 512 and 768 below it, and from
// hanging 735 below it, the end offset lifts the feet by exactly that and
// moves them onto the ledge; then the character stands.
TEST_F(Playback, ClimbsEndOnTheLedge) {
    struct Case {
        int32_t anim;
        float rise;
    } cases[] = {{AnimClimbLow, 512}, {AnimClimbHigh, 768}, {AnimClimbUp, 735}, {AnimClimbUpWalk, 735}};
    for (const Case& c : cases) {
        actor->position = {CharacterX, 0, CharacterZ};
        actor->rotation = {0, PI / 2, 0};  // facing +x
        playToEnd(c.anim);
        EXPECT_EQ(actor->animIndex, AnimStand) << c.anim;
        EXPECT_FLOAT_EQ(actor->position.y, -c.rise) << c.anim;
        EXPECT_GT(actor->position.x - CharacterX, 96.0f) << c.anim;  // past the ledge's edge
        EXPECT_NEAR(actor->position.z, CharacterZ, 1e-2) << c.anim;
    }
    // Climbing out of the water steps forward onto the ledge the player code
    // has already lifted it to.
    actor->position = {CharacterX, 0, CharacterZ};
    actor->rotation = {0, 0, 0};
    playToEnd(AnimClimbOut);
    EXPECT_EQ(actor->animIndex, AnimStand);
    EXPECT_EQ(actor->position.y, 0.0f);
    EXPECT_GT(actor->position.z, static_cast<float>(CharacterZ));
}

// Forward and back together: the half turn happens in the update that starts
// the second half, not a frame before or after.
TEST_F(Playback, TurnAroundFlipsTheHeadingAsTheSecondHalfStarts) {
    actor->rotation = {0, 0.25f, 0};
    actor->setAnimation(AnimTurnAround, 0);
    int32_t steps = 0;
    while (actor->animIndex == AnimTurnAround && steps < 100) {
        actor->animate();
        ++steps;
        if (actor->animIndex == AnimTurnAround) {
            EXPECT_EQ(bits(actor->rotation.y), bits(0.25f)) << steps;
        }
    }
    EXPECT_EQ(actor->animIndex, AnimTurnAroundEnd);
    EXPECT_FLOAT_EQ(actor->rotation.y, 0.25f + PI);
    EXPECT_EQ(steps, length(AnimTurnAround));
    playToEnd(AnimTurnAroundEnd);
    EXPECT_FLOAT_EQ(actor->rotation.y, 0.25f + PI);  // the second half turns no further
}

// The hang: a grab from a jump up joins at frame 15, a blocked shimmy at 21,
// and hanging on loops from frame 21.
TEST_F(Playback, HangLoopsFromItsStillPart) {
    ASSERT_GT(length(AnimHang), 21);
    playToEnd(AnimHang);
    EXPECT_EQ(actor->animIndex, AnimHang);
    EXPECT_EQ(bits(actor->animTime), bits(21.0f / 30.0f));
    // The picked-up item vanishes at frame 40 on the ground and 16 in the
    // water: both pick-ups run past it.
    int32_t to = -1;
    ASSERT_TRUE(opens(AnimStand, StatePickUp, to));
    EXPECT_GT(length(to), 40);
    ASSERT_TRUE(opens(AnimTread, StatePickUp, to));
    EXPECT_GT(length(to), 16);
}

}  // namespace
