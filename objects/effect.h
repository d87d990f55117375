// Short-lived sprite effects placed at run time: they show a sprite sequence
// once, or one sprite for a tenth of a second, and then free their Item.
#pragma once
#include <cstdint>

#include "entity/actor.h"

enum EffectMode : int32_t {
    EffectPlaySequence = -1,  // every sprite of the sequence once, 10 per second
    EffectRandomSprite = -2,  // one random sprite of the sequence
    // 0 or more: that sprite
};

class EffectActor : public Actor {
public:
    EffectActor(World* world, int32_t itemIndex, int32_t mode);
    void update() override;
    void persistFields(Fields& fields) override;
    int32_t shownSprite() const override { return spriteFrame; }

    int32_t spriteFrame = 0;  // index within the Item's sprite sequence, read by the renderer
    bool playsSequence = false;

    // Sprites in the Item's sequence; 0 when its type names none.
    int32_t sequenceLength() const;
};

// Places an effect of the given type and mode; the new Item index, or -1 when
// no slot is free.
int32_t spawnEffect(World* world, int16_t type, int16_t room, int32_t x, int32_t y, int32_t z, int32_t mode);
