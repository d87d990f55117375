/*
 * Checks how a World is built from a level and how it then runs its actors and item slots. Where a
 * test needs chosen items it adds them to actorKit and calls loadLogicWorld, which writes the
 * level to bytes and reads it back before building. Loaded items keep the order they were added
 * in, so tests find them again by index, and the spare slots for spawned items follow them. Tests
 * that step real actors set the global frameStep before they call updateActors.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/world_builder.h"
#include "core/frame_state.h"
#include "entity/actor.h"
#include "level/loader.h"
#include "objects/effect.h"
#include "objects/object_actor.h"
#include "tests/entity/actor_fixture.h"

namespace {

enum class Kind { None, Looping, Frozen, ObjectAtOnce, ObjectAtEnd, Gated, Launcher };

// The typeid tests match one exact class, while dynamic_cast also accepts classes derived from
// ObjectActor, so a class with a Kind of its own must be tested above it. A null pointer and an
// actor of some other class both give None.
Kind kindOf(Actor* a) {
    if (!a) return Kind::None;
    if (typeid(*a) == typeid(LoopingActor)) return Kind::Looping;
    if (typeid(*a) == typeid(FrozenActor)) return Kind::Frozen;
    if (typeid(*a) == typeid(GatedObjectActor)) return Kind::Gated;
    if (typeid(*a) == typeid(LauncherActor)) return Kind::Launcher;
    if (auto* o = dynamic_cast<ObjectActor*>(a))
        return o->passOnAtOnce ? Kind::ObjectAtOnce : Kind::ObjectAtEnd;
    return Kind::None;
}

// Many entries sit on both sides of a change of class, such as 20 (Looping) and 21 (None), or 56
// (ObjectAtEnd) and 57 (ObjectAtOnce). Negative types and 0x7FFF, the largest int16_t, must load
// too and come out as None.
TEST(ActorFactory, ChoosesTheClassByItemType) {
    struct Case {
        int16_t type;
        Kind kind;
    } cases[] = {
        {-1, Kind::None},         {-5, Kind::None},         {1, Kind::None},
        {5, Kind::None},          {6, Kind::Looping},       {8, Kind::Looping},
        {9, Kind::Frozen},        {10, Kind::Looping},      {20, Kind::Looping},
        {21, Kind::None},         {22, Kind::None},         {23, Kind::Looping},
        {24, Kind::Looping},      {25, Kind::None},         {27, Kind::Looping},
        {28, Kind::None},         {34, Kind::None},         {35, Kind::ObjectAtOnce},
        {36, Kind::ObjectAtOnce}, {37, Kind::ObjectAtOnce}, {38, Kind::Gated},
        {39, Kind::None},         {40, Kind::Launcher},     {41, Kind::None},
        {54, Kind::None},         {55, Kind::ObjectAtEnd},  {56, Kind::ObjectAtEnd},
        {57, Kind::ObjectAtOnce}, {66, Kind::ObjectAtOnce}, {67, Kind::None},
        {117, Kind::None},        {118, Kind::ObjectAtEnd}, {119, Kind::None},
        {136, Kind::None},        {137, Kind::ObjectAtEnd}, {138, Kind::None},
        {0x7FFF, Kind::None},
    };
    LevelBuilder kit = actorKit();
    for (const Case& c : cases) addItem(kit, c.type, 1000, 0, 1000);
    auto w = loadLogicWorld(kit.build());
    ASSERT_TRUE(w);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(kindOf(w->level.items[i].actor), cases[i].kind) << "type " << cases[i].type;
    for (size_t i = std::size(cases); i < w->level.items.size(); ++i)
        EXPECT_EQ(w->level.items[i].actor, nullptr) << "spare slot " << i;
}

TEST(World, LevelWithoutPlayerItemRuns) {
    LevelBuilder kit = actorKit();
    addItem(kit, 6, 1000, 0, 1000);
    addItem(kit, 57, 2000, 0, 1000);
    auto w = loadLogicWorld(kit.build());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->player, nullptr);
    EXPECT_EQ(w->worldTime, 0.0f);
    frameStep = 1.0f / 30.0f;
    for (int i = 0; i < 100; ++i) w->updateActors();
    EXPECT_NE(w->level.items[0].actor->animIndex, -1);
}

TEST(World, LevelWithoutAnimationsStandsStill) {
    LevelBuilder kit = actorKit();
    kit.level.animations.clear();
    kit.level.stateChanges.clear();
    kit.level.animRanges.clear();
    kit.level.animCommands.clear();
    kit.level.models.clear();
    for (int16_t type : {6, 9, 38, 40, 57}) addItem(kit, type, 1000, -100, 1000);
    auto w = loadLogicWorld(kit.build());
    ASSERT_TRUE(w);
    frameStep = 1.0f / 30.0f;
    // Index 3 is the type 40 item, a Launcher by the factory table above; it must accept
    // activation even though the level has no models.
    TriggerAction a{ActionItem, 3, 0.0f, nullptr};
    EXPECT_TRUE(w->level.items[3].actor->activate(&a));
    for (int i = 0; i < 100; ++i) w->updateActors();
    for (int i = 0; i < 5; ++i) {
        Actor* actor = w->level.items[i].actor;
        ASSERT_TRUE(actor);
        EXPECT_EQ(actor->position, (vec3{1000, -100, 1000}));
        EXPECT_EQ(actor->getBoundingBox().min, actor->position);
        // Starts non-zero so that the check can tell animEndOffset writing zeros from it leaving
        // its argument untouched.
        vec3 offset{1, 1, 1};
        actor->animEndOffset(offset);
        EXPECT_EQ(offset, (vec3{}));
    }
}

TEST(World, SpawnItemSearchesOnlyTheSpareSlots) {
    LevelBuilder kit = actorKit();
    addItem(kit, 57, 1000, 0, 1000);
    addItem(kit, 21, 1000, 0, 1000);
    auto w = loadLogicWorld(kit.build());
    ASSERT_TRUE(w);
    LevelData& level = w->level;
    // Slot 1 now looks free but lies below the spare slots, so a search from the start would
    // return it; the expected 2 is the first slot after the two file items.
    level.items[1].type = -1;  // a freed file Item is never reused

    int32_t first = w->spawnItem(39, 0, 10, -20, 30, 16384, 777);
    ASSERT_EQ(first, 2);
    const Item& it = level.items[first];
    EXPECT_EQ(it.type, 39);
    EXPECT_EQ(it.x, 10);
    EXPECT_EQ(it.y, -20);
    EXPECT_EQ(it.z, 30);
    EXPECT_EQ(it.angle, 16384);
    EXPECT_EQ(it.intensity, 777);
    EXPECT_EQ(it.flags, 0);
    EXPECT_EQ(it.modelIndex, modelIndexForType(level, 39));
    EXPECT_GT(it.modelIndex, 0);
    EXPECT_EQ(it.actor, nullptr);

    // One spare slot is already taken, so n starts at 1 and the loop fills slots 3 to
    // SpareItemSlots + 1. The spawn after it must fail with -1 and leave the type of every item
    // alone.
    for (int32_t n = 1; n < SpareItemSlots; ++n) EXPECT_EQ(w->spawnItem(160, 0, 0, 0, 0, 0, 0), 2 + n);
    auto before = level.items;
    EXPECT_EQ(w->spawnItem(160, 0, 0, 0, 0, 0, 0), -1);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(level.items[i].type, before[i].type);

    // Slot 40 is freed before slot 20, yet 20 must be handed out first: the order of freeing does
    // not matter.
    w->removeActor(40);
    w->removeActor(20);
    EXPECT_EQ(w->spawnItem(164, 0, 5, 5, 5, 0, 0), 20) << "the lowest freed slot";
    EXPECT_EQ(w->spawnItem(164, 0, 5, 5, 5, 0, 0), 40);
    EXPECT_EQ(w->spawnItem(164, 0, 5, 5, 5, 0, 0), -1);
}

// Records its own update order and destruction; can remove itself or spawn
// another of its kind into a higher slot.
struct Probe : Actor {
    // The log and the counter are held by reference and belong to the test, so they must outlive
    // the Probe; its destructor still writes to the counter.
    Probe(World* w, int32_t index, std::vector<int32_t>& log, int& destroyed)
        : Actor(w, index), log(log), destroyed(destroyed) {}
    ~Probe() override { ++destroyed; }
    void update() override {
        log.push_back(itemIndex);
        if (spawnChild) {
            spawnChild = false;
            // The spawn comes before the removal, so this Probe's own slot is still taken and the
            // child cannot land in it.
            int32_t i = world->spawnItem(200, 0, 0, 0, 0, 0, 0);
            world->setActor(i, std::make_unique<Probe>(world, i, log, destroyed));
        }
        if (removeSelf) world->removeActor(itemIndex);  // the last thing it does
    }
    std::vector<int32_t>& log;
    int& destroyed;
    bool spawnChild = false;
    bool removeSelf = false;
};

TEST(World, UpdateLoopSurvivesSelfRemovalAndFillsHigherSlots) {
    auto w = loadLogicWorld(actorLevel());
    ASSERT_TRUE(w);
    std::vector<int32_t> log;
    int destroyed = 0;
    int32_t a = w->spawnItem(200, 0, 0, 0, 0, 0, 0);
    int32_t b = w->spawnItem(200, 0, 0, 0, 0, 0, 0);
    // The World owns the Probe; the raw pointer only serves to set the flags, and pa must not be
    // used once the update has removed its actor.
    auto* pa = static_cast<Probe*>(w->setActor(a, std::make_unique<Probe>(w.get(), a, log, destroyed)));
    auto* pb = static_cast<Probe*>(w->setActor(b, std::make_unique<Probe>(w.get(), b, log, destroyed)));
    pa->removeSelf = true;
    pa->spawnChild = true;  // goes into the first free slot after a: slot b + 1
    pb->removeSelf = false;

    w->updateActors();
    EXPECT_EQ(log, (std::vector<int32_t>{a, b, b + 1})) << "the new higher slot runs in the same step";
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(w->level.items[a].type, -1);
    EXPECT_EQ(w->level.items[a].actor, nullptr);

    log.clear();
    w->updateActors();
    EXPECT_EQ(log, (std::vector<int32_t>{b, b + 1}));
    // Destroys the remaining two Probes here, while the counter still exists: it is declared after
    // w and would otherwise go out of scope first. One removal plus these two makes 3.
    w.reset();
    EXPECT_EQ(destroyed, 3) << "the World releases every actor still present";
}

TEST(World, DamagedLevelGivesNoWorld) {
    // A complete first word followed by a single byte of the second, so reading must fail and
    // buildWorld must return null with the block filled in.
    std::vector<uint8_t> bytes = {0x20, 0, 0, 0, 1};
    Reader r = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelError error;
    EXPECT_EQ(buildWorld(r, WorldOptions{false}, error), nullptr);
    EXPECT_FALSE(error.block.empty());
}

}  // namespace
