// The player's part of a save: its trigger list and the Item it picks up.
#include "core/save_fields.h"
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

}  // namespace

void PlayerActor::persistFields(Fields& f) {
    Actor::persistFields(f);
    persistTriggerAction(f, triggerHead);
    for (TriggerAction& r : triggerRecords) persistTriggerAction(f, r);
    f(interactionItem);
    if (f.reading() && !chainedInOrder(*this)) f.fail();
}
