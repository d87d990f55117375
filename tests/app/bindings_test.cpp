// The player's bindings: the table's defaults read every key as the
// virtual-key table does; a key bound elsewhere moves the flag with it.
#include "app/bindings.h"

#include <gtest/gtest.h>

#include "app/input.h"
#include "app/key_names.h"

namespace {

class Bindings : public ::testing::Test {
protected:
    void TearDown() override { resetBindings(); }
};

int32_t row(const char* name) { return controlForName(name); }

TEST_F(Bindings, TheDefaultsReadEveryKeyAsTheKeyTableDoes) {
    for (uint32_t key = 0; key <= 0x1FF; ++key)
        EXPECT_EQ(keyCodeForKey(key), keyCodeForVirtualKey(key)) << key;
    EXPECT_EQ(commandForKey(0x1B), CommandMenu);
    EXPECT_EQ(commandForKey(0x7B), CommandScreenshot);
    EXPECT_EQ(commandForKey(0x74), CommandQuickSave);
    EXPECT_EQ(commandForKey(0x78), CommandQuickLoad);
    EXPECT_EQ(commandForKey(0x71), CommandRestart);
    EXPECT_EQ(commandForKey('W'), CommandNone);
}

TEST_F(Bindings, ABoundKeyTakesTheRowsFlagAndTheOldKeyLetsGo) {
    ASSERT_TRUE(bindKey(row("forward"), 0x26));  // Up
    EXPECT_EQ(keyCodeForKey(0x26), KeyW);
    EXPECT_EQ(keyCodeForKey('W'), KeyNone) << "W no longer runs forward";
    EXPECT_EQ(keyCodeForKey('Q'), KeyQ);

    // A key taken from one row to another: jump on S leaves back without a key.
    ASSERT_TRUE(bindKey(row("jump"), 'S'));
    EXPECT_EQ(keyCodeForKey('S'), KeySpace);
    EXPECT_TRUE(currentBindings()[static_cast<size_t>(row("back"))].keys.empty());
    EXPECT_EQ(keyCodeForKey(0x20), KeyNone);

    // A command row on a letter: the letter runs it and sets no flag of a row.
    ASSERT_TRUE(bindKey(row("quick_save"), 'E'));
    EXPECT_EQ(commandForKey('E'), CommandQuickSave);
    EXPECT_EQ(keyCodeForKey('E'), KeyNone);
    EXPECT_EQ(commandForKey(0x74), CommandNone);

    EXPECT_FALSE(bindKey(row("turn_around"), 'T')) << "forward and back together is no key of its own";
    EXPECT_FALSE(bindKey(-1, 'T'));
}

TEST_F(Bindings, PadControlsPressTheirRowsJoystickButtons) {
    GamepadState pad;
    pad.buttons[GamepadA] = true;
    pad.rightTrigger = 0.9f;
    EXPECT_EQ(joyButtonsOfPad(pad), (1u << 2) | (1u << 0));  // jump, action
    ASSERT_TRUE(bindPadControl(row("jump"), GamepadRightTrigger));
    EXPECT_EQ(joyButtonsOfPad(pad), 1u << 2) << "the trigger jumps now, and A does nothing";
    EXPECT_TRUE(padControlBound(row("menu"), GamepadStart));
    EXPECT_FALSE(bindPadControl(row("quick_save"), GamepadY));
}

TEST(KeyNames, ReadBackAsTheyAreWritten) {
    for (uint32_t key = 0; key <= 0xFF; ++key) {
        std::string name = keyName(key);
        if (!name.empty()) {
            EXPECT_EQ(keyForName(name), key) << name;
        }
    }
    EXPECT_EQ(keyForName("page_down"), 0x22u);
    EXPECT_EQ(keyForName("f12"), 0x7Bu);
    EXPECT_EQ(keyForName("F13"), 0u);
    EXPECT_EQ(keyLabel(0x22), "Page Down");
    for (int32_t c = 0; c < GamepadControlCount; ++c)
        EXPECT_EQ(padControlForName(padControlName(static_cast<GamepadControl>(c))), c);
    EXPECT_EQ(padControlLabel(GamepadLeftShoulder), "left shoulder");
    EXPECT_EQ(padControlForName("Paddle"), -1);
}

}  // namespace
