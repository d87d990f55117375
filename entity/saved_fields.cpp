// The entity module's part of a save: the fields of the Actor base, of a
// trigger record and of the World itself. app/world_state.cpp puts them
// together with the other modules' parts.
#include "core/save_fields.h"
#include "entity/actor.h"
#include "entity/world.h"
#include "level/loader.h"

namespace {

constexpr float LongestAnimation = 65536.0f / 30.0f;  // seconds

bool holdsRoom(const LevelData& level, int32_t room) {
    return room >= 0 && static_cast<size_t>(room) < level.rooms.size();
}

}  // namespace

void persistTriggerAction(Fields& f, TriggerAction& a) {
    f(a.action);
    f(a.param);
    f(a.timer);
    f.reference(a.next);
}

void Actor::persistFields(Fields& f) {
    f.expect(itemIndex);
    f(footing);
    f(state);
    f(input);
    f(animTime);
    f(animIndex);
    f(commandFrame);
    f(position);
    f(velocity);
    f(rotation);
    f(moveAngle);
    f(health);
    f(turnTime);
    f.reference(pendingTriggers);
    if (!f.reading()) return;
    // The animation tables are read at animIndex without a bound, and the
    // frame number is animTime in 30-Hz frames cast to an integer: no
    // animation runs longer than its 16-bit frame numbers reach.
    size_t animations = level().animations.size();
    bool known = animations == 0 ? animIndex == 0
                                 : animIndex >= 0 && static_cast<size_t>(animIndex) < animations;
    bool inAnimation = animTime >= -LongestAnimation && animTime <= LongestAnimation;  // false for NaN
    if (!known || !inAnimation) f.fail();
}

void World::persistFields(Fields& f) {
    f.expect(static_cast<uint32_t>(level.items.size()));
    f.expect(level.itemCount);
    if (f.failed()) return;
    for (size_t i = 0; i < level.items.size(); ++i) {
        Item& it = level.items[i];
        bool fromFile = i < level.itemCount;
        // The level's own Items keep their types for good; only the spare
        // slots come and go.
        if (fromFile)
            f.expect(it.type);
        else
            f(it.type);
        f(it.room);
        f(it.x);
        f(it.y);
        f(it.z);
        f(it.angle);
        f(it.intensity);
        f(it.flags);
        if (!f.reading()) continue;
        if (!fromFile) it.modelIndex = static_cast<int16_t>(modelIndexForType(level, it.type));
        if (it.type != -1 && !holdsRoom(level, it.room)) f.fail();
    }
    f(level.triggerFlags);
    f(worldTime);
    f(fadedItem);
    f(fadedOpacity);
    if (f.reading() && fadedItem != -1 &&
        (fadedItem < 0 || static_cast<size_t>(fadedItem) >= level.items.size()))
        f.fail();
}
