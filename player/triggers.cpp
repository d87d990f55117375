#include <cstdlib>

#include "entity/world.h"
#include "level/ids.h"
#include "level/key_holes.h"
#include "player/player_actor.h"

namespace {

constexpr uint16_t TriggerOnceBit = 0x100;

float itemHeading(const Item& it) { return static_cast<float>(it.angle) * PI / 2.0f / 16384.0f; }

// The trigger under the player's feet and its first target, whose flags
// decide whether it fires.
struct TriggerUnderFeet {
    FloorSample s;
    const Item* target = nullptr;  // null: no trigger to look at
    bool active = false;
};

TriggerUnderFeet triggerUnderFeet(const PlayerActor& player) {
    TriggerUnderFeet t;
    const Item& self = player.item();
    sampleFloor(player.level(), self.room, self.x, self.z, t.s, false, NoRoom);
    if (t.s.actionCount == 0) return t;
    const auto& items = player.level().items;
    size_t index = t.s.actions[0] & 0x3FF;
    if (index >= items.size()) return t;  // names no Item: the trigger does nothing
    t.active = (items[index].flags & ItemFlagActivation) != 0;
    // A once trigger whose target is on has done its work.
    if (!((t.s.triggerInfo & TriggerOnceBit) && t.active)) t.target = &items[index];
    return t;
}

// The player faces the way of the switch or key hole, within 45 degrees.
bool faces(const PlayerActor& player, const Item& target) {
    return std::abs(angleDelta(itemHeading(target), itemHeading(player.item()))) <= PI / 4.0f;
}

}  // namespace

int16_t PlayerActor::keyNeededFor(const Item& keyHole) const { return keyTakenBy(level(), keyHole.type); }

bool PlayerActor::switchWithinUse() {
    if (pendingTriggers) return false;
    TriggerUnderFeet t = triggerUnderFeet(*this);
    if (!t.target || !faces(*this, *t.target)) return false;
    if (t.s.triggerType == TriggerSwitch) return true;
    if (t.s.triggerType != TriggerKey || t.active) return false;
    int16_t key = keyNeededFor(*t.target);
    return key < 0 || carried.count(key) > 0;
}

// Reads the trigger under the player and, when its conditions hold, turns its
// action words into the player's own trigger list.
void PlayerActor::collectTriggers() {
    if (pendingTriggers) return;  // the last list has not been handed on yet
    TriggerUnderFeet t = triggerUnderFeet(*this);
    if (!t.target) return;
    const FloorSample& s = t.s;
    const Item& target = *t.target;
    const bool active = t.active;
    const float targetHeading = itemHeading(target);
    const bool facing = faces(*this, target);
    const bool action = actionRequested();
    int32_t wanted = state;
    int16_t key = -1;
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
            key = keyNeededFor(target);
            if (fire && key >= 0 && carried.count(key) == 0) {
                keyRefusedAt = world->worldTime;  // the key hole wants its key
                fire = false;
            }
            break;
        case TriggerWhileActive: fire = active; break;
        default: break;
    }
    if (!fire || !changeState(wanted)) return;
    if (key >= 0) carried.take(key);  // the key stays in the key hole

    bool placesPlayer = s.triggerType == TriggerSwitch || s.triggerType == TriggerKey;
    if (placesPlayer) {
        // Stand in front of the switch or key hole, facing it.
        float d = footing == FootingGround ? 384.0f : 128.0f;
        rotation.x = 0.0f;
        rotation.y = targetHeading;
        position = {static_cast<float>(target.x) + sinFloat(targetHeading) * d, static_cast<float>(target.y),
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
