#include "tests/entity/actor_fixture.h"

#include <gtest/gtest.h>

#include "core/math.h"
#include "core/reader.h"
#include "level/ids.h"
#include "tools/levelkit/writer.h"

namespace {

Animation anim(uint16_t state, uint16_t first, uint16_t last, uint16_t next, uint16_t nextFrame) {
    Animation a;
    a.frameOffset = 0;
    a.frameRate = 1;
    a.state = state;
    a.firstFrame = first;
    a.lastFrame = last;
    a.nextAnimation = next;
    a.nextFrame = nextFrame;
    return a;
}

void addStateChange(LevelData& l, Animation& a, uint16_t state, std::initializer_list<AnimRange> ranges) {
    if (a.stateChangeCount == 0) a.firstStateChange = static_cast<uint16_t>(l.stateChanges.size());
    ++a.stateChangeCount;
    l.stateChanges.push_back(
        {state, static_cast<uint16_t>(ranges.size()), static_cast<uint16_t>(l.animRanges.size())});
    for (const AnimRange& r : ranges) l.animRanges.push_back(r);
}

void addCommands(LevelData& l, Animation& a, uint16_t count, std::initializer_list<int16_t> words) {
    a.firstCommand = static_cast<uint16_t>(l.animCommands.size());
    a.commandCount = count;
    for (int16_t w : words) l.animCommands.push_back(w);
}

// The animation table is written record by record: its animations share one
// run of key frames and overlapping frame numbers, and the models have no
// meshes, which the kit's models (each with its own meshes, frames and
// animations) cannot express.
void addAnimations(LevelData& l) {
    // Key frames of 10 words (models without meshes): box then offset. The
    // first frame is a 100-unit cube; later ones grow by 10 units per key.
    for (int k = 0; k < 12; ++k) {
        int16_t e = static_cast<int16_t>(100 + 10 * k);
        uint16_t f[10] = {static_cast<uint16_t>(-e),
                          static_cast<uint16_t>(e),
                          static_cast<uint16_t>(-2 * e),
                          0,
                          static_cast<uint16_t>(-e),
                          static_cast<uint16_t>(e),
                          0,
                          0,
                          0,
                          0};
        l.frameData.insert(l.frameData.end(), f, f + 10);
    }

    Animation off = anim(0, 0, 9, AnimOff, 0);
    Animation on = anim(1, 10, 19, AnimOn, 10);
    Animation onHigh = anim(2, 20, 29, AnimOnHigh, 20);
    Animation walkA = anim(5, 30, 39, AnimWalkB, 40);
    Animation walkB = anim(6, 40, 44, AnimWalkA, 30);
    Animation fly = anim(0, 0, 0, AnimFly, 0);
    Animation timed = anim(3, 10, 20, AnimAfter, FixtureAfterNextFrame);
    Animation after = anim(9, 50, 70, AnimAfter, 50);
    after.frameRate = 2;

    addStateChange(l, off, 1, {{0, 9, AnimOn, 10}});
    addStateChange(l, off, 2, {{0, 9, AnimOnHigh, 20}});
    addStateChange(l, on, 0, {{18, 19, AnimOff, 0}});  // only near its end
    addStateChange(l, onHigh, 0, {{20, 29, AnimOff, 0}});
    fly.speed = (100 << 16) | 32767;  // 100 + 32767/65535
    addCommands(l, walkB, 1, {5, 42, FixtureSoundId});
    addCommands(l, timed, 3, {1, 100, -50, 0, 2, -20, 40, 5, 10, FixtureSoundId});
    // Only the last of these is a state change that can be reached from
    // frames 15..20; the first lists state 1 for frames outside the clip.
    addStateChange(l, timed, 1, {{0, 5, AnimOn, 10}, {30, 40, AnimOn, 10}});
    addStateChange(l, timed, 2, {{15, 20, AnimOnHigh, 20}});
    l.animations = {off, on, onHigh, walkA, walkB, fly, timed, after};

    // Models by type: objects share the two-state animations.
    for (uint32_t type : {35u, 36u, 37u, 38u, 40u, 55u, 56u, 57u, 118u, 137u})
        l.models.push_back({type, 0, 0, 0, 0, AnimOff});
    l.models.push_back({6, 0, 0, 0, 0, AnimWalkA});  // creature
    l.models.push_back({TypeFrozen, 0, 0, 0, 0, AnimOff});
    l.models.push_back({TypeProjectile, 0, 0, 0, 0, AnimFly});
    l.models.push_back({200, 0, 0, 0, 0, AnimTimed});  // plain actor for tests
}

}  // namespace

LevelBuilder actorKit() {
    LevelBuilder kit = stoneKit();
    RoomGrid room = openGrid(0, 0, 4, 4, 0, -8);
    room.ambient = 1000;
    kit.addRoom(room);
    addAnimations(kit.level);

    SpriteTexture sprite;
    sprite.width = 256;
    sprite.height = 256;
    kit.addSpriteSequence(TypeSplash, std::vector<SpriteTexture>(5, sprite));
    kit.addSpriteSequence(TypeLaunchFlash, std::vector<SpriteTexture>(5, sprite));
    kit.addSpriteSequence(TypeImpact, std::vector<SpriteTexture>(3, sprite));

    kit.addSound(FixtureSoundId, {std::vector<uint8_t>(100, 0), std::vector<uint8_t>(200, 0)}, 32768);
    for (int id : {SoundRandomEffect, SoundLaunch, SoundTriggerFlag})
        kit.level.soundMap[id] = 0;  // the same SoundInfo
    return kit;
}

LevelData actorLevel() { return actorKit().build(); }

int32_t addItem(LevelBuilder& kit, int16_t type, int32_t x, int32_t y, int32_t z, uint16_t angle,
                int16_t room) {
    return kit.addItem(type, room, x, y, z, angle, 0, 4096);
}

int32_t randomDrawsSince(uint32_t seed, int32_t limit) {
    int32_t probe = randomNumber();
    resetRandom(seed);
    for (int32_t n = 0; n < limit; ++n)
        if (randomNumber() == probe) return n;
    return -1;
}
