// The level's goal: collecting the pick-up the level names ends the level,
// once, at the world time it vanishes; any other pick-up does not.
#include <gtest/gtest.h>

#include "tests/player/player_fixture.h"

namespace {

TEST(Goal, CollectingItEndsTheLevelOnce) {
    PlayerLevel level;
    level.kit.addRoom(makeRoom(0, 0, 3, 6, 0, -8));
    level.addItem(TypePlayer, 0, 1536, 0, 1536);
    level.addItem(TypeGem, 0, 1536 + 100, 0, 1536);  // not the goal
    int32_t goal = level.addItem(TypeGem, 0, 1536 + 100, 0, 4096);
    level.kit.setGoal(goal);
    PlayerScenario s(level);
    PlayerActor& p = s.player();
    s.step({KeyE});
    s.steps(60);
    ASSERT_TRUE(s.level().items[1].flags & ItemFlagHidden);
    EXPECT_LT(p.goalReachedAt, 0.0f) << "another gem is no goal";

    p.position.z = 4096;
    p.syncItem();
    s.world->worldTime = 12.5f;
    s.step({KeyE});
    s.steps(60);
    ASSERT_TRUE(s.level().items[static_cast<size_t>(goal)].flags & ItemFlagHidden);
    EXPECT_EQ(p.goalReachedAt, 12.5f);
    EXPECT_EQ(p.carried.count(TypeGem), 2) << "the goal is carried like any gem";
}

}  // namespace
