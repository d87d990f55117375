// The state handlers' rule order, one call at a time on a flat floor.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"

namespace {

using Handler = int32_t (PlayerActor::*)();

struct HandlerCase {
    const char* name;
    Handler handler;
    int32_t anim;
    int32_t footing;
    int32_t input;
    float turnTime;
    int32_t expected;
    int32_t expectAnim;  // -1: unchanged
};

PlayerLevel flatLevel() {
    PlayerLevel p;
    p.kit.addRoom(makeRoom(0, 0, 3, 8, 0, -8));
    p.addItem(0, 0, 1536, 0, 1536);
    return p;
}

class PlayerHandlers : public testing::TestWithParam<HandlerCase> {};

TEST_P(PlayerHandlers, PickTheWantedState) {
    const HandlerCase& c = GetParam();
    PlayerScenario s(flatLevel(), c.anim, c.footing);
    PlayerActor& p = s.player();
    p.input = c.input;
    p.turnTime = c.turnTime;
    EXPECT_EQ((p.*c.handler)(), c.expected) << c.name;
    EXPECT_EQ(p.animIndex, c.expectAnim < 0 ? c.anim : c.expectAnim) << c.name;
}

constexpr Handler Ground = &PlayerActor::stateForGround;
constexpr Handler Slide = &PlayerActor::stateForSlide;
constexpr Handler Hang = &PlayerActor::stateForHang;
constexpr Handler Surface = &PlayerActor::stateForSurface;
constexpr Handler Fallback = &PlayerActor::stateFallback;
constexpr Handler Death = &PlayerActor::stateForDeath;
constexpr Handler Air = &PlayerActor::stateForAir;

constexpr int32_t F = InputForward, B = InputBack, L = InputLeft, R = InputRight,
                  J = InputJump, W = InputWalk, A = InputAction;

const HandlerCase handlerCases[] = {
    {"no control stands", Ground, AnimStand, 1, 0, 0, 2, -1},
    {"forward runs", Ground, AnimStand, 1, F, 0, 1, -1},
    {"back moves back", Ground, AnimStand, 1, B, 0, 5, -1},
    {"left turns", Ground, AnimStand, 1, L, 0.5f, 7, -1},
    {"left for a second turns fast", Ground, AnimTurnLeft, 1, L, 1.0f, 20, -1},
    {"right turns", Ground, AnimStand, 1, R, 0.99f, 6, -1},
    {"walk and forward walks", Ground, AnimStand, 1, W | F, 0, 0, -1},
    {"walk and back walks back", Ground, AnimStand, 1, W | B, 0, 16, -1},
    {"walk and left steps left", Ground, AnimStand, 1, W | L, 0, 22, -1},
    {"walk and right steps right", Ground, AnimStand, 1, W | R, 0, 21, -1},
    {"walk alone stands", Ground, AnimStand, 1, W, 0, 2, -1},
    {"jump from standing prepares", Ground, AnimStand, 1, J, 0, 15, -1},
    {"jump while running jumps forward", Ground, AnimRun, 1, J, 0, 3, -1},
    {"jump and forward in a forward jump runs", Ground, AnimForwardJump, 1, J | F, 0, 1, -1},
    {"jump during the backward slide", Ground, 105, 1, J, 0, 32, -1},
    {"action alone with nothing near stands", Ground, AnimStand, 1, A, 0, 2, -1},
    {"forward and back while running", Ground, AnimRun, 1, F | B, 0, 77, 146},
    {"forward and back while walking walks on", Ground, AnimWalk, 1, F | B, 0, 1, -1},
    {"preparation and left", Ground, AnimJumpPrep, 1, L, 0, 27, -1},
    {"preparation and right", Ground, AnimJumpPrep, 1, R, 0, 26, -1},
    {"preparation and forward, jump held", Ground, AnimJumpPrep, 1, F | J, 0, 3, -1},
    {"preparation and back", Ground, AnimJumpPrep, 1, B, 0, 25, -1},
    {"preparation and two directions", Ground, AnimJumpPrep, 1, F | L, 0, 28, -1},
    {"preparation alone", Ground, AnimJumpPrep, 1, 0, 0, 28, -1},
    {"jump sliding forward", Slide, 70, 2, J, 0, 3, -1},
    {"jump sliding backward", Slide, 105, 2, J, 0, 25, -1},
    {"sliding on", Slide, 105, 2, F, 0, 32, -1},
    {"hang and left", Hang, AnimHang, 3, A | L, 0, 30, -1},
    {"hang and right", Hang, AnimHang, 3, A | R, 0, 31, -1},
    {"hang alone", Hang, AnimHang, 3, A, 0, 10, -1},
    {"hang and forward with room above", Hang, AnimHang, 3, A | F, 0, 19, -1},
    {"hang, forward and walk", Hang, AnimHang, 3, A | F | W, 0, 54, -1},
    {"surface tread", Surface, AnimSurfaceTread, 5, 0, 0, 33, -1},
    {"surface forward", Surface, AnimSurfaceTread, 5, F, 0, 34, -1},
    {"surface back", Surface, AnimSurfaceTread, 5, B, 0, 47, -1},
    {"surface walk and left", Surface, AnimSurfaceTread, 5, W | L, 0, 48, -1},
    {"surface walk and right", Surface, AnimSurfaceTread, 5, W | R, 0, 49, -1},
    {"surface forward and jump dives", Surface, AnimSurfaceTread, 5, F | J, 0, 35, 119},
    {"arriving at the surface swimming", Surface, AnimSwim, 5, 0, 0, 33, 114},
    {"in the air from standing falls", Air, AnimStand, 0, 0, 0, 9, 34},
    {"a forward jump goes on", Air, AnimForwardJump, 0, 0, 0, 3, -1},
    {"a forward jump with walk and forward dives", Air, AnimForwardJump, 0, W | F, 0, 52, -1},
    {"a forward jump with action reaches", Air, AnimForwardJump, 0, A, 0, 11, -1},
    {"death", Death, AnimRun, 1, InputDeath, 0, 8, -1},
    {"fallback keeps the dive", Fallback, AnimDive, 4, 0, 0, 35, -1},
    {"fallback keeps a run while jump is held", Fallback, AnimRun, 1, J, 0, 1, -1},
    {"fallback on the ground", Fallback, AnimRun, 1, 0, 0, 2, -1},
    {"fallback hanging", Fallback, AnimShimmyLeft, 3, 0, 0, 10, -1},
    {"fallback under water", Fallback, AnimSwim, 4, 0, 0, 13, -1},
    {"fallback at the surface", Fallback, AnimSurfaceSwim, 5, 0, 0, 33, -1},
    {"fallback in the air", Fallback, AnimReach, 0, 0, 0, 9, -1},
    {"fallback sliding", Fallback, 70, 2, 0, 0, 9, -1},
};

INSTANTIATE_TEST_SUITE_P(Table, PlayerHandlers, testing::ValuesIn(handlerCases));

TEST(PlayerTurning, TurningInPlaceBecomesAFastTurnAfterASecond) {
    PlayerScenario s(flatLevel());
    PlayerActor& p = s.player();
    s.step({KeyA});
    EXPECT_EQ(p.state, 7);
    s.steps(29, {KeyA});
    EXPECT_EQ(p.state, 7);
    s.steps(2, {KeyA});
    EXPECT_EQ(p.state, 20);
    // Standing resets the clock.
    s.step();
    EXPECT_EQ(p.turnTime, 0.0f);
}

TEST(PlayerTurning, MovingBackOverAnEdgeFalls) {
    PlayerLevel level;
    RoomGrid r = makeRoom(0, 0, 3, 8, 0, -8);
    for (int32_t sz = 3; sz < 8; ++sz) r.at(1, sz).floor = 1;
    level.kit.addRoom(r);
    level.addItem(0, 0, 1536, 0, 3 * 1024 - 10, 32768);  // facing -z, the drop behind
    PlayerScenario s(level);
    PlayerActor& p = s.player();
    s.step({KeyS});
    EXPECT_EQ(p.footing, FootingAir);
    EXPECT_EQ(p.animIndex, 34);
    EXPECT_EQ(s.item().y, 0);  // not snapped: it falls from here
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
    l.animations.resize(100);
    for (Animation& a : l.animations)
        if (a.nextAnimation >= 100) {
            a.nextAnimation = AnimStand;
            a.nextFrame = static_cast<uint16_t>(PlayerLevel::firstFrame(AnimStand));
        }
    for (AnimRange& r : l.animRanges)
        if (r.nextAnimation >= 100) {
            r.nextAnimation = AnimStand;
            r.nextFrame = static_cast<uint16_t>(PlayerLevel::firstFrame(AnimStand));
        }
    const struct {
        const char* name;
        Handler handler;
        int32_t anim, footing, input;
    } cases[] = {
        {"forward and back", Ground, AnimRun, FootingGround, InputForward | InputBack},
        {"arriving at the surface", Surface, AnimSwim, FootingSurface, 0},
        {"diving from the surface", Surface, AnimSurfaceTread, FootingSurface, InputForward | InputJump},
    };
    for (const auto& c : cases) {
        PlayerScenario s(p, c.anim, c.footing);
        PlayerActor& player = s.player();
        player.input = c.input;
        int32_t state = player.state;
        EXPECT_EQ((player.*c.handler)(), state) << c.name;
        EXPECT_EQ(player.animIndex, c.anim) << c.name;
        s.steps(3);
    }
}

}  // namespace
