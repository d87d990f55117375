// The world objects' part of a save: a switch's timer and initial state, a
// dart's flight, an effect's sprite.
#include "core/save_fields.h"
#include "objects/effect.h"
#include "objects/object_actor.h"
#include "objects/projectile.h"

void ObjectActor::persistFields(Fields& f) {
    Actor::persistFields(f);
    f(passOnAtOnce);
    f(triggerTimer);
    f(initialState);
}

void ProjectileActor::persistFields(Fields& f) {
    Actor::persistFields(f);
    f(flightDirection);
    f(notYetInside);
}

void EffectActor::persistFields(Fields& f) {
    Actor::persistFields(f);
    f(spriteFrame);
    f(playsSequence);
}
