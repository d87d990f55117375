#include <cstdlib>

#include "entity/world.h"
#include "level/ids.h"
#include "player/player_actor.h"

namespace {

constexpr uint16_t TriggerOnceBit = 0x100;

float itemHeading(const Item& it) {
    return static_cast<float>(it.angle) * PI / 2.0f / 16384.0f;
}

}  // namespace

// Reads the trigger under the player and, when its conditions hold, turns its
// action words into the player's own trigger list.
void PlayerActor::collectTriggers() {
    if (pendingTriggers) return;  // the last list has not been handed on yet
    const Item& self = item();
    FloorSample s;
    sampleFloor(level(), self.room, self.x, self.z, s, false, NoRoom);
    if (s.actionCount == 0) return;

    auto& items = level().items;
    size_t targetIndex = s.actions[0] & 0x3FF;
    if (targetIndex >= items.size()) return;  // names no Item: the trigger does nothing
    const Item& target = items[targetIndex];
    bool active = (target.flags & ItemFlagActivation) != 0;
    if ((s.triggerInfo & TriggerOnceBit) && active) return;

    float targetHeading = itemHeading(target);
    bool facing = std::abs(angleDelta(targetHeading, itemHeading(self))) <= PI / 4.0f;
    bool action = (input & InputAction) != 0;
    int32_t wanted = state;
    bool fire = false;
    switch (s.triggerType) {
        case TriggerPlain: fire = !active; break;
        case TriggerStanding: fire = footing == FootingGround && !active; break;
        case TriggerSwitch:
            wanted = active && footing == FootingGround ? StateSwitchBack : StateSwitch;
            fire = action && state != wanted && facing;
            break;
        case TriggerKey:
            wanted = StateUseKey;
            fire = !active && action && state != StateUseKey && facing;
            break;
        case TriggerWhileActive: fire = active; break;
        default: break;
    }
    if (!fire || !changeState(wanted)) return;

    bool placesPlayer = s.triggerType == TriggerSwitch || s.triggerType == TriggerKey;
    if (placesPlayer) {
        // Stand in front of the switch or key hole, facing it.
        float d = footing == FootingGround ? 384.0f : 128.0f;
        rotation.x = 0.0f;
        rotation.y = targetHeading;
        position = {static_cast<float>(target.x) + sinFloat(targetHeading) * d,
                    static_cast<float>(target.y),
                    static_cast<float>(target.z) + cosFloat(targetHeading) * d};
        velocity = {};
        syncItem();
    }

    // The key hole itself is the first word of a key trigger, not an action.
    int32_t word = s.triggerType == TriggerKey ? 1 : 0;
    int32_t count = 0;
    while (word < s.actionCount && count < PlayerTriggerRecords) {
        uint16_t w = s.actions[word++];
        TriggerAction& r = triggerRecords[count];
        r.action = static_cast<uint16_t>((w >> 10) & 0x1F);
        r.param = w & 0x3FF;
        if (r.action == ActionCamera) {
            // A camera action carries its own timer in the word after it.
            uint16_t extra = word < s.actionCount ? s.actions[word++] : 0;
            r.timer = static_cast<float>(extra & 0xFF);
        } else {
            r.timer = static_cast<float>(s.triggerInfo & 0xFF);
        }
        r.next = nullptr;
        if (count > 0) triggerRecords[count - 1].next = &r;
        ++count;
    }
    triggerHead.next = count > 0 ? &triggerRecords[0] : nullptr;
    pendingTriggers = &triggerHead;
    // A key's list waits for the end of the key animation.
    if (s.triggerType != TriggerKey) processTriggers();
}
