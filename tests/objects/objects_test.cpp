/*
 * Steps small worlds by hand and checks how triggered actors switch on, time out, pass trigger
 * lists on, fire projectiles and show effects. The usual path is to build a world through the
 * ObjectTest fixture, hand a TriggerAction to activate(), call updateActors() a known number of
 * times and read the result from the actor and its Item. A held list is kept as a pointer to the
 * test's own records, so these must outlive its use. Spawned actors go into the slots from
 * itemCount on. A freed slot has type -1 and a null actor, so loops check the slot before using a
 * saved actor pointer.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "core/frame_state.h"
#include "core/math.h"
#include "entity/actor.h"
#include "level/ids.h"
#include "objects/effect.h"
#include "objects/object_actor.h"
#include "objects/projectile.h"
#include "tests/entity/actor_fixture.h"

namespace {

constexpr float Step = 1.0f / 32.0f;  // exact in binary, so timers end on a known step

// One action record with nothing behind it, as a trigger would hand it over.
TriggerAction itemAction(int32_t item, float timer = 0.0f) {
    return TriggerAction{ActionItem, item, timer, nullptr};
}

// Holds the one world a test works on. A second build() destroys the world before it, so actor
// pointers taken earlier must not be used after that.
struct ObjectTest : ::testing::Test {
    std::unique_ptr<World> w;

    // The step length is global state shared with whatever ran before, so it is set again for each
    // test.
    void SetUp() override {
        resetFrameState();
        frameStep = Step;
    }

    // Places one item per type, all at the same point, so a type's position in the list is its
    // item index. Returns item 0's actor as T, or null when the world does not load or the actor
    // is of another class, which is why callers assert on the result first.
    template <typename T = ObjectActor>
    T* build(std::initializer_list<int16_t> types) {
        LevelBuilder kit = actorKit();
        for (int16_t t : types) addItem(kit, t, 2048, 0, 2048);
        w = loadLogicWorld(kit.build());
        return w ? dynamic_cast<T*>(w->level.items[0].actor) : nullptr;
    }
};

// Follows one timed activation through its two phases: on while the timer runs, then switching
// back. New lists are refused in both, and accepted again once the actor is settled in its initial
// state.
TEST_F(ObjectTest, TimedActivationHoldsThenSwitchesBackAndAcceptsOnlyWhenSettled) {
    ObjectActor* o = build({57});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->initialState, 0);
    EXPECT_EQ(o->triggerTimer, 0.0f);
    EXPECT_TRUE(o->isSettled());

    TriggerAction first = itemAction(0, 3.0f), other = itemAction(0);
    ASSERT_TRUE(o->activate(&first));
    EXPECT_EQ(o->item().flags & ItemFlagActivation, ItemFlagActivation);
    EXPECT_EQ(o->pendingTriggers, nullptr) << "passed on at once; nothing behind it";

    int step = 0;
    // 3 s divided by 1/32 s is 96 steps with no rounding, so the timer can be compared with 0
    // exactly. The assertion inside also ends the loop if the timer never runs out.
    while (o->triggerTimer != 0.0f) {
        w->updateActors();
        ++step;
        ASSERT_LE(step, 96);
        if (o->triggerTimer != 0.0f) {
            EXPECT_EQ(o->state, 1) << "on while the timer runs, step " << step;
            EXPECT_FALSE(o->activate(&other));
        }
    }
    EXPECT_EQ(step, 96) << "3 s of 1/32 s steps";
    EXPECT_EQ(o->item().flags & ItemFlagActivation, 0) << "the timer's end toggles the bits back";

    // Back in state 1 with the bits off: refused until it reaches state 0,
    // which AnimOn allows only from its frames 18 and 19.
    int refused = 0;
    // Each pass tries activate() before it updates, so the refusal is checked for every state seen
    // on the way back. The loop leaves on the first update that reaches the initial state, and the
    // activation after it must then succeed at once.
    while (o->state != o->initialState) {
        EXPECT_FALSE(o->activate(&other));
        ++refused;
        w->updateActors();
        ASSERT_LT(refused, 20);
    }
    // Without this check the test would also pass if the object were back in its initial state as
    // soon as the timer ended, with no refusal tried.
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(o->isSettled());
    EXPECT_TRUE(o->activate(&other));
    EXPECT_EQ(o->triggerTimer, 0.0f);
}

// A negative timer runs towards 0 from below: -0.5 s plus 16 steps of 1/32 s is exactly 0.
// Reaching it clears the activation bits just as a positive timer's end does.
TEST_F(ObjectTest, CountsUpANegativeTimer) {
    ObjectActor* o = build({57});
    ASSERT_TRUE(o);
    TriggerAction a = itemAction(0, -0.5f);
    ASSERT_TRUE(o->activate(&a));
    for (int i = 0; i < 16; ++i) w->updateActors();
    EXPECT_EQ(o->triggerTimer, 0.0f);
    EXPECT_EQ(o->item().flags & ItemFlagActivation, 0);
}

TEST_F(ObjectTest, SwitchedOnStateDependsOnType) {
    struct Case {
        int16_t type;
        int32_t onState;
        int32_t anim;
    } cases[] = {{TypeThreeStateObject, 2, AnimOnHigh}, {35, 1, AnimOn}, {57, 1, AnimOn}, {137, 1, AnimOn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ObjectActor* o = build({c.type});
        ASSERT_TRUE(o);
        TriggerAction a = itemAction(0);
        ASSERT_TRUE(o->activate(&a));
        // activate() sets the request but not yet the state, so the object is unsettled until the
        // next update moves it to its on state.
        EXPECT_FALSE(o->isSettled());
        w->updateActors();
        EXPECT_EQ(o->state, c.onState);
        EXPECT_EQ(o->animIndex, c.anim);
        EXPECT_TRUE(o->isSettled());
        EXPECT_EQ(o->item().angle, 0);
    }
}

TEST_F(ObjectTest, HeldListIsPassedOnWhenTheAnimationEnds) {
    // Item 0 (type 55) passes on at the end of its animation; item 1 (type 57) at once.
    ObjectActor* holder = build({55, 57});
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->passOnAtOnce);
    auto* next = dynamic_cast<ObjectActor*>(w->level.items[1].actor);
    ASSERT_TRUE(next && next->passOnAtOnce);

    TriggerAction second = itemAction(1), first = itemAction(0);
    // The list is first, then second. The first record is for the holder itself; what it hands on
    // at the end of its animation is the rest, which switches item 1 on.
    first.next = &second;
    ASSERT_TRUE(holder->activate(&first));
    EXPECT_EQ(holder->pendingTriggers, &first);
    EXPECT_FALSE(holder->activate(&second)) << "a held list blocks a new one";

    int steps = 0;
    float lastTime = holder->animTime;
    int32_t lastAnim = holder->animIndex;
    // Item 1 has no other source of activation, so its bits appearing mark the update in which the
    // holder passed the list on.
    while (!(next->item().flags & ItemFlagActivation)) {
        w->updateActors();
        ++steps;
        ASSERT_LT(steps, 40);
        // A time that went backwards within the same animation means it reached its end and
        // wrapped. Comparing the index as well keeps a change to another animation, which also
        // sets the time back, from counting as an end.
        bool ended = holder->animIndex == lastAnim && holder->animTime < lastTime;
        if (next->item().flags & ItemFlagActivation) {
            EXPECT_TRUE(ended) << "handed on in the update that ended AnimOn, step " << steps;
        }
        lastTime = holder->animTime;
        lastAnim = holder->animIndex;
    }
    EXPECT_EQ(holder->animIndex, AnimOn);
    EXPECT_EQ(holder->pendingTriggers, nullptr);
    // Rules out a hand-over in the first few updates, before the animation could have played.
    EXPECT_GT(steps, 9);
}

TEST_F(ObjectTest, GatedObjectPlaysOnlyWhileOnAndNeverCountsItsTimer) {
    auto* g = build<GatedObjectActor>({TypeGatedObject});
    ASSERT_TRUE(g);
    for (int i = 0; i < 5; ++i) w->updateActors();
    // Five updates without an activation leave the animation at its start.
    EXPECT_EQ(g->animTime, 0.0f);

    TriggerAction a = itemAction(0, 1.0f);
    ASSERT_TRUE(g->activate(&a));
    for (int i = 0; i < 5; ++i) w->updateActors();
    EXPECT_EQ(g->animTime, 5 * Step);
    EXPECT_EQ(g->state, 0) << "it only plays; it asks for no state";
    // 100 steps are a little over 3 s, so a timer of 1 s would long have ended if it were counted.
    // It stays at 1, and the object goes on refusing new lists.
    for (int i = 0; i < 100; ++i) w->updateActors();
    EXPECT_EQ(g->triggerTimer, 1.0f);
    TriggerAction b = itemAction(0);
    EXPECT_FALSE(g->activate(&b));
}

TEST_F(ObjectTest, LauncherFiresAProjectileWithFlashAndSound) {
    auto* launcher = build<LauncherActor>({TypeLauncher});
    ASSERT_TRUE(launcher);
    // The spare slots begin right after the level's own items, so in a fresh world the projectile
    // takes this index and its flash the next one.
    const uint32_t first = w->level.itemCount;
    TriggerAction a = itemAction(0);
    // Seeding directly before activate() makes the draw count below cover the launch alone.
    resetRandom(9);
    ASSERT_TRUE(launcher->activate(&a));
    EXPECT_EQ(randomDrawsSince(9), 1) << "the launch sound is played (two variants: one draw)";

    const Item& shot = w->level.items[first];
    EXPECT_EQ(shot.type, TypeProjectile);
    EXPECT_EQ(shot.x, 2048);
    EXPECT_EQ(shot.y, -512);
    EXPECT_EQ(shot.z, 2048 - 256) << "256 behind its facing (+z for angle 0)";
    EXPECT_EQ(shot.room, 0);
    EXPECT_EQ(shot.intensity, 4096);
    auto* p = dynamic_cast<ProjectileActor*>(shot.actor);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->notYetInside);
    EXPECT_NEAR(p->flightDirection.z, 1.0f, 1e-6);
    EXPECT_NEAR(p->flightDirection.x, 0.0f, 1e-6);

    const Item& flash = w->level.items[first + 1];
    EXPECT_EQ(flash.type, TypeLaunchFlash);
    EXPECT_EQ(flash.z, shot.z);
    EXPECT_EQ(flash.intensity, 8191 - 1000);
    auto* e = dynamic_cast<EffectActor*>(flash.actor);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->playsSequence);
    EXPECT_EQ(e->spriteFrame, 0);
}

TEST_F(ObjectTest, LauncherWithoutSpareSlotPlacesNothingButAccepts) {
    auto* launcher = build<LauncherActor>({TypeLauncher});
    ASSERT_TRUE(launcher);
    // Fills the spare slots with items that are given no actor, so that the launcher's own is the
    // only actor in the world.
    for (int i = 0; i < SpareItemSlots; ++i) ASSERT_GE(w->spawnItem(21, 0, 0, 0, 0, 0, 0), 0);
    TriggerAction a = itemAction(0);
    EXPECT_TRUE(launcher->activate(&a));
    // Exactly item 0 may have an actor. A projectile or flash that had found a place would show up
    // as a second one.
    for (const Item& it : w->level.items) EXPECT_EQ(it.actor == nullptr, &it != &w->level.items[0]);
}

TEST_F(ObjectTest, EffectPlaysItsSequenceOnceAtTenSpritesPerSecond) {
    build({57});
    int32_t i = spawnEffect(w.get(), TypeSplash, 0, 100, -200, 300, EffectPlaySequence);
    ASSERT_GE(i, 0);
    auto* e = dynamic_cast<EffectActor*>(w->level.items[i].actor);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->sequenceLength(), 5);
    std::vector<int32_t> shown;
    int steps = 0;
    // The effect frees itself during updateActors(), after which e dangles. The loop therefore
    // asks the slot, and the sprite is read only while the slot still has its actor. Five sprites
    // at 0.1 s each last 0.5 s, which is 16 steps.
    while (w->level.items[i].actor) {
        EXPECT_EQ(w->level.items[i].type, TypeSplash);
        w->updateActors();
        ++steps;
        ASSERT_LT(steps, 100);
        if (w->level.items[i].actor && (shown.empty() || shown.back() != e->spriteFrame))
            shown.push_back(e->spriteFrame);
    }
    EXPECT_EQ(steps, 16) << "gone in the update that brings animTime to 0.5 s";
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(w->level.items[i].type, -1);
}

TEST_F(ObjectTest, EffectModesChooseTheSprite) {
    build({57});
    resetRandom(1);
    int32_t fixed = spawnEffect(w.get(), TypeLaunchFlash, 0, 0, 0, 0, 3);
    int32_t random = spawnEffect(w.get(), TypeImpact, 0, 0, 0, 0, EffectRandomSprite);
    int32_t bare = spawnEffect(w.get(), 21, 0, 0, 0, 0, EffectRandomSprite);  // type without sprites
    auto* f = dynamic_cast<EffectActor*>(w->level.items[fixed].actor);
    auto* r = dynamic_cast<EffectActor*>(w->level.items[random].actor);
    auto* b = dynamic_cast<EffectActor*>(w->level.items[bare].actor);
    ASSERT_TRUE(f && r && b);
    EXPECT_EQ(f->spriteFrame, 3);
    EXPECT_FALSE(f->playsSequence);
    // Seeding again replays the same sequence, so the first number drawn must be the one the
    // effect used. This also shows that the fixed sprite, spawned earlier, took no draw.
    resetRandom(1);
    EXPECT_EQ(r->spriteFrame, randomNumber() % 3);
    EXPECT_EQ(b->spriteFrame, 0);
    // A single sprite shows for 0.1 s: gone in the 4th step of 1/32 s.
    for (int s = 1; s <= 4; ++s) {
        // Three steps make 0.09375 s, still short of 0.1 s; the fourth makes 0.125 s.
        w->updateActors();
        EXPECT_EQ(w->level.items[random].actor != nullptr, s < 4) << "step " << s;
    }
    EXPECT_EQ(w->level.items[fixed].type, -1);
}

}  // namespace

namespace {

// The player collides with the world objects and nothing else; an actor's own
// answer and the one the tools read from the Item type agree.
TEST_F(ObjectTest, OnlyWorldObjectsWithAModelAreSolid) {
    // Every type the fixture has a model for, and 58: an object without one.
    const int16_t types[] = {6,  TypeFrozen, 35,  36,  37, TypeGatedObject, TypeLauncher, 55,
                             56, 57,         118, 137, 58};
    // Item indices follow the order of types, and two are relied on below: the launcher is item 6
    // and the type without a model is last. Keep both in step when adding a type.
    LevelBuilder kit = actorKit();
    for (int16_t t : types) addItem(kit, t, 2048, 0, 2048);
    w = loadLogicWorld(kit.build());
    ASSERT_TRUE(w);
    for (size_t i = 0; i < std::size(types); ++i) {
        const Item& it = w->level.items[i];
        ASSERT_TRUE(it.actor) << it.type;
        bool classSolid = isSolidActorClass(actorClassForType(it.type));
        EXPECT_EQ(it.actor->isSolid(), classSolid && it.modelIndex > 0) << "type " << it.type;
    }
    EXPECT_FALSE(w->level.items[std::size(types) - 1].actor->isSolid()) << "no model, no box";

    TriggerAction fire = itemAction(6);
    ASSERT_TRUE(w->level.items[6].actor->activate(&fire));  // the launcher: a dart and its flash
    int32_t placed = 0;
    for (uint32_t i = w->level.itemCount; i < w->level.items.size(); ++i) {
        if (!w->level.items[i].actor) continue;
        ++placed;
        EXPECT_FALSE(w->level.items[i].actor->isSolid()) << "placed type " << w->level.items[i].type;
    }
    // The loop skips empty slots, so this count proves that both spawned actors were looked at.
    EXPECT_EQ(placed, 2);
}

}  // namespace
