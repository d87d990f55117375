// Jumps, ledge grabs, hanging, shimmying and climbing up.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"

namespace {

constexpr int32_t EdgeZ = 3 * 1024;
constexpr int32_t LedgeY = -1024;  // the ledge in sector column 1, rows 3 and on

// A room 2048 high whose column 1 rises to a ledge 1024 up from row 3 on.
PlayerLevel ledgeLevel(int32_t x, int32_t y, int32_t z, int8_t ceiling = -8) {
    PlayerLevel p;
    RoomGrid r = makeRoom(0, 0, 3, 8, 0, ceiling);
    for (int32_t sz = 3; sz < 8; ++sz) r.at(1, sz).floor = LedgeY / 256;
    p.kit.addRoom(r);
    p.addItem(TypePlayer, 0, x, y, z);
    return p;
}

TEST(PlayerAir, ForwardJumpWithActionGrabsTheLedgeAndClimbsUp) {
    PlayerScenario s(ledgeLevel(1536, -400, EdgeZ - 22), FixtureAnimForwardJump, FootingAir);
    PlayerActor& p = s.player();
    s.step({KeyE});
    EXPECT_EQ(p.state, StateReach);
    int32_t guard = 0;
    while (p.footing != FootingHang && guard++ < 30) s.step({KeyE});
    ASSERT_EQ(p.footing, FootingHang);
    EXPECT_EQ(p.state, StateHang);
    // Feet 735 below the ledge, 96 back from where the grab began.
    EXPECT_EQ(s.item().y, LedgeY + 735);
    EXPECT_EQ(s.item().z, EdgeZ - 22 - 96);
    EXPECT_EQ(p.rotation.y, 0.0f);
    // Hanging on with action held stays put.
    s.steps(5, {KeyE});
    EXPECT_EQ(p.state, StateHang);
    EXPECT_EQ(s.item().y, LedgeY + 735);

    // Forward climbs up; the animation's end offset puts the feet on the ledge.
    s.step({KeyE, KeyW});
    EXPECT_EQ(p.state, StateClimbUp);
    guard = 0;
    while (p.state == StateClimbUp && guard++ < 40) s.step();
    s.steps(2);
    EXPECT_EQ(p.state, StateStand);
    EXPECT_EQ(p.footing, FootingGround);
    EXPECT_EQ(s.item().y, LedgeY);
    EXPECT_EQ(s.item().z, EdgeZ - 22 - 96 + ClimbUpReach);
}

TEST(PlayerAir, NoGrabWhileStillRising) {
    PlayerScenario s(ledgeLevel(1536, -274, EdgeZ - 22), FixtureAnimReach, FootingAir);
    PlayerActor& p = s.player();
    p.input = InputAction;
    p.velocity = {0.0f, -1.0f, 0.0f};
    EXPECT_EQ(p.stateForAir(), StateReach);
    EXPECT_EQ(p.footing, FootingAir);
    // The same place while falling grabs.
    p.velocity = {0.0f, 1.0f, 0.0f};
    EXPECT_EQ(p.stateForAir(), StateHang);
    EXPECT_EQ(p.footing, FootingHang);
}

TEST(PlayerAir, JumpUpGrabStartsTheHangPartWay) {
    PlayerScenario s(ledgeLevel(1536, -274, EdgeZ - 22), FixtureAnimJumpUp, FootingAir);
    PlayerActor& p = s.player();
    p.input = InputAction;
    p.velocity = {0.0f, 30.0f, 0.0f};
    EXPECT_EQ(p.stateForAir(), StateHang);
    EXPECT_EQ(p.animIndex, AnimHang);
    EXPECT_EQ(p.animTime, 15.0f / 30.0f);
    EXPECT_EQ(s.item().y, LedgeY + 735);
}

TEST(PlayerAir, ALedgeOutOfReachIsNotGrabbed) {
    PlayerScenario s(ledgeLevel(1536, -200, EdgeZ - 22), FixtureAnimReach, FootingAir);
    PlayerActor& p = s.player();
    p.input = InputAction;
    p.velocity = {0.0f, 1.0f, 0.0f};
    EXPECT_EQ(p.stateForAir(), StateReach);
    EXPECT_EQ(p.footing, FootingAir);
    EXPECT_EQ(s.item().y, -200);
}

struct BounceCase {
    const char* name;
    float vy;        // before gravity
    float expectVy;  // after the bounce
    int32_t expectDy;
};

class PlayerBounce : public testing::TestWithParam<BounceCase> {};

TEST_P(PlayerBounce, AJumpIntoAWallBouncesBackAtHalfSpeed) {
    const BounceCase& c = GetParam();
    PlayerLevel level = ledgeLevel(1536, -300, EdgeZ - 10);
    for (int32_t sz = 3; sz < 8; ++sz) level.kit.grid(0).at(1, sz).floor = -8;
    PlayerScenario s(level, FixtureAnimForwardJump, FootingAir);
    PlayerActor& p = s.player();
    p.velocity = {0.0f, c.vy, 20.0f};
    s.step();
    EXPECT_EQ(p.animIndex, AnimBounce) << c.name;
    EXPECT_EQ(p.velocity.z, -10.0f) << c.name;
    EXPECT_EQ(p.velocity.y, c.expectVy) << c.name;
    EXPECT_EQ(s.item().z, EdgeZ - 10) << c.name;
    EXPECT_EQ(s.item().y, -300 + c.expectDy) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerBounce,
                         testing::Values(BounceCase{"rising stops rising", -10.0f, 0.0f, 0},
                                         BounceCase{"falling keeps falling", 10.0f, 16.0f, 16}));

TEST(PlayerAir, AJumpUpIntoTheCeilingStopsRisingInPlace) {
    // Ceiling 768 up; the pose's top (700 above the feet) is already past it.
    PlayerScenario s(ledgeLevel(1536, -80, 1536, -3), FixtureAnimJumpUp, FootingAir);
    PlayerActor& p = s.player();
    p.velocity = {5.0f, -30.0f, 5.0f};
    s.step();
    EXPECT_EQ(s.item().x, 1536);
    EXPECT_EQ(s.item().z, 1536);
    EXPECT_EQ(s.item().y, -80);
    EXPECT_EQ(p.velocity, vec3{});
}

TEST(PlayerAir, ShimmyingPastTheLedgeEndIsBlocked) {
    // The ledge covers column 1 only; shimmying right (+x) runs off it at 2048.
    PlayerScenario s(ledgeLevel(2040, LedgeY + 735, EdgeZ - 118), FixtureAnimHang, FootingHang);
    PlayerActor& p = s.player();
    s.step({KeyE, KeyD});
    EXPECT_EQ(p.animIndex, AnimHang);
    EXPECT_EQ(p.animTime, 21.0f / 30.0f);
    EXPECT_EQ(s.item().x, 2040);
    EXPECT_EQ(p.velocity.x, 0.0f);
    // Along the ledge the other way, it moves.
    s.steps(15, {KeyE, KeyA});  // the grab animation plays out first
    EXPECT_EQ(p.state, StateShimmyLeft);
    EXPECT_LT(s.item().x, 2040);
    EXPECT_EQ(s.item().y, LedgeY + 735);
}

}  // namespace
