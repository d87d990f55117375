// A level with a switch, a door, a launcher and a looping creature runs for
// 10 000 steps in logic-only mode. A trigger list reaches the switch every
// 40 steps, as the player would hand it over, and travels on to the door and
// the launcher; projectiles and effects come and go through the spare slots.
#include <gtest/gtest.h>

#include <list>

#include "core/frame_state.h"
#include "entity/actor.h"
#include "objects/effect.h"
#include "objects/object_actor.h"
#include "objects/projectile.h"
#include "tests/entity/actor_fixture.h"

namespace {

struct Chain {
    TriggerAction actions[3];
    Chain(int32_t a, int32_t b, int32_t c) {
        actions[0] = {ActionItem, a, 0.0f, &actions[1]};
        actions[1] = {ActionItem, b, 0.0f, &actions[2]};
        actions[2] = {ActionItem, c, 0.0f, nullptr};
    }
};

TEST(Soak, TenThousandStepsReuseSpawnedSlots) {
    LevelBuilder kit = actorKit();
    int32_t sw = addItem(kit, 55, 1000, 0, 1000);
    int32_t door = addItem(kit, 57, 3000, 0, 1000);
    int32_t launcher = addItem(kit, 40, 2048, 0, 2048);
    int32_t creature = addItem(kit, 6, 1000, 0, 3000);
    auto w = loadLogicWorld(kit.build());
    ASSERT_TRUE(w);
    resetFrameState();
    frameStep = 1.0f / 30.0f;

    std::list<Chain> chains;  // every list stays alive while some actor may hold it
    std::vector<bool> hadProjectile(w->level.items.size(), false);
    int launches = 0, accepted = 0, doorChanges = 0, creatureChanges = 0, maxSpare = 0;
    int32_t doorState = w->level.items[door].actor->state;
    int32_t creatureAnim = w->level.items[creature].actor->animIndex;

    for (int step = 0; step < 10000; ++step) {
        if (step % 40 == 0) {
            chains.emplace_back(sw, door, launcher);
            accepted += w->level.items[sw].actor->activate(&chains.back().actions[0]);
        }
        w->worldTime += frameStep;
        w->updateActors();

        int spare = 0;
        for (size_t i = w->level.itemCount; i < w->level.items.size(); ++i) {
            const Item& it = w->level.items[i];
            bool projectile = dynamic_cast<ProjectileActor*>(it.actor) != nullptr;
            if (projectile && !hadProjectile[i]) ++launches;
            hadProjectile[i] = projectile;
            if (it.type != -1) ++spare;
            EXPECT_EQ(it.type == -1, it.actor == nullptr) << "slot " << i;
        }
        maxSpare = std::max(maxSpare, spare);
        Actor* d = w->level.items[door].actor;
        if (d->state != doorState) ++doorChanges, doorState = d->state;
        Actor* c = w->level.items[creature].actor;
        if (c->animIndex != creatureAnim) ++creatureChanges, creatureAnim = c->animIndex;
    }

    EXPECT_GT(accepted, 100);
    EXPECT_GT(launches, SpareItemSlots) << "more shots than spare slots: freed slots are reused";
    EXPECT_LT(maxSpare, 8);
    EXPECT_GT(doorChanges, 100);
    EXPECT_GT(creatureChanges, 1000);
    EXPECT_TRUE(static_cast<ObjectActor*>(w->level.items[sw].actor)->isSettled() ||
                w->level.items[sw].actor->pendingTriggers);
}

}  // namespace
