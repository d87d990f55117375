// Speeds from the animations, gravity and swimming, and the per-state tables.
#include <gtest/gtest.h>

#include "core/frame_state.h"
#include "tests/player/player_fixture.h"

namespace {

PlayerLevel flatWithWater() {
    PlayerLevel p;
    p.kit.addRoom(makeRoom(0, 0, 3, 8, 0, -8));
    p.kit.addRoom(makeRoom(8192, 0, 3, 3, 8, -8, RoomFlagWater));
    // The walk gains half a unit per frame per frame; 1.5 reads as 1 + 32768 / 65535.
    p.kit.level.animations[AnimWalk].acceleration = 0x00008000;
    p.kit.level.animations[AnimWalkBack].speed = 0x00018000;
    p.addItem(0, 0, 1536, 0, 1536);
    return p;
}

struct VelocityCase {
    const char* name;
    int32_t anim;
    int32_t footing;
    float animTime;
    float pitch;
    vec3 before;
    vec3 expected;
};

class PlayerVelocity : public testing::TestWithParam<VelocityCase> {};

TEST_P(PlayerVelocity, ComputeVelocityByFooting) {
    const VelocityCase& c = GetParam();
    PlayerScenario s(flatWithWater(), c.anim, c.footing);
    PlayerActor& p = s.player();
    p.animTime = c.animTime;
    p.rotation.x = c.pitch;
    p.moveAngle = 0.0f;  // heading +z
    p.velocity = c.before;
    frameStep = 1.0f / 30.0f;
    p.computeVelocity();
    EXPECT_NEAR(p.velocity.x, c.expected.x, 1e-4) << c.name;
    EXPECT_NEAR(p.velocity.y, c.expected.y, 1e-4) << c.name;
    EXPECT_NEAR(p.velocity.z, c.expected.z, 1e-4) << c.name;
}

const float decay = 1.0f - 2.0f / 30.0f;

const VelocityCase velocityCases[] = {
    {"running", AnimRun, 1, 0.0f, 0, {}, {0, 0, RunSpeed}},
    {"accelerating walk, ten frames in", AnimWalk, 1, 10.0f / 30.0f, 0, {}, {0, 0, 20.0f + 10.0f * (32768.0f / 65535.0f)}},
    {"a fraction over 65535", AnimWalkBack, 1, 0.0f, 0, {}, {0, 0, 1.0f + 32768.0f / 65535.0f}},
    {"animation 147 runs backwards", 147, 1, 0.0f, 0, {}, {0, 0, -10}},
    {"standing", AnimStand, 1, 0.0f, 0, {5, 5, 5}, {0, 0, 0}},
    {"gravity in the air", AnimFall, 0, 0.0f, 0, {3, 10, 4}, {3, 16, 4}},
    {"swimming forward at the surface", AnimSurfaceSwim, 5, 0.0f, 0, {0, 9, 0}, {0, 0, 15}},
    {"treading at the surface", AnimSurfaceTread, 5, 0.0f, 0, {0, 9, 0}, {0, 0, 0}},
    {"swimming, nose down 90 degrees", AnimSwim, 4, 0.0f, -PI / 2.0f, {}, {0, 35, 0}},
    {"diving from the surface", 119, 4, 0.0f, 0, {}, {0, 0, 15}},
    {"treading water decays", AnimTread, 4, 0.0f, 0, {30, -15, 60}, {30 * decay, -15 * decay, 60 * decay}},
};

INSTANTIATE_TEST_SUITE_P(Table, PlayerVelocity, testing::ValuesIn(velocityCases));

TEST(PlayerTables, TurnRatesAndMovementHeadings) {
    const struct {
        int32_t state;
        float rate;
        float offset;
    } cases[] = {
        {5, 3 * PI / 4, PI},      {17, 3 * PI / 4, 0},     {18, 3 * PI / 4, 0},
        {13, 2 * PI / 3, 0},      {33, 2 * PI / 3, 0},     {34, 2 * PI / 3, 0},
        {47, 2 * PI / 3, PI},     {1, PI, 0},              {20, PI, 0},
        {0, PI / 2, 0},           {6, PI / 2, 0},          {7, PI / 2, 0},
        {3, PI / 3, 0},           {16, PI / 3, PI},        {2, 0, 0},
        {25, 0, PI},              {32, 0, PI},             {21, 0, PI / 2},
        {26, 0, PI / 2},          {31, 0, PI / 2},         {49, 0, PI / 2},
        {22, 0, -PI / 2},         {27, 0, -PI / 2},        {30, 0, -PI / 2},
        {48, 0, -PI / 2},         {10, 0, 0},              {11, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(turnRate(c.state), c.rate) << c.state;
        EXPECT_EQ(moveAngleOffset(c.state), c.offset) << c.state;
    }
}

TEST(PlayerTables, StandingStillIsNotReevaluatedByMove) {
    PlayerScenario s(flatWithWater());
    PlayerActor& p = s.player();
    // Put the Item somewhere its room would change if move looked at it.
    s.item().room = 1;
    p.velocity = {0.0005f, 0.0f, 0.0f};
    p.move();
    EXPECT_EQ(s.item().room, 1);
    EXPECT_EQ(p.position.x, 1536.0f);
}

}  // namespace
