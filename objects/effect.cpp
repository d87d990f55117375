/*
 * Carries an effect from placement to removal. spawnEffect takes an Item slot, sets its light from
 * the room and attaches an EffectActor, which may pick a sprite as it is built. From then on
 * update adds up time and gives the slot back when the effect is over.
 */
#include "objects/effect.h"

#include "core/frame_state.h"
#include "entity/world.h"

namespace {

constexpr float SpritesPerSecond = 10.0f;
constexpr float SingleSpriteTime = 0.1f;
constexpr int32_t DarkestLight = 8191;

}  // namespace

EffectActor::EffectActor(World* w, int32_t index, int32_t mode)
    : Actor(w, index), playsSequence(mode == EffectPlaySequence) {
    if (mode >= 0) {
        spriteFrame = mode;
    } else if (mode == EffectRandomSprite) {
        int32_t n = sequenceLength();
        spriteFrame = n > 0 ? randomNumber() % n : 0;
    }
}

int32_t EffectActor::sequenceLength() const {
    int32_t k = item().modelIndex;
    if (k >= 0) return 0;
    const auto& sequences = level().spriteSequences;
    // A negative modelIndex is the complement of a sequence index: -1 means sequence 0, -3 means
    // sequence 2.
    size_t s = static_cast<size_t>(~k);
    return s < sequences.size() ? sequences[s].length : 0;
}

void EffectActor::update() {
    animTime += frameStep;
    bool done;
    if (playsSequence) {
        // At 0.25 seconds this is sprite 2. With a length of 0, done is already set at f = 0.
        int32_t f = static_cast<int32_t>(animTime * SpritesPerSecond);
        done = f >= sequenceLength();
        if (!done) spriteFrame = f;
    } else {
        done = animTime >= SingleSpriteTime;
    }
    // Frees the slot; the World keeps this actor alive until this update returns.
    if (done) world->removeActor(itemIndex);
}

int32_t spawnEffect(World* world, int16_t type, int16_t room, int32_t x, int32_t y, int32_t z, int32_t mode) {
    int32_t index = world->spawnItem(type, room, x, y, z, 0, -1);
    if (index < 0) return -1;
    const auto& rooms = world->level.rooms;
    Item& it = world->level.items[index];
    if (room >= 0 && static_cast<size_t>(room) < rooms.size())
        it.intensity = static_cast<int16_t>(DarkestLight - rooms[room].ambient);
    // The constructor may read the Item to count its sprites, so the slot has to be filled first.
    world->setActor(index, std::make_unique<EffectActor>(world, index, mode));
    return index;
}
