/*
 * Keeps one row per carried type; a row whose count reaches zero is emptied for reuse.
 */
#include "player/inventory.h"

void Inventory::add(int16_t type) {
    Entry* free = nullptr;
    for (Entry& e : entries) {
        if (e.type == type) {
            ++e.count;
            return;
        }
        // Only remembered for now: the type may still have a row further on.
        if (e.type == -1 && !free) free = &e;
    }
    if (free) *free = {type, 1};  // a full table keeps what it holds
}

int32_t Inventory::count(int16_t type) const {
    for (const Entry& e : entries)
        if (e.type == type) return e.count;
    return 0;
}

bool Inventory::take(int16_t type) {
    for (Entry& e : entries) {
        if (e.type != type || e.count == 0) continue;
        if (--e.count == 0) e = {};
        return true;
    }
    return false;
}
