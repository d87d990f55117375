// The kit's calls that name a room or a sector check it: a bad one stops the
// author's program with one line naming the call, where it used to write
// past the end of the kit's own tables.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tools/levelkit/builder.h"

namespace {

// Two rooms of 4 by 3 sectors, the first above the second's row.
LevelBuilder twoRooms() {
    LevelBuilder kit;
    kit.addRoom(boxGrid(0, 0, 4, 3, 0, -8));
    kit.addRoom(boxGrid(3 * 1024, 0, 4, 3, 0, -8));
    return kit;
}

TEST(KitCalls, ABadRoomOrSectorStopsTheProgramNamingTheCall) {
    const TriggerSpec trigger{TriggerPlain, 0, false, {{ActionFlag, 1}}};
    const std::string noRoom = "there is no room 7; the rooms are 0 to 1";
    struct Case {
        std::function<void(LevelBuilder&)> call;
        std::string line;
    } cases[] = {
        {[](LevelBuilder& k) { k.connect(0, 7); }, "connect(0, 7): " + noRoom},
        {[](LevelBuilder& k) { k.connect(-1, 1); },
         "connect(-1, 1): there is no room -1; the rooms are 0 to 1"},
        {[](LevelBuilder& k) { k.connect(7, 0, 0, 2048); }, "connect(7, 0, 0, 2048): " + noRoom},
        {[&](LevelBuilder& k) { k.setTrigger(7, 1, 1, trigger); }, "setTrigger(7, 1, 1): " + noRoom},
        {[&](LevelBuilder& k) { k.setTrigger(1, 4, 1, trigger); },
         "setTrigger(1, 4, 1): room 1 has sectors 0 to 3 in x and 0 to 2 in z"},
        {[&](LevelBuilder& k) { k.setTrigger(0, 1, -1, trigger); },
         "setTrigger(0, 1, -1): room 0 has sectors 0 to 3 in x and 0 to 2 in z"},
        {[](LevelBuilder& k) { k.addLight(7, 0, 0, 0, 4000, 2048); }, "addLight(7, 0, 0, 0): " + noRoom},
        {[](LevelBuilder& k) { k.addRoomSprite(7, 0, 0, 0, 0); }, "addRoomSprite(7, 0, 0, 0): " + noRoom},
        {[](LevelBuilder& k) { k.placeStatic(7, 0, 0, 0, 0, 20); }, "placeStatic(7, 0, 0, 0): " + noRoom},
        {[](LevelBuilder& k) { k.grid(2); }, "grid(2): there is no room 2; the rooms are 0 to 1"},
        {[](LevelBuilder&) { LevelBuilder().connect(0, 0); },
         "connect(0, 0): there is no room 0; no room has been added"},
        {[](LevelBuilder& k) {
             RoomGrid g = boxGrid(0, 0, 4, 4, 0, -8);
             g.zSectors = 5;
             k.addRoom(g);
         },
         "addRoom: the grid holds 16 sectors, but 4 by 5 needs 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The line is matched as it stands: the pattern's own characters escaped.
        std::string pattern = "^levelkit: ";
        for (char ch : c.line) pattern += std::string(std::strchr("()[]{}.*+?^$|\\", ch) ? "\\" : "") + ch;
        EXPECT_EXIT(
            {
                LevelBuilder kit = twoRooms();
                c.call(kit);
            },
            ::testing::ExitedWithCode(1), pattern + "\n$");
    }
}

TEST(KitCalls, RoomsPastTheByteOfASectorCannotLieAboveOrBelow) {
    LevelBuilder kit;
    for (int32_t r = 0; r < 256; ++r) kit.addRoom(boxGrid(r * 8 * 1024, 0, 4, 4, 0, -8));
    kit.addRoom(boxGrid(0, 0, 4, 4, 8, 0));  // room 256, under room 0
    EXPECT_EXIT(kit.connect(0, 256), ::testing::ExitedWithCode(1),
                "^levelkit: connect\\(0, 256\\): only rooms 0 to 254 can lie above or below another\n$");
}

}  // namespace
