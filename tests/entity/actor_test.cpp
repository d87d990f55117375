#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/frame_state.h"
#include "core/math.h"
#include "entity/actor.h"
#include "entity/keyframe.h"
#include "entity/sample.h"
#include "tests/entity/actor_fixture.h"

namespace {

constexpr int16_t TypePlain = 200;  // has a model, no actor class: tests attach an Actor

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

struct ActorTest : ::testing::Test {
    std::unique_ptr<World> w;
    Actor* actor = nullptr;
    int32_t index = 0;

    void SetUp() override {
        resetFrameState();
        frameStep = 1.0f / 30.0f;
        LevelBuilder kit = actorKit();
        index = addItem(kit, TypePlain, 1536, -100, 2048, 16384);
        w = loadLogicWorld(kit.build());
        ASSERT_TRUE(w);
        actor = w->setActor(index, std::make_unique<Actor>(w.get(), index));
    }
};

TEST_F(ActorTest, ConstructorTakesItemPlaceAndModelAnimation) {
    EXPECT_EQ(actor->position, (vec3{1536, -100, 2048}));
    EXPECT_EQ(bits(actor->rotation.y), bits(PI / 2.0f));
    EXPECT_EQ(actor->animIndex, AnimTimed);
    EXPECT_EQ(actor->state, 3);
    EXPECT_EQ(actor->footing, FootingGround);
    EXPECT_EQ(actor->commandFrame, 0);
    EXPECT_EQ(actor->moveAngle, 0.0f);
    EXPECT_EQ(actor->health, 100);
    EXPECT_EQ(actor->pendingTriggers, nullptr);

    // An Item whose type has no model starts on animation 0.
    LevelBuilder kit = actorKit();
    int32_t bare = addItem(kit, 21, 0, 0, 0);
    auto w2 = loadLogicWorld(kit.build());
    Actor plain(w2.get(), bare);
    EXPECT_EQ(plain.animIndex, 0);
    EXPECT_EQ(plain.state, 0);
}

TEST_F(ActorTest, SetAnimationFramesAndCommandFrame) {
    struct Case {
        int32_t anim, frame, relative, commandFrame;
    } cases[] = {
        {AnimTimed, 0, 0, -1},     // first frame: its commands run in the next animate
        {AnimTimed, 15, 5, 4},     // absolute frame
        {AnimTimed, -3, 3, 2},     // negated relative frame
        {AnimAfter, 113, 63, 61},  // 63 / 30 * 30 is just below 63 in single precision
    };
    for (const Case& c : cases) {
        actor->setAnimation(c.anim, c.frame);
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(actor->animIndex, c.anim);
        EXPECT_EQ(bits(actor->animTime), bits(static_cast<float>(c.relative) / 30.0f));
        EXPECT_EQ(actor->commandFrame, c.commandFrame);
        EXPECT_EQ(actor->state, static_cast<int32_t>(w->level.animations[c.anim].state));
    }
    // A number the level does not have keeps the current animation.
    actor->setAnimation(999, 0);
    EXPECT_EQ(actor->animIndex, AnimAfter);
}

TEST_F(ActorTest, AnimationEndsInEleventhUpdateAndAppliesOffsetAndJumpThen) {
    actor->rotation.y = 0.0f;
    actor->moveAngle = PI / 2.0f;
    actor->setAnimation(AnimTimed, 0);
    vec3 start = actor->position;
    for (int step = 1; step <= 10; ++step) {
        actor->update();
        ASSERT_EQ(actor->animIndex, AnimTimed) << "step " << step;
        EXPECT_EQ(actor->position, start);
        EXPECT_EQ(actor->velocity, (vec3{}));
        EXPECT_EQ(actor->footing, FootingAir);  // the base detectFooting
    }
    actor->footing = FootingGround;
    actor->animate();  // the eleventh
    EXPECT_EQ(actor->animIndex, AnimAfter);
    EXPECT_EQ(actor->state, 9);
    // The time beyond the end is dropped: the clock restarts at the next frame.
    EXPECT_EQ(bits(actor->animTime), bits((FixtureAfterNextFrame - 50) / 30.0f));
    EXPECT_EQ(actor->position.x, start.x + 100.0f);
    EXPECT_EQ(actor->position.y, start.y - 50.0f);
    EXPECT_NEAR(actor->position.z, start.z, 1e-3);
    EXPECT_EQ(actor->item().x, static_cast<int32_t>(actor->position.x));
    EXPECT_NEAR(actor->velocity.x, 40.0f, 1e-4);
    EXPECT_EQ(actor->velocity.y, -20.0f);
    EXPECT_NEAR(actor->velocity.z, 0.0f, 1e-4);
    EXPECT_EQ(actor->footing, FootingAir);
}

TEST_F(ActorTest, OffsetIsTurnedByHeading) {
    actor->rotation.y = PI / 2.0f;  // facing +x: the animation's x offset goes to -z
    actor->setAnimation(AnimTimed, 20);
    vec3 start = actor->position;
    actor->animate();
    actor->animate();
    EXPECT_NEAR(actor->position.x, start.x, 1e-3);
    EXPECT_NEAR(actor->position.z, start.z - 100.0f, 1e-3);
}

TEST_F(ActorTest, SoundCommandFiresOncePerPassOfItsFrame) {
    // SoundInfo 0 has two variants, so each sound played draws one random number.
    actor->setAnimation(AnimTimed, 0);
    resetRandom(7);
    actor->animate();
    EXPECT_EQ(randomDrawsSince(7), 1) << "the first frame's sound plays in the next animate";
    resetRandom(7);
    for (int i = 0; i < 5; ++i) actor->animate();
    EXPECT_EQ(randomDrawsSince(7), 0);

    // Starting beyond the sound's frame never plays it.
    actor->setAnimation(AnimTimed, 12);
    resetRandom(7);
    for (int i = 0; i < 5; ++i) actor->animate();
    EXPECT_EQ(randomDrawsSince(7), 0);
}

// AnimTimed's third command (words 7..9 of its list) is rewritten below.
TEST_F(ActorTest, FrameCommandsOutsideTheTablesPlayNothing) {
    int16_t* words = w->level.animCommands.data() + w->level.animations[AnimTimed].firstCommand;
    ASSERT_EQ(words[7], 5);
    for (int32_t id : {256, 300, 0x3FFF, 0x4000 | 400}) {
        words[9] = static_cast<int16_t>(id);
        actor->setAnimation(AnimTimed, 0);
        resetRandom(7);
        actor->animate();
        EXPECT_EQ(randomDrawsSince(7), 0) << id;
    }
    // The top two bits are not part of the id.
    words[9] = static_cast<int16_t>(0xC000 | FixtureSoundId);
    actor->setAnimation(AnimTimed, 0);
    resetRandom(7);
    actor->animate();
    EXPECT_EQ(randomDrawsSince(7), 1);
}

TEST_F(ActorTest, EffectCommandsTurnOrSometimesPlay) {
    int16_t* words = w->level.animCommands.data() + w->level.animations[AnimTimed].firstCommand;
    words[7] = 6;
    words[9] = 0;  // half turn
    actor->rotation.y = 1.0f;
    actor->setAnimation(AnimTimed, 0);
    actor->animate();
    EXPECT_EQ(bits(actor->rotation.y), bits(1.0f + PI));
    actor->animate();
    EXPECT_EQ(bits(actor->rotation.y), bits(1.0f + PI)) << "once per pass of its frame";

    // Effect 3: one draw decides; 7, 8 or 9 out of 10 also plays sound 37 (a second draw).
    words[9] = static_cast<int16_t>(0x8000 | 3);
    int played = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        resetRandom(seed);
        bool plays = randomNumber() % 10 >= 7;
        actor->setAnimation(AnimTimed, 0);
        resetRandom(seed);
        actor->animate();
        EXPECT_EQ(randomDrawsSince(seed), plays ? 2 : 1) << seed;
        played += plays;
    }
    EXPECT_GT(played, 0);
    EXPECT_LT(played, 40);
}

TEST_F(ActorTest, ChangeStateScansTheStateChanges) {
    struct Case {
        int32_t startFrame, wanted;
        bool result;
        int32_t animAfter;
    } cases[] = {
        {10, 3, true, AnimTimed},   // already the animation's state
        {10, 1, true, AnimTimed},   // listed, but no range holds frame 10
        {16, 2, true, AnimOnHigh},  // listed and in range
        {10, 2, true, AnimTimed},   // listed, frame 10 outside 15..20
        {16, 7, false, AnimTimed},  // not listed at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        actor->setAnimation(AnimTimed, c.startFrame);
        EXPECT_EQ(actor->changeState(c.wanted), c.result);
        EXPECT_EQ(actor->animIndex, c.animAfter);
    }
}

struct WantsState : Actor {
    using Actor::Actor;
    int32_t wanted = 0, fallback = 0, fallbackCalls = 0;
    int32_t stateForAir() override { return wanted; }
    int32_t stateFallback() override {
        ++fallbackCalls;
        return fallback;
    }
};

TEST_F(ActorTest, SelectStateFallsBackOnlyWhenTheStateIsNotListed) {
    auto* a = static_cast<WantsState*>(w->setActor(index, std::make_unique<WantsState>(w.get(), index)));
    a->setAnimation(AnimTimed, 10);
    a->wanted = 1;  // listed, no range holds frame 10: no fallback
    a->fallback = 2;
    EXPECT_EQ(a->selectState(FootingAir), 3);
    EXPECT_EQ(a->fallbackCalls, 0);

    a->setAnimation(AnimTimed, 16);
    a->wanted = 7;  // not listed: the fallback (state 2) is reached
    EXPECT_EQ(a->selectState(FootingAir), 2);
    EXPECT_EQ(a->fallbackCalls, 1);
    EXPECT_EQ(a->animIndex, AnimOnHigh);
}

TEST_F(ActorTest, SyncItemWrapsTheHeading) {
    struct Case {
        float heading, wrapped;
        uint16_t angle;
    } cases[] = {
        {-0.5f, 5.7831855f, 60320},
        {TwoPi, TwoPi, 0},
        {0.0f, 0.0f, 0},
        {PI / 2.0f, PI / 2.0f, 16384},
        {TwoPi + 1.0f, 1.0f, 10430},
        {-TwoPi * 2.0f - 0.25f, 6.0331855f, 62928},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        actor->rotation.y = c.heading;
        actor->position = {10.9f, -3.7f, -0.5f};
        actor->syncItem();
        EXPECT_NEAR(actor->rotation.y, c.wrapped, 2e-6);
        EXPECT_EQ(actor->item().angle, c.angle);
        EXPECT_EQ(actor->item().x, 10);
        EXPECT_EQ(actor->item().y, -3);
        EXPECT_EQ(actor->item().z, -1) << "x and z floored: the sector west of an edge at negative z";
    }
    actor->rotation.y = -0.5f;
    actor->syncItem();
    EXPECT_EQ(bits(actor->rotation.y), bits(5.7831855f));
}

TEST_F(ActorTest, FaceSectorEdgeTurnsToTheNearestSide) {
    struct Case {
        float x, z, heading;
    } cases[] = {
        {900, 500, PI * 0.5f},
        {100, 500, 3.0f * PI * 0.5f},
        {500, 950, 0.0f},
        {500, 60, 2.0f * PI * 0.5f},
        {512, 512, 2.0f * PI * 0.5f},
        {2048 + 900, 1024 + 500, PI * 0.5f},  // only the offset inside the sector counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        actor->position = {c.x, 0, c.z};
        actor->faceSectorEdge();
        EXPECT_EQ(bits(actor->rotation.y), bits(c.heading));
    }
}

TEST_F(ActorTest, InsideRoomIncludesAllSixBoundaryPlanes) {
    struct Case {
        vec3 p;
        bool inside;
    } cases[] = {
        {{0, -1000, 2000}, true},      {{4096, -1000, 2000}, true},     {{2000, -2048, 2000}, true},
        {{2000, 0, 2000}, true},       {{2000, -1000, 0}, true},        {{2000, -1000, 4096}, true},
        {{-0.5f, -1000, 2000}, false}, {{4096.5f, -1000, 2000}, false}, {{2000, 0.5f, 2000}, false},
        {{2000, -2049, 2000}, false},  {{2000, -1000, 4097}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(actor->isInsideRoom(c.p, 0), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_FALSE(actor->isInsideRoom({2000, -1000, 2000}, 1));  // no such room
}

TEST_F(ActorTest, BoundingBoxInterpolatesKeyFramesTurnsAndPlaces) {
    // AnimAfter stores a key every 2 frames: key k is a cube of half size 100 + 10k.
    actor->setAnimation(AnimAfter, 53);  // 3 frames in: halfway from key 1 to key 2
    BoundingBox b = actor->getBoundingBox();
    vec3 p = actor->position;
    // The Item's angle 16384 turns the box a quarter: x and z swap roles, the box is symmetric.
    EXPECT_NEAR(b.min.x, p.x - 115.0f, 1e-3);
    EXPECT_NEAR(b.max.x, p.x + 115.0f, 1e-3);
    EXPECT_NEAR(b.min.y, p.y - 230.0f, 1e-3);
    EXPECT_NEAR(b.max.y, p.y, 1e-3);
    EXPECT_NEAR(b.min.z, p.z - 115.0f, 1e-3);
}

TEST_F(ActorTest, BoundingBoxTurnsWithTheItemsQuarter) {
    // Give keys 1 and 2 a box off the centre: x 0..300 / 0..500, z -40..-20.
    uint16_t* key1 = w->level.frameData.data() + 10;
    uint16_t* key2 = w->level.frameData.data() + 20;
    int16_t b1[6] = {0, 300, -100, 0, -40, -20}, b2[6] = {0, 500, -100, 0, -40, -20};
    for (int i = 0; i < 6; ++i) {
        key1[i] = static_cast<uint16_t>(b1[i]);
        key2[i] = static_cast<uint16_t>(b2[i]);
    }
    actor->setAnimation(AnimAfter, 53);
    struct Case {
        uint16_t angle;
        BoundingBox box;  // relative to the position
    } cases[] = {
        {0, {{0, -100, -40}, {400, 0, -20}}},
        {16384, {{-40, -100, -400}, {-20, 0, 0}}},
        {32768, {{-400, -100, 20}, {0, 0, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        actor->item().angle = c.angle;
        BoundingBox b = actor->getBoundingBox();
        vec3 p = actor->position;
        EXPECT_NEAR(b.min.x - p.x, c.box.min.x, 1e-3);
        EXPECT_NEAR(b.min.y - p.y, c.box.min.y, 1e-3);
        EXPECT_NEAR(b.min.z - p.z, c.box.min.z, 1e-3);
        EXPECT_NEAR(b.max.x - p.x, c.box.max.x, 1e-3);
        EXPECT_NEAR(b.max.y - p.y, c.box.max.y, 1e-3);
        EXPECT_NEAR(b.max.z - p.z, c.box.max.z, 1e-3);
    }
}

TEST(KeyFrame, StaysInsideTheFrameData) {
    LevelData l = actorLevel();                        // 12 key frames of 10 words
    const Animation& after = l.animations[AnimAfter];  // 11 keys
    EXPECT_EQ(keyFrameCount(after), 11);
    EXPECT_EQ(keyFrame(l, after, 0, 0), l.frameData.data());
    EXPECT_EQ(keyFrame(l, after, 11, 0), l.frameData.data()) << "the key after the last wraps";
    EXPECT_EQ(keyFrame(l, after, 3, 0), l.frameData.data() + 30);
    EXPECT_EQ(keyFrame(l, after, -1, 0), nullptr);
    // Two meshes make frames of 14 words: key 8 would end past the data's 120 words.
    EXPECT_NE(keyFrame(l, after, 7, 2), nullptr);
    EXPECT_EQ(keyFrame(l, after, 8, 2), nullptr);
    Animation late = after;
    late.frameOffset = 2 * 115;
    EXPECT_EQ(keyFrame(l, late, 0, 0), nullptr);
}

TEST(KeyFrame, PoseBlendsTheClocksKeyWithTheNextOrTheFollowingAnimation) {
    LevelData l = actorLevel();                        // key k of every animation is frame word 10k
    const Animation& timed = l.animations[AnimTimed];  // 11 keys, then AnimAfter at its key 2
    const uint16_t* data = l.frameData.data();
    struct Case {
        const char* name;
        float frames;  // clock, in 30-Hz frames
        PoseWrap wrap;
        const uint16_t *from, *to;
        bool wrapped;
    } cases[] = {
        {"inside", 3.25f, PoseWrapNextAnimation, data + 30, data + 40, false},
        {"last key, own first", 10.5f, PoseWrapSameAnimation, data + 100, data, false},
        {"last key, into the next", 10.5f, PoseWrapNextAnimation, data + 100, data + 20, true},
        {"past the end wraps", 12.25f, PoseWrapSameAnimation, data + 10, data + 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyFramePose pose = sampleKeyFrames(l, timed, c.frames / 30.0f, 0, c.wrap);
        EXPECT_EQ(pose.from, c.from);
        EXPECT_EQ(pose.to, c.to);
        EXPECT_EQ(pose.wrapped, c.wrapped);
        EXPECT_NEAR(pose.fraction, c.frames - std::floor(c.frames), 1e-4);
    }
    KeyFrameClock clock = keyFrameClock(l.animations[AnimAfter], 7.0f / 30.0f);  // 2 frames a key
    EXPECT_EQ(clock.key, 3);
    EXPECT_NEAR(clock.fraction, 0.5f, 1e-5);
}

TEST(KeyFrame, ReadsBoxOffsetAndJointAngles) {
    // Mesh 0 turns x 1023, y 256, z 5 in units of 2 pi / 1024: the value
    // 0x3FF40005, low word first.
    const uint16_t frame[12] = {static_cast<uint16_t>(-10),
                                20,
                                static_cast<uint16_t>(-30),
                                40,
                                static_cast<uint16_t>(-50),
                                60,
                                7,
                                static_cast<uint16_t>(-8),
                                9,
                                0,
                                0x0005,
                                0x3FF4};
    BoundingBox box = keyFrameBox(frame);
    EXPECT_EQ(box.min, (vec3{-10, -30, -50}));
    EXPECT_EQ(box.max, (vec3{20, 40, 60}));
    EXPECT_EQ(keyFrameOffset(frame), (vec3{7, -8, 9}));
    vec3 angles = keyFrameAngles(frame, 0);
    const float unit = TwoPi / 1024.0f;
    EXPECT_FLOAT_EQ(angles.x, 1023 * unit);
    EXPECT_FLOAT_EQ(angles.y, 256 * unit);
    EXPECT_FLOAT_EQ(angles.z, 5 * unit);
}

TEST_F(ActorTest, LoopingActorFollowsNextAnimationLinksForEver) {
    LevelBuilder kit = actorKit();
    int32_t i = addItem(kit, 6, 1000, 0, 1000);
    auto w2 = loadLogicWorld(kit.build());
    Actor* creature = w2->level.items[i].actor;
    ASSERT_TRUE(dynamic_cast<LoopingActor*>(creature));
    int32_t switches = 0, last = creature->animIndex;
    for (int step = 0; step < 150; ++step) {
        w2->updateActors();
        if (creature->animIndex != last) ++switches;
        last = creature->animIndex;
        EXPECT_EQ(creature->state, static_cast<int32_t>(w2->level.animations[last].state));
    }
    EXPECT_EQ(switches, 20);  // rounds of 10 + 5 frames: 150 steps make 10 rounds
}

TEST_F(ActorTest, FrozenActorNeverGetsPastItsFirstMoment) {
    LevelBuilder kit = actorKit();
    int32_t i = addItem(kit, 9, 1000, 0, 1000);
    auto w2 = loadLogicWorld(kit.build());
    Actor* frozen = w2->level.items[i].actor;
    ASSERT_TRUE(dynamic_cast<FrozenActor*>(frozen));
    for (int step = 0; step < 20; ++step) w2->updateActors();
    // Asked for state 1 from frame 0, it went to AnimOn at frame 10, where the
    // clock is reset every step before one step's time is added.
    EXPECT_EQ(frozen->animIndex, AnimOn);
    EXPECT_EQ(bits(frozen->animTime), bits(frameStep));
}

TEST(SampleSource, EndsWhereTheNextSampleBegins) {
    LevelData l;
    l.sampleData.assign(1000, 0);
    l.sampleOffsets = {600, 0, 250, 250};  // unsorted, one shared start
    struct Case {
        uint32_t sample;
        int32_t size;
    } cases[] = {{0, 400}, {1, 250}, {2, 350}, {3, 350}};
    for (const Case& c : cases) {
        Reader r = sampleReader(l, c.sample);
        EXPECT_EQ(r.data, l.sampleData.data() + l.sampleOffsets[c.sample]);
        EXPECT_EQ(r.size, c.size) << c.sample;
        EXPECT_EQ(r.position, 0);
    }
}

TEST_F(ActorTest, SoundInfoWithoutVariantCountPlaysItsFirstSample) {
    w->level.soundInfos[0].flags = 0;  // no variants named
    resetRandom(3);
    actor->playSound(actor->position, 2, 0);
    EXPECT_EQ(randomDrawsSince(3), 0);
    w->level.soundInfos[0].chance = 100;  // a chance test still draws
    resetRandom(3);
    actor->playSound(actor->position, 2, 0);
    EXPECT_EQ(randomDrawsSince(3), 1);
}

}  // namespace
