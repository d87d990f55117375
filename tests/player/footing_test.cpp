// What supports the player, the slide it starts, the direction along a floor
// and the camera pivot.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/mixer.h"
#include "tests/player/player_fixture.h"
#include "tools/levelkit/wave.h"

namespace {

// Room 0: dry, flat at 0 except sector (1, 3), which slopes by 3 along x
// (its floor is 384 at x = 1536). Room 1: a water room elsewhere.
PlayerLevel footingLevel() {
    PlayerLevel p;
    RoomGrid dry = makeRoom(0, 0, 3, 8, 0, -8);
    // The slope rises 768 across the sector, from a floor of 768 at x = 1024 to 0 at x = 2048,
    // which gives 384 in the middle. Downhill is therefore -x.
    dry.at(1, 3).floorSlope = Slope{3, 0};
    p.kit.addRoom(dry);
    // The floor byte 8 puts the bottom at 2048 and the ceiling is at 0, so the water case at y =
    // 1000 hangs clear of both.
    p.kit.addRoom(makeRoom(8192, 0, 3, 3, 8, 0, RoomFlagWater));
    p.addItem(TypePlayer, 0, 1536, 0, 1536);
    return p;
}

constexpr int32_t SlopeZ = 3 * 1024 + 512;
constexpr int32_t SlopeFloor = 384;

struct FootingCase {
    const char* name;
    int32_t anim;
    // The table writes footings as numbers: 0 air, 1 ground, 2 slide, 3 hang, 4 underwater, 5
    // surface.
    int32_t footing;
    int32_t input;
    int16_t room;
    int32_t z, y;
    uint16_t angle;
    float vy;
    int32_t expectFooting;
    int32_t expectY;
    int32_t expectAnim;  // -1: unchanged
};

class PlayerFooting : public testing::TestWithParam<FootingCase> {};

TEST_P(PlayerFooting, DetectFootingDecides) {
    const FootingCase& c = GetParam();
    PlayerScenario s(footingLevel(), c.anim, c.footing);
    PlayerActor& p = s.player();
    s.item().room = c.room;
    // Room 1 starts at x = 8192, so both rooms put the player in the middle of column 1. The room
    // number set above has to match this position.
    p.position = {c.room == 1 ? 8192.0f + 1536.0f : 1536.0f, static_cast<float>(c.y),
                  static_cast<float>(c.z)};
    // A quarter turn is 16384, so 49152 becomes three quarters of a turn, facing -x and downhill,
    // and 16384 faces +x and uphill.
    p.rotation.y = static_cast<float>(c.angle) * PI / 2.0f / 16384.0f;
    p.velocity = {0.0f, c.vy, 0.0f};
    p.input = c.input;
    p.syncItem();
    // Called directly rather than through a step, so no gravity or movement shifts the player
    // before the footing is decided.
    EXPECT_EQ(p.detectFooting(), c.expectFooting) << c.name;
    EXPECT_EQ(s.item().y, c.expectY) << c.name;
    EXPECT_EQ(p.animIndex, c.expectAnim < 0 ? c.anim : c.expectAnim) << c.name;
}

// Since y grows downward, SlopeFloor - 5 is 5 above the slope. A fall is caught there and snapped
// to the floor, while one unit above the flat floor is still air. On the ground the limit is a gap
// of 256: at 257 the player is in the air. Sliding from a fall also needs downward speed, and the
// heading picks between the forward and backward slide.
const FootingCase FootingCases[] = {
    {"hanging with action holds on", FixtureAnimHang, 3, InputAction, 0, 1536, -300, 0, 0.0f, 3, -300, -1},
    {"climbing up from a ledge keeps the hang", FixtureAnimClimbUp, 3, 0, 0, 1536, -300, 0, 0.0f, 3, -300,
     -1},
    {"at the surface stays at the surface", FixtureAnimSurfaceTread, 5, 0, 0, 1536, -100, 0, 0.0f, 5, -100,
     -1},
    {"standing ends the surface", FixtureAnimStand, 5, 0, 0, 1536, 0, 0, 0.0f, 1, 0, -1},
    {"a water room", FixtureAnimTread, 1, 0, 1, 1536, 1000, 0, 0.0f, 4, 1000, -1},
    {"standing 200 above the floor keeps the ground", FixtureAnimStand, 1, 0, 0, 1536, -200, 0, 0.0f, 1, -200,
     -1},
    {"standing 256 above the floor keeps the ground", FixtureAnimStand, 1, 0, 0, 1536, -256, 0, 0.0f, 1, -256,
     -1},
    {"standing 257 above the floor is in the air", FixtureAnimStand, 1, 0, 0, 1536, -257, 0, 0.0f, 0, -257,
     -1},
    {"falling one unit above the floor", FixtureAnimFall, 0, 0, 0, 1536, -1, 0, 10.0f, 0, -1, -1},
    {"falling into the floor lands and snaps", FixtureAnimFall, 0, 0, 0, 1536, 3, 0, 10.0f, 1, 0, -1},
    {"falling onto a steep slope facing downhill", FixtureAnimFall, 0, 0, 0, SlopeZ, SlopeFloor - 5, 49152,
     10.0f, 2, SlopeFloor, AnimSlide},
    {"falling onto a steep slope facing uphill", FixtureAnimFall, 0, 0, 0, SlopeZ, SlopeFloor - 5, 16384,
     10.0f, 2, SlopeFloor, AnimSlideBack},
    {"rising over a steep slope never slides", FixtureAnimFall, 0, 0, 0, SlopeZ, SlopeFloor - 5, 49152,
     -10.0f, 0, SlopeFloor - 5, -1},
    {"standing 9 above a steep slope", FixtureAnimStand, 1, 0, 0, SlopeZ, SlopeFloor - 9, 49152, 0.0f, 1,
     SlopeFloor - 9, -1},
};

INSTANTIATE_TEST_SUITE_P(Table, PlayerFooting, testing::ValuesIn(FootingCases));

TEST(PlayerFootingDetail, LettingGoOfALedgeDropsAndStops) {
    PlayerScenario s(footingLevel(), FixtureAnimHang, FootingHang);
    PlayerActor& p = s.player();
    p.position = {1536.0f, -300.0f, 1536.0f};
    // Every axis starts with some speed so that the drop can be seen to clear it. Had the 4 along
    // y survived, the feet would end at -162 instead of -166.
    p.velocity = {3.0f, 4.0f, 5.0f};
    p.syncItem();
    // No key is down, so action is released and the hang ends within this step.
    s.step();
    EXPECT_EQ(p.footing, FootingAir);
    EXPECT_EQ(p.animIndex, AnimLetGo);
    // Dropped 128 at once, then one frame of gravity.
    EXPECT_EQ(s.item().y, -300 + 128 + 6);
    EXPECT_EQ(p.velocity.x, 0.0f);
    EXPECT_EQ(p.velocity.z, 0.0f);
}

TEST(PlayerFootingDetail, ASlideTurnsTheHeadingDownTheSlope) {
    PlayerScenario s(footingLevel(), FixtureAnimFall, FootingAir);
    PlayerActor& p = s.player();
    p.position = {1536.0f, SlopeFloor - 5.0f, SlopeZ};
    p.rotation.y = PI / 2.0f;  // facing uphill (+x)
    p.velocity = {0.0f, 10.0f, 0.0f};
    p.syncItem();
    p.detectFooting();
    // Sliding backwards: the back faces downhill.
    EXPECT_EQ(s.item().angle, 16384);
    // The heading was uphill already, so it stays at a quarter turn and the slide runs backward
    // instead of turning the player round.
    EXPECT_EQ(p.state, StateSlideBack);
    // A slide already running is not restarted.
    p.animTime = 0.5f;
    p.startSlide();
    EXPECT_EQ(p.animTime, 0.5f);
}

TEST(PlayerFootingDetail, SlidingMovesDownhill) {
    PlayerScenario s(footingLevel(), FixtureAnimStand, FootingGround);
    PlayerActor& p = s.player();
    // The feet rest exactly on the slope, so here the slide starts from standing rather than from
    // a fall.
    p.position = {1536.0f, SlopeFloor, SlopeZ};
    p.rotation.y = 3.0f * PI / 2.0f;
    p.syncItem();
    s.step();
    EXPECT_EQ(p.footing, FootingSlide);
    EXPECT_EQ(p.animIndex, AnimSlide);
    s.steps(3);
    EXPECT_LT(s.item().x, 1536);        // downhill is -x
    EXPECT_GT(s.item().y, SlopeFloor);  // and lower
}

struct DirectionCase {
    const char* name;
    int32_t slopeX, slopeZ;
    vec3 d;
    vec3 expected;
};

class FloorDirection : public testing::TestWithParam<DirectionCase> {};

TEST_P(FloorDirection, FollowsTheFloorPlane) {
    const DirectionCase& c = GetParam();
    FloorSample s;
    s.slopeX = c.slopeX;
    s.slopeZ = c.slopeZ;
    // The result keeps the horizontal heading, tilts it into the floor plane and has length 1.
    // With slope 4, a move of 1 along x rises 1, so (1, -1, 0) scaled to unit length gives (H, -H,
    // 0).
    vec3 r = floorDirection(s, c.d);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 1e-5) << c.name;
    EXPECT_NEAR(r.z, c.expected.z, 1e-5) << c.name;
}

// One over the square root of two, the size of each part of a unit vector at 45 degrees.
constexpr float H = 0.70710678f;
// A floor slope of 4 rises 1024 over a sector: 45 degrees. A positive slope
// byte raises the floor towards +x (y grows downward).
INSTANTIATE_TEST_SUITE_P(
    Table, FloorDirection,
    testing::Values(DirectionCase{"flat, along z", 0, 0, {0, 0, 1}, {0, 0, 1}},
                    DirectionCase{"flat, diagonal", 0, 0, {H, 0, H}, {H, 0, H}},
                    DirectionCase{"up a 45-degree x slope", 4, 0, {1, 0, 0}, {H, -H, 0}},
                    DirectionCase{"down a 45-degree x slope", 4, 0, {-1, 0, 0}, {-H, H, 0}},
                    DirectionCase{"across an x slope stays level", 4, 0, {0, 0, 1}, {0, 0, 1}},
                    DirectionCase{"down a z slope", 0, -4, {0, 0, 1}, {0, H, H}}));

TEST(PlayerPivot, RootOfThePoseRaisedByFooting) {
    // Every fixture pose has its root 400 above the feet.
    const struct {
        // The root at -400 is raised by a further 256 on the ground, in the air and hanging,
        // giving -656, but by only 128 in or on the water, giving -528.
        int32_t footing;
        float y;
    } cases[] = {{FootingGround, -656.0f},
                 {FootingAir, -656.0f},
                 {FootingHang, -656.0f},
                 {FootingUnderwater, -528.0f},
                 {FootingSurface, -528.0f}};
    for (const auto& c : cases) {
        PlayerScenario s(footingLevel(), FixtureAnimStand, c.footing);
        // Starting from ones shows that x and z are really written as 0. The player stands at x =
        // 1536, so the pivot is relative to the player and not a place in the world.
        vec3 pivot{1, 1, 1};
        s.player().getViewPivot(pivot);
        EXPECT_EQ(pivot.x, 0.0f);
        EXPECT_EQ(pivot.y, c.y) << c.footing;
        EXPECT_EQ(pivot.z, 0.0f);
    }
}

TEST(PlayerPivot, BlendsIntoTheNextAnimationWithItsEndOffset) {
    // The climb-up has one key frame, so its next key is the first of the
    // stand that follows it, lifted by the climb's end offset.
    PlayerScenario s(footingLevel(), FixtureAnimClimbUp, FootingHang);
    // At 30 frames a second this is frame 29. The root has moved 29/255 of the way from -400
    // towards -400 - ClimbUpRise, and the hang footing adds its usual 256; without the blend the
    // result would be just -656.
    s.player().animTime = 29.0f / 30.0f;
    vec3 pivot;
    s.player().getViewPivot(pivot);
    float fraction = 29.0f / 255.0f;
    EXPECT_NEAR(pivot.y, -400.0f - ClimbUpRise * fraction - 256.0f, 0.01f);
}

}  // namespace

namespace {

struct LandingCase {
    const char* name;
    int32_t anim, footing;
    int32_t z, y;
    float vy;
    // How many channels detectFooting leaves in use, starting from none.
    int32_t sounds;
};

class PlayerLanding : public testing::TestWithParam<LandingCase> {};

TEST_P(PlayerLanding, OnlyAFallOntoASteepSlopeSoundsTheLanding) {
    const LandingCase& c = GetParam();
    PlayerLevel level = footingLevel();
    // The level needs a wave for the landing sound, or there would be nothing for a channel to
    // play.
    level.kit.addSound(SoundLanding, toneWave(WaveFormat{}, 440.0, 0.1), 65535);
    PlayerScenario s(level, c.anim, c.footing);
    PlayerActor& p = s.player();
    p.position = {1536.0f, static_cast<float>(c.y), static_cast<float>(c.z)};
    p.rotation.y = 3.0f * PI / 2.0f;
    p.velocity = {0.0f, c.vy, 0.0f};
    p.syncItem();
    // The channel table is shared by the whole program, so it is emptied first and the count below
    // covers this call alone.
    freeChannels();
    p.detectFooting();
    // A failed count has to end the test here, because the first slot is read next.
    ASSERT_EQ(channelTable.count, c.sounds) << c.name;
    if (c.sounds) {
        const SoundChannel& ch = *channelTable.slots[0];
        EXPECT_EQ(ch.flags, SoundPositional) << c.name;
        // The sound is placed at the height before the snap: 379, not the floor's 384.
        EXPECT_EQ(ch.position.y, static_cast<float>(c.y)) << c.name;  // where the fall ended
        EXPECT_NE(ch.decoder, nullptr) << c.name;
    }
    freeChannels();
}

// Each silent row lacks one condition: the walker is on the steep slope but not falling, and the
// last one falls but meets a flat floor.
INSTANTIATE_TEST_SUITE_P(Table, PlayerLanding,
                         testing::Values(LandingCase{"falling onto a steep slope", FixtureAnimFall, 0, SlopeZ,
                                                     SlopeFloor - 5, 10.0f, 1},
                                         LandingCase{"walking onto a steep slope", FixtureAnimStand, 1,
                                                     SlopeZ, SlopeFloor, 0.0f, 0},
                                         LandingCase{"falling onto a flat floor", FixtureAnimFall, 0, 1536, 3,
                                                     10.0f, 0}));

}  // namespace
