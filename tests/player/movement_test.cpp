// Speeds from the animations, gravity and swimming, and the per-state tables.
#include <gtest/gtest.h>

#include "core/frame_state.h"
#include "tests/player/player_fixture.h"

namespace {

// The player starts in the dry room. The water room lies far off at x 8192 and becomes room 1,
// which the last test uses as a wrong room for the player's Item.
PlayerLevel flatWithWater() {
    PlayerLevel p;
    p.kit.addRoom(makeRoom(0, 0, 3, 8, 0, -8));
    p.kit.addRoom(makeRoom(8192, 0, 3, 3, 8, -8, RoomFlagWater));
    // The walk gains half a unit per frame per frame; 1.5 reads as 1 + 32768 / 65535.
    p.kit.level.animations[FixtureAnimWalk].acceleration = 0x00008000;
    p.kit.level.animations[FixtureAnimWalkBack].speed = 0x00018000;
    p.addItem(TypePlayer, 0, 1536, 0, 1536);
    return p;
}

struct VelocityCase {
    const char* name;
    int32_t anim;
    int32_t footing;
    // Seconds, while speeds and accelerations count in frames: 10 / 30 is ten frames in.
    float animTime;
    // Radians, negative with the nose down.
    float pitch;
    vec3 before;
    vec3 expected;
};

class PlayerVelocity : public testing::TestWithParam<VelocityCase> {};

// Calls computeVelocity alone, so the position plays no part. The footing comes from the case: the
// swimming rows need no water around the player.
TEST_P(PlayerVelocity, ComputeVelocityByFooting) {
    const VelocityCase& c = GetParam();
    PlayerScenario s(flatWithWater(), c.anim, c.footing);
    PlayerActor& p = s.player();
    p.animTime = c.animTime;
    p.rotation.x = c.pitch;
    p.moveAngle = 0.0f;  // heading +z
    p.velocity = c.before;
    // Gravity and the decay in water depend on the step's length; the expected values hold for
    // 1/30 s.
    frameStep = 1.0f / 30.0f;
    p.computeVelocity();
    EXPECT_NEAR(p.velocity.x, c.expected.x, 1e-4) << c.name;
    EXPECT_NEAR(p.velocity.y, c.expected.y, 1e-4) << c.name;
    EXPECT_NEAR(p.velocity.z, c.expected.z, 1e-4) << c.name;
}

// Treading loses velocity at a rate of 2 per second, a fifteenth per step: 60 becomes 56.
const float Decay = 1.0f - 2.0f / 30.0f;

// Velocities are units per frame. The walk's row adds ten frames of about half a unit to 20,
// giving about 25. The fall gains 6 in one step, 10 to 16. The swimming speeds of 15 and 35 can't
// come from the fixture, whose swim animations have speed 0, and the second half of the
// turn-around has a positive 10 there that must come out negative.
const VelocityCase VelocityCases[] = {
    {"running", FixtureAnimRun, 1, 0.0f, 0, {}, {0, 0, RunSpeed}},
    {"accelerating walk, ten frames in",
     FixtureAnimWalk,
     1,
     10.0f / 30.0f,
     0,
     {},
     {0, 0, 20.0f + 10.0f * (32768.0f / 65535.0f)}},
    {"a fraction over 65535", FixtureAnimWalkBack, 1, 0.0f, 0, {}, {0, 0, 1.0f + 32768.0f / 65535.0f}},
    {"the turn-around's second half runs backwards", AnimTurnAroundEnd, 1, 0.0f, 0, {}, {0, 0, -10}},
    {"standing", FixtureAnimStand, 1, 0.0f, 0, {5, 5, 5}, {0, 0, 0}},
    {"gravity in the air", FixtureAnimFall, 0, 0.0f, 0, {3, 10, 4}, {3, 16, 4}},
    {"swimming forward at the surface", FixtureAnimSurfaceSwim, 5, 0.0f, 0, {0, 9, 0}, {0, 0, 15}},
    {"treading at the surface", FixtureAnimSurfaceTread, 5, 0.0f, 0, {0, 9, 0}, {0, 0, 0}},
    {"swimming, nose down 90 degrees", FixtureAnimSwim, 4, 0.0f, -PI / 2.0f, {}, {0, 35, 0}},
    {"diving from the surface", AnimSurfaceDive, 4, 0.0f, 0, {}, {0, 0, 15}},
    {"treading water decays",
     FixtureAnimTread,
     4,
     0.0f,
     0,
     {30, -15, 60},
     {30 * Decay, -15 * Decay, 60 * Decay}},
};

INSTANTIATE_TEST_SUITE_P(Table, PlayerVelocity, testing::ValuesIn(VelocityCases));

// Rates are radians per second; offsets are added to the facing to get the heading, so PI is
// backwards, PI / 2 to the right and -PI / 2 to the left. The comparison is exact because both
// sides are plain constants, not sums.
TEST(PlayerTables, TurnRatesAndMovementHeadings) {
    const struct {
        int32_t state;
        float rate;
        float offset;
    } cases[] = {
        {StateMoveBack, 3 * PI / 4, PI},
        {StateSwim, 3 * PI / 4, 0},
        {StateGlide, 3 * PI / 4, 0},
        {StateTreadWater, 2 * PI / 3, 0},
        {StateSurfaceTread, 2 * PI / 3, 0},
        {StateSurfaceSwim, 2 * PI / 3, 0},
        {StateSurfaceBack, 2 * PI / 3, PI},
        {StateRun, PI, 0},
        {StateFastTurn, PI, 0},
        {StateWalk, PI / 2, 0},
        {StateTurnRight, PI / 2, 0},
        {StateTurnLeft, PI / 2, 0},
        {StateForwardJump, PI / 3, 0},
        {StateWalkBack, PI / 3, PI},
        {StateStand, 0, 0},
        {StateJumpBack, 0, PI},
        {StateSlideBack, 0, PI},
        {StateStepRight, 0, PI / 2},
        {StateJumpRight, 0, PI / 2},
        {StateShimmyRight, 0, PI / 2},
        {StateSurfaceRight, 0, PI / 2},
        {StateStepLeft, 0, -PI / 2},
        {StateJumpLeft, 0, -PI / 2},
        {StateShimmyLeft, 0, -PI / 2},
        {StateSurfaceLeft, 0, -PI / 2},
        {StateHang, 0, 0},
        {StateReach, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(turnRate(c.state), c.rate) << c.state;
        EXPECT_EQ(moveAngleOffset(c.state), c.offset) << c.state;
    }
}

// A velocity this small counts as standing still, and move must then leave both position and room
// alone.
TEST(PlayerTables, StandingStillIsNotReevaluatedByMove) {
    PlayerScenario s(flatWithWater());
    PlayerActor& p = s.player();
    // Put the Item somewhere its room would change if move looked at it.
    s.item().room = 1;
    // Floats near 1536 are about 0.0001 apart, so adding 0.0005 would show in the position check
    // below.
    p.velocity = {0.0005f, 0.0f, 0.0f};
    p.move();
    // The player's x of 1536 is far outside room 1, so a lookup would have changed the room.
    EXPECT_EQ(s.item().room, 1);
    EXPECT_EQ(p.position.x, 1536.0f);
}

}  // namespace
