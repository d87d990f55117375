/*
 * Moves triggered objects between their initial state and a switched-on one. activate flips the
 * Item's activation bits and sets the timer; update flips them back when a timer runs out, and
 * asks for a state change until state and bits agree.
 */
#include "objects/object_actor.h"

#include "core/frame_state.h"
#include "entity/world.h"
#include "level/ids.h"

ObjectActor::ObjectActor(World* w, int32_t index, bool passOn)
    : Actor(w, index), passOnAtOnce(passOn), initialState(state) {}

bool ObjectActor::switchedOn() const { return (item().flags & ItemFlagActivation) != 0; }

bool ObjectActor::isSettled() const { return switchedOn() == (state != initialState); }

void ObjectActor::toggleActivation() { item().flags ^= ItemFlagActivation; }

bool ObjectActor::activate(TriggerAction* record) {
    if (triggerTimer != 0.0f) return false;  // a timed activation is still running
    if (!isSettled()) return false;          // still moving to the last wanted state
    if (pendingTriggers) return false;       // a previous list is still held
    pendingTriggers = record;
    triggerTimer = record->timer;
    toggleActivation();
    if (passOnAtOnce) processTriggers();
    return true;
}

void ObjectActor::update() {
    float dt = frameStep;
    if (triggerTimer > 0.0f) {
        triggerTimer -= dt;
        if (triggerTimer <= 0.0f) {
            // Exactly 0 means no timer: activate tests for it, and an overshoot below 0 would
            // start the count-up block.
            triggerTimer = 0.0f;
            toggleActivation();
        }
    }
    if (triggerTimer < 0.0f) {
        triggerTimer += dt;
        if (triggerTimer >= 0.0f) {
            triggerTimer = 0.0f;
            toggleActivation();
        }
    }
    if (!isSettled()) {
        int32_t wanted;
        // Unsettled away from the initial state means switched off, so go back; otherwise switch
        // on, to 2 or, from 0, to 1.
        if (state != initialState)
            wanted = initialState;
        else
            wanted = item().type == TypeThreeStateObject ? 2 : (initialState ^ 1);
        changeState(wanted);  // refused: asked again next step
    }
    animate();
    syncItem();
}

void GatedObjectActor::update() {
    // While off, the animation holds where it stopped.
    if (!switchedOn()) return;
    animate();
    syncItem();
}
