// Files that once broke the level code: a kept level (.phd) must load, a raw
// fuzzer input must load or be rejected with a message, and whatever loads
// must answer floor queries in and around every room.
#include "tests/levelkit/kit_io.h"

#include <filesystem>
#include <fstream>

#include "level/floor.h"

namespace {

TEST(Regressions, EveryKeptInputLoadsOrIsRejected) {
    std::filesystem::path folder = KESTRUNE_REGRESSIONS;
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no regression inputs";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        Reader r = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
        LevelData l;
        LevelError error;
        bool level = entry.path().extension() == ".phd";  // a level that must load
        if (!loadLevel(l, r, error)) {
            EXPECT_FALSE(level) << formatLevelError(entry.path().string().c_str(), error);
            EXPECT_FALSE(error.detail.empty()) << entry.path();
            continue;
        }
        for (size_t room = 0; room < l.rooms.size(); ++room) {
            const Room& rm = l.rooms[room];
            for (int32_t x = -1024; x <= rm.xSectors * 1024 + 1024; x += 512)
                for (int32_t z = -1024; z <= rm.zSectors * 1024 + 1024; z += 512) {
                    FloorSample s;
                    sampleFloor(l, static_cast<int32_t>(room), rm.info.x + x, rm.info.z + z, s, true, NoRoom);
                    EXPECT_LE(s.actionCount, MaxTriggerWords);
                }
        }
    }
}

}  // namespace
