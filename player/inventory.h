// What the player carries: how many of each type of pick-up it has taken,
// less the keys it has used up. A fixed table, so a step never allocates.
#pragma once
#include <array>
#include <cstdint>

class Inventory {
public:
    // Room for every type of pick-up the engine knows (level/ids.h).
    static constexpr int32_t Kinds = 24;

    struct Entry {
        int16_t type = -1;  // -1: an empty row
        int32_t count = 0;
    };

    void add(int16_t type);
    int32_t count(int16_t type) const;
    // Takes one of the type away; false when there is none to take.
    bool take(int16_t type);

    std::array<Entry, Kinds> entries;
};
