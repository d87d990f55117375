#include <gtest/gtest.h>

#include <cmath>

#include "core/frame_state.h"
#include "core/math.h"
#include "level/ids.h"
#include "level/fixed_point.h"
#include "objects/effect.h"
#include "objects/projectile.h"
#include "tests/entity/actor_fixture.h"

namespace {

// Owns the world the shot flies in. The shot pointer is dead once items[index].actor is null, so
// loops test the slot before they read it.
struct Flight {
    std::unique_ptr<World> w;
    int32_t index = -1;
    ProjectileActor* shot = nullptr;

    Flight(int32_t x, int32_t y, int32_t z, uint16_t angle, const LevelData& level = actorLevel()) {
        resetFrameState();
        frameStep = 1.0f / 30.0f;
        w = loadLogicWorld(level);
        // spawnItem gives only the slot and its place; the actor is put in separately below.
        // Angles are unsigned here, with 16384 a quarter turn towards +x.
        index = w->spawnItem(TypeProjectile, 0, x, y, z, static_cast<int16_t>(angle), 0);
        shot = static_cast<ProjectileActor*>(
            w->setActor(index, std::make_unique<ProjectileActor>(w.get(), index)));
    }
};

TEST(Projectile, StartedInSolidSpaceFliesUntilInsideThenStopsShortAtTheWall) {
    Flight f(1000, -1000, -700, 0);  // outside the room, heading +z into it
    ASSERT_TRUE(f.shot);
    const float speed = fixedToFloat(f.w->level.animations[AnimFly].speed);
    int steps = 0;
    bool wasInside = false;
    float lastZ = 0;
    while (f.w->level.items[f.index].actor) {
        lastZ = f.shot->position.z;
        f.w->updateActors();
        ++steps;
        ASSERT_LT(steps, 200);
        if (!f.w->level.items[f.index].actor) break;
        EXPECT_NEAR(f.shot->position.z, lastZ + speed, 1e-2);
        EXPECT_EQ(f.shot->item().z, static_cast<int32_t>(std::floor(f.shot->position.z)));
        if (f.shot->position.z < 0) {
            EXPECT_TRUE(f.shot->notYetInside);
        }
        if (!f.shot->notYetInside) wasInside = true;
    }
    EXPECT_TRUE(wasInside);
    EXPECT_EQ(f.w->level.items[f.index].type, -1);
    float endZ = lastZ + speed;
    EXPECT_GT(endZ, 4096.0f);
    EXPECT_LE(lastZ, 4096.0f);

    // The impact in the next free slot, 64 short, one random sprite.
    const Item* impact = nullptr;
    for (const Item& it : f.w->level.items)
        if (it.type == TypeImpact) impact = &it;
    ASSERT_TRUE(impact);
    EXPECT_EQ(impact->x, 1000);
    EXPECT_EQ(impact->y, -1000);
    EXPECT_NEAR(impact->z, endZ - 64.0f, 1.0f);
    auto* e = dynamic_cast<EffectActor*>(impact->actor);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->playsSequence);
    EXPECT_LT(e->spriteFrame, 3);
}

TEST(Projectile, LeavesByTheWallItHeadsFor) {
    Flight f(3000, -100, 2000, 16384);  // heading +x
    ASSERT_TRUE(f.shot);
    f.w->updateActors();
    EXPECT_FALSE(f.shot->notYetInside);
    // Starts at 1 because one update has already run above.
    int steps = 1;
    while (f.w->level.items[f.index].actor && steps < 100) {
        f.w->updateActors();
        ++steps;
    }
    EXPECT_EQ(steps, 11) << "3000 + 11 x 100.5 passes 4096";
}

TEST(Projectile, EndsAtARaisedFloor) {
    LevelBuilder kit = actorKit();
    kit.grid(0).at(2, 2).floor = -4;             // floor at -1024
    Flight f(2500, -500, 1000, 0, kit.build());  // heading +z at height -500
    ASSERT_TRUE(f.shot);
    int steps = 0;
    while (f.w->level.items[f.index].actor && steps < 100) {
        f.w->updateActors();
        ++steps;
    }
    EXPECT_EQ(steps, 11) << "1000 + 11 x 100.5 reaches z 2048";
    bool impact = false;
    for (const Item& it : f.w->level.items) impact |= it.type == TypeImpact;
    EXPECT_TRUE(impact);
}

TEST(Projectile, UnderARaisedFloorCountsAsSolid) {
    LevelBuilder kit = actorKit();
    kit.grid(0).at(2, 2).floor = -4;             // floor at -1024 over z 2048..3072
    Flight f(2500, -500, 2100, 0, kit.build());  // under that floor, heading +z
    ASSERT_TRUE(f.shot);
    for (int i = 0; i < 5; ++i) f.w->updateActors();
    EXPECT_TRUE(f.shot->notYetInside);
    EXPECT_NE(f.w->level.items[f.index].actor, nullptr);
}

// A launcher outside every room used to fill all 64 spare slots with darts
// flying away for ever, after which nothing else could be placed. A dart that
// has not been inside its room yet and can no longer get there (the room's
// grid is 0..4096 in x and z, its heights -2048..0) is let go at once, with
// no impact; one still closing on the room flies on.
TEST(Projectile, ADartThatCanNoLongerReachItsRoomIsFreedWithoutAnImpact) {
    struct Case {
        const char* where;
        int32_t x, y, z;
        uint16_t angle;
        bool flies;
    } cases[] = {
        {"beside the room, heading away", 1000, -1000, -700, 32768, false},
        {"beside the room, heading along its side", -700, -1000, 1000, 0, false},
        {"past a corner, heading away", 5000, -1000, 5000, 8192, false},
        {"over the grid, above every ceiling", 2000, -3000, 2000, 0, false},
        {"over the grid, below every floor", 2000, 300, 2000, 0, false},
        {"far beside the room, heading for it", -90000, -1000, 2000, 16384, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Flight f(c.x, c.y, c.z, c.angle);
        ASSERT_TRUE(f.shot);
        f.w->updateActors();
        EXPECT_EQ(f.w->level.items[f.index].actor != nullptr, c.flies);
        EXPECT_EQ(f.w->level.items[f.index].type, c.flies ? TypeProjectile : -1);
        for (const Item& it : f.w->level.items) EXPECT_NE(it.type, TypeImpact);
    }
}

}  // namespace
