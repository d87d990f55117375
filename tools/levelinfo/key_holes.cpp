/*
 * Pairs each key hole of a level with the items that fit it, then puts the result into words or
 * JSON. Both writers call keyHoles afresh and add the level's goal item, so they need only the
 * loaded level and agree on what they list.
 */
#include "tools/levelinfo/key_holes.h"

#include "level/ids.h"
#include "level/key_holes.h"

namespace {

// The separator goes before each entry but the first, so an empty list gives an empty string.
std::string list(const std::vector<uint32_t>& items, const char* separator) {
    std::string out;
    for (uint32_t i : items) out += (out.empty() ? "" : separator) + std::to_string(i);
    return out;
}

}  // namespace

std::vector<KeyHoleKeys> keyHoles(const LevelData& level) {
    std::vector<KeyHoleKeys> out;
    for (uint32_t i = 0; i < level.itemCount; ++i) {
        const Item& it = level.items[i];
        if (keyForKeyHole(it.type) < 0) continue;
        KeyHoleKeys k{i, it.type, keyTakenBy(level, it.type), {}};
        // The keyType test keeps a hole without a key from collecting empty item slots, whose type
        // is -1 as well.
        for (uint32_t j = 0; j < level.itemCount && k.keyType >= 0; ++j)
            if (level.items[j].type == k.keyType) k.keys.push_back(j);
        out.push_back(k);
    }
    return out;
}

std::string keyHolesAndGoalText(const LevelData& level) {
    std::string out;
    std::vector<KeyHoleKeys> holes = keyHoles(level);
    if (!holes.empty()) out += "  key holes: " + std::to_string(holes.size()) + "\n";
    for (const KeyHoleKeys& k : holes) {
        out += "    item " + std::to_string(k.index) + ": type " + std::to_string(k.type);
        // keyType is negative here, so the type to print is asked for again from keyForKeyHole.
        if (k.keyType < 0)
            out += " takes a key of type " + std::to_string(keyForKeyHole(k.type)) +
                   ", which no item of the level is: it opens with action alone\n";
        else
            out += " takes a key of type " + std::to_string(k.keyType) + " (item" +
                   (k.keys.size() == 1 ? " " : "s ") + list(k.keys, ", ") + ")\n";
    }
    if (level.goalItem >= 0)
        out += "  goal: item " + std::to_string(level.goalItem) + " (type " +
               std::to_string(level.items[static_cast<size_t>(level.goalItem)].type) +
               "): collecting it ends the level\n";
    return out;
}

// Returns bare members without outer braces, for the caller to place inside an object.
std::string keyHolesAndGoalJson(const LevelData& level) {
    std::string out = "\"keyHoles\": [";
    bool first = true;
    for (const KeyHoleKeys& k : keyHoles(level)) {
        out += std::string(first ? "" : ", ") + "{\"index\": " + std::to_string(k.index) +
               ", \"type\": " + std::to_string(k.type) + ", \"keyType\": " + std::to_string(k.keyType) +
               ", \"keys\": [" + list(k.keys, ", ") + "]}";
        first = false;
    }
    return out + "], \"goal\": " + std::to_string(level.goalItem);
}
