// The player's part of a save: its trigger list and the Item it picks up;
// what it carries, its breath, the time since it died, a press of action that
// waits, and when it wanted a key or reached the goal.
#include "core/save_fields.h"
#include "level/ids.h"
#include "player/player_actor.h"

namespace {

// collectTriggers chains the records in order from the head; any other
// chain (a loop above all) is not one play makes.
bool chainedInOrder(const PlayerActor& p) {
    if (p.triggerHead.next && p.triggerHead.next != &p.triggerRecords[0]) return false;
    for (int32_t i = 0; i < PlayerTriggerRecords; ++i) {
        const TriggerAction* next = p.triggerRecords[i].next;
        if (next && (i + 1 == PlayerTriggerRecords || next != &p.triggerRecords[i + 1])) return false;
    }
    return true;
}

// Each row is empty or holds some of one pick-up type; no type twice.
bool carriesWhatPlayGives(const Inventory& carried) {
    for (size_t i = 0; i < carried.entries.size(); ++i) {
        const Inventory::Entry& e = carried.entries[i];
        if (e.type == -1 ? e.count != 0 : !isPickupType(e.type) || e.count <= 0) return false;
        for (size_t j = 0; j < i; ++j)
            if (e.type != -1 && carried.entries[j].type == e.type) return false;
    }
    return true;
}

}  // namespace

void PlayerActor::persistFields(Fields& f) {
    Actor::persistFields(f);
    persistTriggerAction(f, triggerHead);
    for (TriggerAction& r : triggerRecords) persistTriggerAction(f, r);
    f(interactionItem);
    for (Inventory::Entry& e : carried.entries) {
        f(e.type);
        f(e.count);
    }
    f(air);
    f(drowningTime);
    f(timeDead);
    f(actionPressAge);
    f(keyRefusedAt);
    f(goalReachedAt);
    if (f.reading() && (!chainedInOrder(*this) || !carriesWhatPlayGives(carried))) f.fail();
}
