// A projectile fired by a launcher: flies straight along its heading at its
// animation's speed until it hits a floor, a ceiling or the end of its room.
#pragma once
#include <cstdint>

#include "entity/actor.h"

class ProjectileActor : public Actor {
public:
    ProjectileActor(World* world, int32_t itemIndex);
    void update() override;
    void persistFields(Fields& fields) override;

    vec3 flightDirection;      // unit horizontal direction of the heading
    bool notYetInside = true;  // placed in solid space: fly on until first inside
};
