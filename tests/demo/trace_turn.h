// The fields of one kestrune-run trace line that the demo's checks read.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

// parseTraceTurn picks values out of one line of text by searching for quoted keys, without
// building a JSON tree, and returns them as a TraceTurn. It first finds "player", "camera" and
// "items" and starts later searches from those positions, because a key such as "room" is read
// from more than one of them. traceNumber reads the single numbers, while the position and the
// lists are walked by hand. If one of the three sections is missing, the result keeps its
// defaults, so room stays -1.
struct TraceTurn {
    int32_t room = -1, state = -1, anim = -1, footing = -1;
    float x = 0, y = 0, z = 0;
    int32_t fixedCamera = -1, lookAtItem = -1, flag1 = 0, cameraRoom = -1;
    int32_t health = 0;
    float worldTime = 0, goalReachedAt = -1;
    std::map<int32_t, int32_t> carriedCounts;  // pick-up type -> how many the player carries
    std::map<int32_t, int32_t> itemFlags;      // index -> flags
    std::map<int32_t, int32_t> itemTypes;      // index -> type

    // An index that was not in the line gives 0, the same answer as an item whose flags are 0.
    int32_t flags(int32_t index) const {
        auto it = itemFlags.find(index);
        return it == itemFlags.end() ? 0 : it->second;
    }
    int32_t carried(int32_t type) const {
        auto it = carriedCounts.find(type);
        return it == carriedCounts.end() ? 0 : it->second;
    }
    bool hasType(int32_t type) const {
        for (const auto& [index, t] : itemTypes)
            if (t == type) return true;
        return false;
    }
};

// The number after "key": at or after from; -1 when the key is missing.
inline double traceNumber(const std::string& line, const std::string& key, size_t from = 0,
                          size_t* end = nullptr) {
    size_t at = line.find("\"" + key + "\":", from);
    if (at == std::string::npos) return -1;
    // Skips the key, its two quotes and the colon: 4 + 3 = 7 characters for "room".
    at += key.size() + 3;
    // For a list, the number read is its first element.
    if (line[at] == '[') ++at;
    if (end) *end = at;
    return std::atof(line.c_str() + at);
}

inline TraceTurn parseTraceTurn(const std::string& line) {
    TraceTurn t;
    size_t player = line.find("\"player\":");
    size_t camera = line.find("\"camera\":");
    size_t items = line.find("\"items\":");
    if (player == std::string::npos || camera == std::string::npos || items == std::string::npos) return t;
    t.room = static_cast<int32_t>(traceNumber(line, "room", player));
    t.state = static_cast<int32_t>(traceNumber(line, "state", player));
    t.anim = static_cast<int32_t>(traceNumber(line, "anim", player));
    t.footing = static_cast<int32_t>(traceNumber(line, "footing", player));
    size_t pos = line.find("\"pos\":[", player);
    // The 7 is the length of "pos":[ with its quotes, so x starts there; y and z follow the next
    // two commas.
    t.x = static_cast<float>(std::atof(line.c_str() + pos + 7));
    size_t comma = line.find(',', pos);
    t.y = static_cast<float>(std::atof(line.c_str() + comma + 1));
    t.z = static_cast<float>(std::atof(line.c_str() + line.find(',', comma + 1) + 1));
    t.health = static_cast<int32_t>(traceNumber(line, "health", player));
    t.worldTime = static_cast<float>(traceNumber(line, "worldTime"));
    t.goalReachedAt = static_cast<float>(traceNumber(line, "goalReachedAt", player));
    size_t carried = line.find("\"carried\":[", player);
    if (carried != std::string::npos) {
        // [[type,count],...]: pairs until the list's closing bracket.
        for (size_t at = carried + 11; line[at] == '[';) {
            // With [[3,2],[5,1]], at stands on an inner bracket: this pass stores 3 -> 2, then
            // steps over "]," to the next pair. An empty list ends the loop at once, and a
            // repeated type keeps its last count.
            int32_t type = std::atoi(line.c_str() + at + 1);
            int32_t n = std::atoi(line.c_str() + line.find(',', at) + 1);
            t.carriedCounts[type] = n;
            at = line.find(']', at) + 1;
            if (line[at] == ',') ++at;
        }
    }
    t.cameraRoom = static_cast<int32_t>(traceNumber(line, "room", camera));
    t.fixedCamera = static_cast<int32_t>(traceNumber(line, "fixedCamera", camera));
    t.lookAtItem = static_cast<int32_t>(traceNumber(line, "lookAtItem", camera));
    size_t flagsAt = line.find("\"triggerFlags\":[");
    if (flagsAt != std::string::npos) {
        // The number after the first comma is element 1 of the list: [4,7,0] gives 7.
        size_t second = line.find(',', flagsAt) + 1;
        t.flag1 = std::atoi(line.c_str() + second);
    }
    // An item is recognised by "index" being the first key of its object; searching from at + 1
    // moves past the current match.
    for (size_t at = line.find("{\"index\":", items); at != std::string::npos;
         at = line.find("{\"index\":", at + 1)) {
        auto index = static_cast<int32_t>(traceNumber(line, "index", at));
        t.itemTypes[index] = static_cast<int32_t>(traceNumber(line, "type", at));
        t.itemFlags[index] = static_cast<int32_t>(traceNumber(line, "flags", at));
    }
    return t;
}
