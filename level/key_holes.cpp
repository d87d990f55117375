#include "level/key_holes.h"

#include "level/ids.h"

int16_t keyTakenBy(const LevelData& level, int16_t keyHoleType) {
    int16_t key = keyForKeyHole(keyHoleType);
    if (key < 0) return -1;
    // The file's Items, collected or not: a key once in the level stays needed.
    for (size_t i = 0; i < level.itemCount; ++i)
        if (level.items[i].type == key) return key;
    return -1;
}
