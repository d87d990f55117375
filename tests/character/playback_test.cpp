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
// in the wanted state (climbing out of the water plays state 55, asked for
// as 2).
TEST_F(Playback, TransitionsTheHandlersAskForOpen) {
    struct Case {
        int32_t from;
        std::vector<int32_t> wanted;
    } cases[] = {
        {103, {0, 1, 5, 16, 6, 7, 21, 22, 15, 39, 40, 41, 42, 8, 13}},  // stand
        {11, {0, 1, 5, 6, 7, 15, 39, 40, 42}},                          // stand, blocked
        {2, {2, 1, 15}},                                                // walk
        {1, {2, 0, 3}},                                                 // run
        {6, {2, 7, 0, 1, 20}},                                          // turn right
        {7, {2, 6, 0, 1, 20}},                                          // turn left
        {8, {2, 1, 0}},                                                 // fast turn
        {9, {2}},                                                       // hop back
        {10, {2}},                                                      // walk back
        {12, {2, 22}},                                                  // step right
        {13, {2, 21}},                                                  // step left
        {14, {3, 25, 26, 27, 28}},                                      // jump preparation
        {16, {11, 52, 1, 2}},                                           // forward jump
        {19, {2}}, {21, {2}}, {23, {2}}, {28, {2}}, {34, {2}}, {32, {2}},  // landings
        {27, {10, 2}},                                                  // reach: grab, land
        {29, {35, 2}},                                                  // dive jump
        {96, {30, 31, 19, 54}},                                         // hang
        {31, {10, 31}},                                                 // shimmy left
        {33, {10, 30}},                                                 // shimmy right
        {43, {17, 18, 39, 40, 42}},                                     // tread water
        {44, {18}},                                                     // swim
        {45, {17, 13, 39}},                                             // glide
        {112, {13, 17}},                                                // water entry
        {119, {13, 17}},                                                // dive
        {47, {34, 47, 48, 49, 2}},                                      // surface
        {114, {34, 47, 48, 49, 2}},                                     // reach the surface
        {48, {33, 47, 48, 49, 2}},                                      // surface swim
        {49, {33, 34}}, {51, {33, 34}}, {52, {33, 34}},
        {70, {2, 1, 3}},                                                // slide forward
        {105, {2, 25}},                                                 // slide backward
        {147, {2, 1}},                                                  // turn-around end
    };
    for (const Case& c : cases)
        for (int32_t wanted : c.wanted) {
            int32_t to = -1;
            EXPECT_TRUE(opens(c.from, wanted, to)) << c.from << " -> state " << wanted;
            if (to < 0) continue;
            int32_t got = static_cast<int32_t>(anim(to).state);
            bool climbOut = wanted == 2 && got == 55;
            bool intoWater = wanted == 13 && to == 112;
            EXPECT_TRUE(got == wanted || climbOut || intoWater)
                << c.from << " -> state " << wanted << " reached " << got;
        }
}

// Each take-off ends with the jump command and hands over to an animation
// whose state the air handler keeps (else it would be turned into a fall).
TEST_F(Playback, TakeOffsLaunchIntoKeptAirStates) {
    const int32_t kept[] = {3, 9, 11, 25, 26, 27, 28, 52};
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
    } cases[] = {{50, 512}, {42, 768}, {35, 735}, {36, 735}};
    for (const Case& c : cases) {
        actor->position = {CharacterX, 0, CharacterZ};
        actor->rotation = {0, PI / 2, 0};  // facing +x
        playToEnd(c.anim);
        EXPECT_EQ(actor->animIndex, 103) << c.anim;
        EXPECT_FLOAT_EQ(actor->position.y, -c.rise) << c.anim;
        EXPECT_GT(actor->position.x - CharacterX, 96.0f) << c.anim;  // past the ledge's edge
        EXPECT_NEAR(actor->position.z, CharacterZ, 1e-2) << c.anim;
    }
    // Climbing out of the water steps forward onto the ledge the player code
    // has already lifted it to.
    actor->position = {CharacterX, 0, CharacterZ};
    actor->rotation = {0, 0, 0};
    playToEnd(63);
    EXPECT_EQ(actor->animIndex, 103);
    EXPECT_EQ(actor->position.y, 0.0f);
    EXPECT_GT(actor->position.z, static_cast<float>(CharacterZ));
}

// Forward and back together: the half turn happens in the update that starts
// the second half, not a frame before or after.
TEST_F(Playback, TurnAroundFlipsTheHeadingAsTheSecondHalfStarts) {
    actor->rotation = {0, 0.25f, 0};
    actor->setAnimation(146, 0);
    int32_t steps = 0;
    while (actor->animIndex == 146 && steps < 100) {
        actor->animate();
        ++steps;
        if (actor->animIndex == 146) {
            EXPECT_EQ(bits(actor->rotation.y), bits(0.25f)) << steps;
        }
    }
    EXPECT_EQ(actor->animIndex, 147);
    EXPECT_FLOAT_EQ(actor->rotation.y, 0.25f + PI);
    EXPECT_EQ(steps, length(146));
    playToEnd(147);
    EXPECT_FLOAT_EQ(actor->rotation.y, 0.25f + PI);  // the second half turns no further
}

// The hang: a grab from a jump up joins at frame 15, a blocked shimmy at 21,
// and hanging on loops from frame 21.
TEST_F(Playback, HangLoopsFromItsStillPart) {
    ASSERT_GT(length(96), 21);
    playToEnd(96);
    EXPECT_EQ(actor->animIndex, 96);
    EXPECT_EQ(bits(actor->animTime), bits(21.0f / 30.0f));
    // The picked-up item vanishes at frame 40 on the ground and 16 in the
    // water: both pick-ups run past it.
    int32_t to = -1;
    ASSERT_TRUE(opens(103, 39, to));
    EXPECT_GT(length(to), 40);
    ASSERT_TRUE(opens(43, 39, to));
    EXPECT_GT(length(to), 16);
}

}  // namespace
