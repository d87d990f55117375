/*
 * Checks how a sector's floor functions become 16-bit words and how the game reads them again. The
 * tests go from one encoded list, to several lists in the shared table, to a trigger that passes
 * through a built, reloaded level into sampleFloor.
 */
#include "tests/levelkit/kit_io.h"

#include "level/floor.h"
#include "level/ids.h"

namespace {

FloorList handover(uint16_t room) {
    FloorList l;
    l.handover = room;
    return l;
}
FloorList floorSlope(Slope s) {
    FloorList l;
    l.floorSlope = s;
    return l;
}

TEST(FloorData, ListsEncodeWithTheEndBitOnTheLastFunction) {
    EXPECT_TRUE(encodeFloorList({}).empty());
    EXPECT_EQ(encodeFloorList(handover(3)), (std::vector<uint16_t>{0x8001, 3}));
    // The x slope is in the low byte and the z slope in the high one, each in two's complement: -2
    // is FE and 1 is 01.
    EXPECT_EQ(encodeFloorList(floorSlope({-2, 1})), (std::vector<uint16_t>{0x8002, 0x01FE}));
    FloorList ceiling;
    ceiling.ceilingSlope = Slope{0, -1};
    EXPECT_EQ(encodeFloorList(ceiling), (std::vector<uint16_t>{0x8003, 0xFF00}));
    FloorList both = handover(7);
    both.floorSlope = Slope{2, 0};
    EXPECT_EQ(encodeFloorList(both), (std::vector<uint16_t>{0x0001, 7, 0x8002, 0x0002}));

    // The camera action's extra word carries the timer and, last, the end bit.
    FloorList trigger;
    trigger.trigger = TriggerSpec{2, 5, true, {{ActionItem, 5}, {ActionCamera, 2, 3}}};
    // 0x8204 is type 2, function 4 and the end bit; 0x0105 is the one-shot bit with timer 5. The
    // action words end separately, with their own end bit.
    EXPECT_EQ(encodeFloorList(trigger), (std::vector<uint16_t>{0x8204, 0x0105, 0x0005, 0x0402, 0x8003}));
    FloorList slopeAndFlag = floorSlope({1, 0});
    slopeAndFlag.trigger = TriggerSpec{0, 0, false, {{ActionFlag, 3}}};
    EXPECT_EQ(encodeFloorList(slopeAndFlag), (std::vector<uint16_t>{0x0002, 0x0001, 0x8004, 0x0000, 0xA803}));
}

TEST(FloorData, WordZeroIsNeverASectorsList) {
    std::vector<uint16_t> fd;
    EXPECT_EQ(appendFloorList(fd, {}), 0);
    EXPECT_TRUE(fd.empty());
    // Index 0 means no list, so the first append puts in a filler word and starts at 1. That list
    // takes two words, so the next starts at 3.
    EXPECT_EQ(appendFloorList(fd, handover(1)), 1);
    EXPECT_EQ(appendFloorList(fd, handover(2)), 3);
    EXPECT_EQ(fd, (std::vector<uint16_t>{0, 0x8001, 1, 0x8001, 2}));
}

TEST(FloorData, TriggerReadsBackThroughTheFloorQuery) {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    int32_t room = kit.addRoom(boxGrid(0, 0, 3, 3, 0, -8));
    kit.addCamera(1500, -512, 1500, room);
    kit.addItem(TypePlayer, room, 1500, 0, 1500);
    kit.grid(room).at(1, 1).floorSlope = Slope{2, 0};
    kit.setTrigger(room, 1, 1, {2, 5, true, {{ActionItem, 0}, {ActionCamera, 0, 3}}});
    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    FloorSample s;
    sampleFloor(l, room, 1024, 1500, s, false, NoRoom);
    // Two steps of 256 at the sector's edge, x 1024.
    EXPECT_EQ(s.floor, 512);  // the slope and the trigger share the list
    EXPECT_EQ(s.slopeX, 2);
    EXPECT_EQ(s.triggerType, 2);
    EXPECT_EQ(s.triggerInfo & 0xFF, 5);
    EXPECT_TRUE(s.triggerInfo & 0x100);
    // This counts words, not actions: the camera takes two.
    ASSERT_EQ(s.actionCount, 3);
    EXPECT_EQ(s.actions[0], ActionItem << 10);
    EXPECT_EQ(s.actions[1] >> 10, ActionCamera);
    EXPECT_EQ(s.actions[2], 0x8003);
}

}  // namespace
