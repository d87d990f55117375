// One room of 4 x 4 open sectors inside its walls and the spare item slots:
// the least level the programs start on, for tests that start them.
#pragma once
#include <string>

#include "tests/kit_fixture.h"

inline bool writeSmallLevel(const std::string& path) {
    LevelBuilder kit = stoneKit();
    kit.addRoom(boxGrid(0, 0, 6, 6, 0, -8));
    return saveLevel(kit.build(), path);
}
