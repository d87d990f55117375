// Objects that triggers switch: a two-state object (off in its initial state,
// on in another), with or without a time limit; a gated object that only
// plays while switched on; a launcher that also fires a projectile.
#pragma once
#include <cstdint>

#include "entity/actor.h"

class ObjectActor : public Actor {
public:
    ObjectActor(World* world, int32_t itemIndex, bool passOnAtOnce);

    bool activate(TriggerAction* record) override;
    void update() override;
    void persistFields(Fields& fields) override;
    // Doors, switches, gated objects and launchers stand in the player's way;
    // one without a model has no box of its own to do it with.
    bool isSolid() const override { return item().modelIndex > 0; }

    // The activation bits and the state agree: switched on exactly when the
    // state differs from the initial one.
    bool isSettled() const;
    bool switchedOn() const;

    bool passOnAtOnce;
    float triggerTimer = 0.0f;  // >0 counts down, <0 counts up, 0 none
    int32_t initialState;

protected:
    void toggleActivation();
};

class GatedObjectActor : public ObjectActor {
public:
    using ObjectActor::ObjectActor;
    void update() override;
};

class LauncherActor : public ObjectActor {
public:
    using ObjectActor::ObjectActor;
    bool activate(TriggerAction* record) override;
};
