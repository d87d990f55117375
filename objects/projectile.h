// A projectile fired by a launcher: flies straight along its heading at its
// animation's speed until it hits a floor, a ceiling, the end of its room or
// the player, whom it hurts.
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

private:
    // The player whose body the dart's box met on its way from `from` to
    // where it is now, or null.
    Actor* playerMet(vec3 from);
    // Leaves the impact effect just short of where the dart is and frees its slot.
    void end();
};
