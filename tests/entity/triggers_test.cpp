/*
 * Checks how an actor works through a linked list of trigger actions: which actions let the walk
 * go on, which pass the rest to another actor and which end it. The tests put a list head into the
 * holder's pendingTriggers, call processTriggers or let an animation end, then compare the pending
 * pointers of the holder (slot 0) and the target (slot 7). Lists are linked by raw pointers and
 * live on the test's stack, so they must outlast the walks. Counted random draws show whether a
 * flag sound was played.
 */
#include <gtest/gtest.h>

#include "core/frame_state.h"
#include "core/math.h"
#include "entity/actor.h"
#include "tests/entity/actor_fixture.h"

namespace {

// Items of this type get no actor on loading, so slots other than 0 and 7 stay empty; the
// item-without-actor walk relies on that for slot 3.
constexpr int16_t TypePlain = 200;

// An actor that can be told to refuse what it is handed.
struct Receiver : Actor {
    using Actor::Actor;
    bool refuse = false;
    int32_t offers = 0;
    // Offers are counted before the decision, so refused ones show up too.
    bool activate(TriggerAction* record) override {
        ++offers;
        return refuse ? false : Actor::activate(record);
    }
};

// A list head followed by its actions, linked in order.
struct TriggerList {
    // Not performed itself: a walk starts at head.next, because pendingTriggers points at the
    // record before the next action.
    TriggerAction head;
    std::vector<TriggerAction> actions;

    TriggerList(std::initializer_list<std::pair<uint16_t, int32_t>> list) {
        for (auto [action, param] : list) actions.push_back({action, param, 0.0f, nullptr});
        // Linking waits until the vector is full, since push_back can move the elements. A copied
        // TriggerList would still point into the source's vector.
        for (size_t i = 0; i + 1 < actions.size(); ++i) actions[i].next = &actions[i + 1];
        head.next = actions.empty() ? nullptr : &actions[0];
    }
};

struct TriggerTest : ::testing::Test {
    std::unique_ptr<World> w;
    Receiver* holder = nullptr;
    Receiver* target = nullptr;

    void SetUp() override {
        resetFrameState();
        frameStep = 1.0f / 30.0f;
        LevelBuilder kit = actorKit();
        for (int i = 0; i < 8; ++i) addItem(kit, TypePlain, 512 + 100 * i, 0, 512);
        w = loadLogicWorld(kit.build());
        ASSERT_TRUE(w);
        w->activeCamera = nullptr;  // camera actions have nobody to go to
        holder = static_cast<Receiver*>(w->setActor(0, std::make_unique<Receiver>(w.get(), 0)));
        target = static_cast<Receiver*>(w->setActor(7, std::make_unique<Receiver>(w.get(), 7)));
    }
};

TEST_F(TriggerTest, ListTravelsFromActorToActor) {
    TriggerList list{{ActionFlag, 3}, {ActionItem, 7}, {ActionCamera, 2}};
    holder->pendingTriggers = &list.head;
    resetRandom(11);
    holder->processTriggers();
    EXPECT_EQ(randomDrawsSince(11), 1) << "the first setting of a flag plays sound 173";
    EXPECT_EQ(w->level.triggerFlags[3], 1);
    EXPECT_EQ(holder->pendingTriggers, nullptr);
    EXPECT_EQ(target->pendingTriggers, &list.actions[1]) << "handed the rest behind the action";

    // Item 7's actor performs the camera action next; without a camera the
    // walk ends and the list is dropped.
    target->processTriggers();
    EXPECT_EQ(target->pendingTriggers, nullptr);

    TriggerList again{{ActionFlag, 3}};
    holder->pendingTriggers = &again.head;
    resetRandom(11);
    holder->processTriggers();
    EXPECT_EQ(randomDrawsSince(11), 0) << "a flag already set plays nothing";
    EXPECT_EQ(holder->pendingTriggers, nullptr);
}

TEST_F(TriggerTest, RefusingTargetLeavesTheListWithItsHolder) {
    TriggerList list{{ActionItem, 7}};
    target->refuse = true;
    holder->pendingTriggers = &list.head;
    holder->processTriggers();
    // After a refusal the holder keeps its place at the head, so this second call offers action 0
    // anew.
    holder->processTriggers();
    EXPECT_EQ(target->offers, 2) << "the same action is offered again";
    EXPECT_EQ(holder->pendingTriggers, &list.head);
    target->refuse = false;
    holder->processTriggers();
    EXPECT_EQ(holder->pendingTriggers, nullptr);
    EXPECT_EQ(target->pendingTriggers, &list.actions[0]);
}

TEST_F(TriggerTest, WalksThatEndAndDropTheList) {
    struct Case {
        const char* what;
        TriggerList list;
    };
    // Every list ends with an action for item 7, so a walk that wrongly went on would reach the
    // target and raise offers above 0.
    Case cases[] = {
        {"unknown action", {{4, 7}, {ActionItem, 7}}},
        {"item without actor", {{ActionItem, 3}, {ActionItem, 7}}},
        {"item index past the array", {{ActionItem, 100000}, {ActionItem, 7}}},
        {"negative item index", {{ActionItem, -1}, {ActionItem, 7}}},
        {"no camera", {{ActionCameraTarget, 1}, {ActionItem, 7}}},
    };
    w->activeCamera = nullptr;  // the World builds one; these walks run without it
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        holder->pendingTriggers = &c.list.head;
        holder->processTriggers();
        EXPECT_EQ(holder->pendingTriggers, nullptr);
        EXPECT_EQ(target->offers, 0);
    }
}

TEST_F(TriggerTest, FlagsOutsideTheTableAreSkipped) {
    TriggerList list{{ActionFlag, 16}, {ActionFlag, -2}, {ActionFlag, 1000}, {ActionItem, 7}};
    auto before = w->level.triggerFlags;
    auto soundMapBefore = w->level.soundMap;
    holder->pendingTriggers = &list.head;
    resetRandom(5);
    holder->processTriggers();
    EXPECT_EQ(randomDrawsSince(5), 0);
    EXPECT_EQ(w->level.triggerFlags, before);
    EXPECT_EQ(w->level.soundMap, soundMapBefore);
    EXPECT_EQ(target->pendingTriggers, &list.actions[3]) << "the walk goes on past them";
}

TEST_F(TriggerTest, EmptyListClearsPending) {
    // With no default constructor, the empty braces call the list constructor, which leaves
    // head.next null.
    TriggerList list{};
    holder->pendingTriggers = &list.head;
    holder->processTriggers();
    EXPECT_EQ(holder->pendingTriggers, nullptr);
}

TEST_F(TriggerTest, AnimationEndRunsTheHeldList) {
    TriggerList list{{ActionItem, 7}};
    holder->setAnimation(AnimTimed, 19);  // one frame before the last
    holder->pendingTriggers = &list.head;
    holder->animate();
    EXPECT_EQ(holder->pendingTriggers, &list.head);
    // The first step from frame 19 reaches the last frame; this second one passes it, and the
    // animation change and the walk happen in the same call.
    holder->animate();
    EXPECT_EQ(holder->animIndex, AnimAfter);
    EXPECT_EQ(holder->pendingTriggers, nullptr);
    EXPECT_EQ(target->pendingTriggers, &list.actions[0]);
}

}  // namespace
