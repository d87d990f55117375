#include "tools/levelkit/level_program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/reader.h"
#include "level/loader.h"
#include "tools/levelkit/writer.h"

int main(int argc, char** argv) {
    std::string program = argc > 0 ? argv[0] : "level program";
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: %s [OUT.PHD]   (writes the level, LEVEL2_DEMO.PHD by default)\n",
                     program.c_str());
        return 2;
    }
    std::string path = argc == 2 ? argv[1] : "LEVEL2_DEMO.PHD";
    LevelData level = makeLevel();
    // The file as the game will read it, read back before it is written, so a
    // level the game would refuse leaves no file behind.
    std::vector<uint8_t> bytes = writeLevel(level);
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelData loaded;
    LevelError error;
    if (!loadLevel(loaded, reader, error)) {
        std::fprintf(stderr, "%s: the game would refuse the level: %s\n", program.c_str(),
                     formatLevelError(path.c_str(), error).c_str());
        return 1;
    }
    if (!saveLevel(level, path)) {
        std::fprintf(stderr, "%s: cannot write %s\n", program.c_str(), path.c_str());
        return 1;
    }
    return 0;
}
