// Health that changes: darts that hit, falls of three heights, air running
// out under water, a health pick-up, and the death that health running out
// plays. The amounts are entity/damage.h's.
#include <gtest/gtest.h>

#include "core/frame_state.h"
#include "tests/player/player_fixture.h"
#include "tools/levelkit/stock.h"

namespace {

// Updates the world's actors, where PlayerScenario::step updates the player alone. The launcher
// and its darts need this to act. No key is held, so the player stays put.
void stepWorld(PlayerScenario& s, int32_t n = 1) {
    resetInputState();
    frameStep = 1.0f / 30.0f;
    for (int32_t i = 0; i < n; ++i) s.world->updateActors();
}

// A launcher on the room's low-x side fires along +x across row 1, once a
// second while the player stands on the trigger under it at (2, 1).
struct DartCase {
    const char* name;
    // A player at 1536 + 400 = 1936 is off the dart's line but still in row 1, which ends at 2048,
    // so the trigger underfoot goes on firing.
    int32_t playerZ;  // the dart flies at z 1536
    // Steps of 1/30 s: 50 are about 1.7 seconds, 85 about 2.8.
    int32_t turns;
    int32_t health;
};

class DartHit : public testing::TestWithParam<DartCase> {};

TEST_P(DartHit, ADartThatMeetsThePlayerTakesItsAmount) {
    const DartCase& c = GetParam();
    PlayerLevel level;
    level.kit.addRoom(makeRoom(0, 0, 5, 3, 0, -8));
    // The middle of sector 2 along x, the one that gets the trigger, and 2048 units from the
    // launcher.
    level.addItem(TypePlayer, 0, 2560, 0, c.playerZ);
    StockObjects stock(level.kit);
    int32_t launcher = stock.dartLauncher(0, 512, 0, 1536, 16384);
    level.kit.setTrigger(0, 2, 1, launcherTrigger(launcher, 1));
    PlayerScenario s(level);
    stepWorld(s, c.turns);
    // An exact amount, so a dart that hurt again on a later step while still touching the player
    // would fail the test.
    EXPECT_EQ(s.player().health, c.health) << c.name;
}

// The second row runs 35 steps longer than the first, a little over the one second between shots,
// so exactly one more dart has arrived. The last row runs as long, giving both darts time to miss.
INSTANTIATE_TEST_SUITE_P(Table, DartHit,
                         testing::Values(DartCase{"the first dart", 1536, 50, MaxHealth - DartDamage},
                                         DartCase{"the second a second later", 1536, 85,
                                                  MaxHealth - 2 * DartDamage},
                                         DartCase{"beside the dart's line", 1536 + 400, 85, MaxHealth}));

// Says what a height should mean to the player, apart from the exact amount. A changed damage
// formula would still satisfy the comparison with fallDamage, but not these bands.
enum class Outcome { Unhurt, Hurt, Dead };

struct FallCase {
    const char* name;
    int32_t height;
    Outcome outcome;
};

class FallLanding : public testing::TestWithParam<FallCase> {};

TEST_P(FallLanding, ALandingHurtsByItsSpeed) {
    const FallCase& c = GetParam();
    PlayerLevel level = PlayerLevel::withCharacter();
    level.kit.addRoom(makeRoom(0, 0, 3, 3, 0, -40));
    // y grows downwards, so a start above the floor at 0 is negative.
    level.addItem(TypePlayer, 0, 1536, -c.height, 1536);
    PlayerScenario s(level, AnimFall, FootingAir);
    PlayerActor& p = s.player();
    float landingSpeed = 0.0f;
    // The speed is noted before each step because landing clears it, so the value left over is the
    // one the player hit the floor with. The limit of 120 steps, four seconds, ends the loop if
    // the player never lands.
    for (int32_t i = 0; i < 120 && p.footing == FootingAir; ++i) {
        landingSpeed = p.velocity.y;
        s.step();
    }
    // Stops the test here, as without a landing the noted speed means nothing.
    ASSERT_EQ(p.footing, FootingGround) << c.name;
    EXPECT_EQ(p.health, MaxHealth - fallDamage(landingSpeed)) << c.name << ", landing at " << landingSpeed;
    switch (c.outcome) {
        case Outcome::Unhurt: EXPECT_EQ(p.health, MaxHealth) << c.name; break;
        case Outcome::Hurt:
            EXPECT_GT(p.health, 0) << c.name;
            EXPECT_LT(p.health, MaxHealth) << c.name;
            break;
        // Together with the comparison above, this needs fallDamage to give exactly MaxHealth for
        // the highest fall, no more.
        case Outcome::Dead: EXPECT_EQ(p.health, 0) << c.name; break;
    }
    // Two seconds with forward held: the dead must stay in the death state in spite of the key,
    // and the others must not end up in it.
    s.steps(60, {KeyW});
    EXPECT_EQ(p.state == StateDeath, c.outcome == Outcome::Dead) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FallLanding,
                         testing::Values(FallCase{"a sector", 1024, Outcome::Unhurt},
                                         FallCase{"two sectors", 2048, Outcome::Hurt},
                                         FallCase{"three sectors", 3072, Outcome::Dead}));

TEST(Death, HealthRunningOutPlaysTheDeathAndItsClockRuns) {
    PlayerLevel level = PlayerLevel::withCharacter();
    level.kit.addRoom(makeRoom(0, 0, 3, 3, 0, -16));
    level.addItem(TypePlayer, 0, 1536, 0, 1536);
    PlayerScenario s(level, ModelAnimation);
    PlayerActor& p = s.player();
    s.steps(10, {KeyW});
    // Five more than there is, to show that health stops at 0.
    p.takeDamage(MaxHealth + 5);
    EXPECT_EQ(p.health, 0) << "never below 0";
    s.step({KeyW, KeyE, KeySpace});
    // Equality, not a bit test: death replaces the held keys instead of being added to them.
    EXPECT_EQ(p.input, InputDeath);
    EXPECT_EQ(p.state, StateDeath);
    s.steps(90, {KeyW, KeySpace});
    EXPECT_EQ(p.state, StateDeath) << "and stays dead";
    // One step and then 90 make 91 steps of 1/30 s. The ten steps before the damage must not
    // count.
    EXPECT_NEAR(p.timeDead, 91.0f / 30.0f, 1e-3f);
}

TEST(Air, UnderWaterItRunsOutThenHealthDoes) {
    PlayerLevel level;
    // Floor and ceiling are each 2048 away from the player at y 0, who therefore hangs in the
    // middle of the water.
    level.kit.addRoom(makeRoom(0, 0, 3, 3, 8, -8, RoomFlagWater));
    level.addItem(TypePlayer, 0, 1536, 0, 1536);
    PlayerScenario s(level, FixtureAnimTread, FootingUnderwater);
    PlayerActor& p = s.player();
    const int32_t airTurns = static_cast<int32_t>(AirSeconds * 30.0f);
    // One step short of the full time some air must be left and health untouched. The two steps
    // after it go one past the end, where air has to be exactly 0 and not negative.
    s.steps(airTurns - 1);
    EXPECT_GT(p.air, 0.0f);
    EXPECT_EQ(p.health, MaxHealth);
    s.steps(2);
    EXPECT_EQ(p.air, 0.0f);
    // Health is lost in portions, one per DrowningInterval, and the first is due a whole interval
    // after the air ends, not at once.
    s.steps(static_cast<int32_t>(DrowningInterval * 30.0f));
    EXPECT_EQ(p.health, MaxHealth - DrowningDamage);
    s.steps(static_cast<int32_t>(DrowningInterval * 30.0f));
    EXPECT_EQ(p.health, MaxHealth - 2 * DrowningDamage);
}

TEST(Air, ComesBackOutOfTheWater) {
    PlayerLevel level;
    level.kit.addRoom(makeRoom(0, 0, 3, 3, 0, -8));
    level.addItem(TypePlayer, 0, 1536, 0, 1536);
    PlayerScenario s(level);
    PlayerActor& p = s.player();
    p.air = 1.0f;
    // Thirty steps are one second, so the gain is AirRefillRate itself.
    s.steps(30);
    EXPECT_NEAR(p.air, 1.0f + AirRefillRate, 1e-3f);
    s.steps(120);
    // Compared exactly: the refill must stop at the full value and not overshoot it by part of a
    // step.
    EXPECT_EQ(p.air, AirSeconds);
}

struct HealCase {
    int32_t before, after;
};

class HealthPickUp : public testing::TestWithParam<HealCase> {};

TEST_P(HealthPickUp, GivesItsAmountBackUpToFull) {
    PlayerLevel level;
    level.kit.addRoom(makeRoom(0, 0, 3, 3, 0, -8));
    level.addItem(TypePlayer, 0, 1536, 0, 1536);
    level.addItem(TypeHealth, 0, 1536 + 100, 0, 1536);
    PlayerScenario s(level);
    s.player().health = GetParam().before;
    s.step({KeyE});
    // The fixture's pick-up lasts 60 frames, so these steps see it through with the key released.
    s.steps(60);
    EXPECT_EQ(s.player().health, GetParam().after);
    EXPECT_EQ(s.player().carried.count(TypeHealth), 0) << "used at once, not carried";
}

// From 30 the whole amount fits; from 80 it would go past MaxHealth and is cut off there.
INSTANTIATE_TEST_SUITE_P(Table, HealthPickUp,
                         testing::Values(HealCase{30, 30 + HealthPickUpAmount}, HealCase{80, MaxHealth}));

}  // namespace
