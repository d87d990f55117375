#include "app/level_tally.h"

#include <array>

#include "entity/actor.h"
#include "level/floor.h"
#include "level/ids.h"

namespace {

bool isTreasure(int16_t type) { return isPickupType(type) && type != TypeHealth && keyHoleForKey(type) < 0; }

// The flags the triggers of a level set, each once.
std::array<bool, 16> flagsSet(const LevelData& level) {
    std::array<bool, 16> set{};
    forEachTrigger(level, [&](int32_t, int32_t, int32_t, const FloorSample& s) {
        // A key trigger's first word is its key hole; a camera action has a word of its own after it.
        for (int32_t k = s.triggerType == TriggerKey ? 1 : 0; k < s.actionCount; ++k) {
            uint16_t code = (s.actions[k] >> 10) & 0x1F, param = s.actions[k] & 0x3FF;
            if (code == ActionCamera) ++k;
            if (code == ActionFlag && param < set.size()) set[param] = true;
        }
    });
    return set;
}

}  // namespace

LevelTally tallyLevel(const LevelData& level) {
    LevelTally t;
    for (size_t i = 0; i < level.itemCount; ++i) {
        const Item& it = level.items[i];
        if (!isTreasure(it.type)) continue;
        ++t.treasures;
        if (it.flags & ItemFlagHidden) ++t.treasuresFound;
    }
    std::array<bool, 16> secrets = flagsSet(level);
    for (size_t f = 0; f < secrets.size(); ++f) {
        if (!secrets[f]) continue;
        ++t.secrets;
        if (level.triggerFlags[f]) ++t.secretsFound;
    }
    return t;
}
