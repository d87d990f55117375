// The pause menu driven as a player would: by keys and the mouse through
// window messages and by a virtual pad, on a running game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/bindings.h"
#include "app/game.h"
#include "app/game_save.h"
#include "app/menu.h"
#include "app/menu_view.h"
#include "app/pad_menu.h"
#include "app/replay.h"
#include "app/settings.h"
#include "app/user_folders.h"
#include "app/window_messages.h"
#include "core/frame_state.h"
#include "entity/world.h"
#include "sound/fill_buffer.h"
#include "tests/app/recording_platform.h"
#include "tests/small_level.h"
#include "tests/test_clock.h"
#include "tests/user_home.h"

namespace {

// Drives the menu through the message handler and, for the pad, through button readings, then
// checks what the player would see and what the game does. The fixture starts a game on a small
// level, with the test clock standing still until a test moves it. Input goes in, menuView() gives
// the page as it now stands, and the world's time, the settings, the recorded platform calls and
// the reported lines show the effects. Input, menu, bindings and settings are global, so they are
// reset before the game starts and most of them again after it stops.
constexpr uint32_t Esc = 0x1B, Enter = 0x0D, Up = 0x26, Down = 0x28, Left = 0x25, Right = 0x27;

// Main page rows.
constexpr int32_t Resume = 0, Restart = 1, QuickSave = 2, QuickLoad = 3, SettingsRow = 4, Quit = 5;
// An index into the Settings page, not the main page: that many presses of Down from its top row.
constexpr int32_t KeepLastGameSetting = 7;

// Built anew on each call, because the data folder differs from test to test.
std::string quickSavePath() { return (std::filesystem::path(userDataFolder()) / QuickSaveName).string(); }

// The same sentence is expected both in the menu's own line and in the report, so it is built in
// one place.
std::string noQuickSaveYet() {
    return "Kestrune: there is no quick save yet (F5 makes one, as " + quickSavePath() + ")";
}

// Holds a running game for each test. start() stands apart from SetUp so that a test can stop the
// game and begin another under changed settings.
class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        resetInputState();
        resetFrameState();
        resetMenu();
        resetBindings();
        // The tests count from the defaults, such as a music volume of 100, so the settings must
        // be fresh before the game starts.
        currentSettings() = Settings{};
        // The player's folders, each test's own: its saves and replays are no other test's.
        useScratchHome(std::string("home-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Row positions depend on the window's size; pointAt lays the menu out with these same two
        // numbers.
        windowWidth = 1280;
        windowHeight = 720;
        // start() names no level, so the file is written under the name the game looks for by
        // itself.
        ASSERT_TRUE(writeSmallLevel("LEVEL2_DEMO.PHD"));
        start();
    }
    void start() {
        GameServices services = testServices(1000);
        services.window = &platform;
        services.report = [this](const std::string& line) { reported.push_back(line); };
        GameOptions options;
        options.musicPath = "";
        std::string message;
        ASSERT_TRUE(startGame(services, options, message)) << message;
    }
    // The game stops first, while the platform and the report list it was given still exist.
    // Resetting Settings changes the stored values; applySettings then puts those defaults into
    // effect for the next test.
    void TearDown() override {
        stopGame();
        resetMenu();
        resetBindings();
        currentSettings() = Settings{};
        applySettings();
    }

    // A whole key stroke: down, then the matching up. The third field is 0, so KeyWasDown is clear
    // and the stroke counts as fresh, not as a held key repeating. Any kind other than WmKeyDown
    // is released as a system key.
    void press(uint32_t key, uint32_t kind = WmKeyDown) {
        handleWindowMessage(WindowMessage{kind, key, 0}, platform);
        handleWindowMessage(WindowMessage{kind == WmKeyDown ? WmKeyUp : WmSysKeyUp, key, 0}, platform);
    }
    void pressTimes(uint32_t key, int32_t times) {
        for (int32_t i = 0; i < times; ++i) press(key);
    }
    int32_t chosen() const { return menuView().chosen; }
    std::string title() const { return menuView().title; }
    // The row must exist on the open page, since the index is not checked.
    std::string value(int32_t row) const { return menuView().rows[static_cast<size_t>(row)].value; }

    // The middle of a row as the menu is laid out in the window.
    uint32_t pointAt(int32_t row) const {
        // Laid out afresh from the page open now, so a point has to be asked for again once the
        // page has changed.
        MenuLayout layout = layoutMenu(menuView(), windowWidth, windowHeight);
        const OverlayRect& r = layout.rows[static_cast<size_t>(row)];
        return packWords(static_cast<int32_t>(r.x + r.width / 2), static_cast<int32_t>(r.y + r.height / 2));
    }

    // The Controls row of a table row.
    int32_t controlsRow(const char* name) const {
        // The table's names begin in lower case and the labels with a capital: "jump" gives 'j' -
        // 'a' + 'A' = 'J', so "Jump" is looked for. The name must not be empty and must begin with
        // a letter from a to z.
        std::vector<MenuRowView> rows = menuView().rows;
        std::string label = name;
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].label == label) return static_cast<int32_t>(i);
        // No such row; a caller that goes on to use it as an index has to check for this first.
        return -1;
    }

    RecordingPlatform platform;
    std::vector<std::string> reported;
};

TEST_F(Menu, EscOpensItOverTheFrozenGameAndKeysMoveThroughIt) {
    press(Esc);
    ASSERT_TRUE(menuOpen());
    EXPECT_TRUE(mixerPaused());
    EXPECT_EQ(title(), "Paused");
    std::vector<std::string> labels;
    for (const MenuRowView& row : menuView().rows) labels.push_back(row.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Resume", "Restart", "Quick save", "Quick load", "Settings",
                                                "Quit"}));
    // Half a second passes on the clock and a turn is run, yet the world's time must be exactly
    // the same.
    float timeBefore = gameWorld()->worldTime;
    testClockNow += 500;
    runGameTurn();
    EXPECT_EQ(gameWorld()->worldTime, timeBefore) << "no steps while the menu is open";

    press(Down);
    press(Down);
    EXPECT_EQ(chosen(), 2);
    // From row 2 the three presses go 1, 0 and then 5, the last row.
    press(Up);
    press(Up);
    press(Up);
    EXPECT_EQ(chosen(), Quit) << "up from the top wraps round";
    press('S');  // the key bound to back moves down
    EXPECT_EQ(chosen(), Resume);
    // Held keys go on moving; a held Esc does not close.
    handleWindowMessage(WindowMessage{WmKeyDown, Down, 0}, platform);
    // KeyWasDown marks a key repeating while held. From row 0 the fresh press gives 1 and the
    // repeat gives 2.
    handleWindowMessage(WindowMessage{WmKeyDown, Down, KeyWasDown}, platform);
    handleWindowMessage(WindowMessage{WmKeyUp, Down, 0}, platform);
    EXPECT_EQ(chosen(), 2);
    handleWindowMessage(WindowMessage{WmKeyDown, Esc, KeyWasDown}, platform);
    EXPECT_TRUE(menuOpen());

    pressTimes(Up, 2);
    press(Enter);  // Resume
    EXPECT_FALSE(menuOpen());
    EXPECT_FALSE(mixerPaused());
    // Two turns of 100 ms add only 0.1 s: the first takes up the clock again and plays nothing,
    // the second plays its 100 ms.
    for (int32_t turn = 0; turn < 2; ++turn) {  // the first only restarts the clock
        testClockNow += 100;
        runGameTurn();
    }
    EXPECT_NEAR(gameWorld()->worldTime, timeBefore + 0.1f, 1e-6f) << "the time in the menu is not played";
}

// Presses are held back while the menu is open but releases pass through. Were the release of W
// held back too, the player would still be running after the menu closed, with no key down.
TEST_F(Menu, KeysPressedInTheMenuDoNotReachThePlayerButReleasesDo) {
    handleWindowMessage(WindowMessage{WmKeyDown, 'W', 0}, platform);
    press(Esc);
    handleWindowMessage(WindowMessage{WmKeyDown, 'A', 0}, platform);
    EXPECT_FALSE(InputState.down[KeyA]);
    EXPECT_TRUE(InputState.down[KeyW]) << "held from before, as across any pause";
    handleWindowMessage(WindowMessage{WmKeyUp, 'W', 0}, platform);
    EXPECT_FALSE(InputState.down[KeyW]);
    press(Esc);
    EXPECT_FALSE(menuOpen());
}

TEST_F(Menu, SettingsChangeWithLeftAndRightAndGoBackUpAPage) {
    press(Esc);
    pressTimes(Down, SettingsRow);
    press(Enter);
    ASSERT_EQ(title(), "Settings");
    EXPECT_EQ(value(0), "100%");
    press(Right);
    EXPECT_EQ(currentSettings().musicVolume, 100) << "at its top";
    // Each press takes off 10, so three go from 100 to 70.
    pressTimes(Left, 3);
    EXPECT_EQ(currentSettings().musicVolume, 70);
    EXPECT_EQ(value(0), "70%");
    press(Down);
    press('A');  // the key bound to left
    EXPECT_EQ(currentSettings().effectsVolume, 90);
    // From row 1 to row 3.
    pressTimes(Down, 2);  // Invert pitch
    press(Enter);
    EXPECT_TRUE(currentSettings().invertPitch);
    press(Down);  // Full screen
    press(Enter);
    EXPECT_TRUE(currentSettings().fullScreen);
    press(Down);  // Vsync
    press(Enter);
    EXPECT_FALSE(currentSettings().vsync);
    press(Down);  // Frame cap
    // Right steps through a list of choices here: the first press gives no cap, the second 30.
    press(Right);
    EXPECT_EQ(currentSettings().frameCap, FrameCapOff);
    press(Right);
    EXPECT_EQ(currentSettings().frameCap, 30);
    // The whole list is compared, so the volumes, the pitch and the frame cap must not have called
    // the window.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"fullscreen", "vsync off"}));

    // Alt+Enter is remembered as the menu's toggle is.
    press(Enter, WmSysKeyDown);
    EXPECT_FALSE(currentSettings().fullScreen);

    press(Esc);
    EXPECT_EQ(title(), "Paused");
    // Going up a page chooses the row that led down, not the top one.
    EXPECT_EQ(chosen(), SettingsRow);
    press(Esc);
    EXPECT_FALSE(menuOpen());
}

TEST_F(Menu, AControlIsBoundToTheNextKeyPressed) {
    press(Esc);
    pressTimes(Down, SettingsRow);
    press(Enter);
    // From row 0 the first press wraps to Back, the last row, and the second reaches Controls.
    pressTimes(Up, 2);  // Controls, above Back
    press(Enter);
    ASSERT_EQ(title(), "Controls");
    int32_t jump = controlsRow("jump");
    ASSERT_GE(jump, 0);
    // value shows the key and value2 the pad's button, so this "A" is the pad's A and not the
    // letter.
    EXPECT_EQ(menuView().rows[static_cast<size_t>(jump)].value, "Space");
    EXPECT_EQ(menuView().rows[static_cast<size_t>(jump)].value2, "A");
    pressTimes(Down, jump);
    press(Enter);
    EXPECT_TRUE(menuWaitsForBinding());
    EXPECT_NE(menuView().line.find("for Jump"), std::string::npos) << menuView().line;
    press(Down);  // a key like any other now: it is the one bound
    EXPECT_FALSE(menuWaitsForBinding());
    EXPECT_EQ(menuView().rows[static_cast<size_t>(jump)].value, "Down");
    // The list holds Down alone: the new key takes the place of Space and is not added to it.
    EXPECT_EQ(currentSettings().bindings[static_cast<size_t>(controlForName("jump"))].keys,
              std::vector<uint32_t>{Down});

    // Esc while waiting keeps what the row had.
    press(Enter);
    press(Esc);
    EXPECT_FALSE(menuWaitsForBinding());
    EXPECT_EQ(menuView().rows[static_cast<size_t>(jump)].value, "Down");
    EXPECT_TRUE(menuOpen());

    // One press for each level: Controls to Settings, Settings to Paused, and Paused to the game.
    pressTimes(Esc, 3);
    ASSERT_FALSE(menuOpen());
    handleWindowMessage(WindowMessage{WmKeyDown, Down, 0}, platform);
    // InputState is indexed by the game's own keys, not by the one pressed: KeySpace stands for
    // jump, whatever key is bound to it.
    EXPECT_TRUE(InputState.down[KeySpace]) << "Down jumps now";
    handleWindowMessage(WindowMessage{WmKeyUp, Down, 0}, platform);
    handleWindowMessage(WindowMessage{WmKeyDown, ' ', 0}, platform);
    EXPECT_FALSE(InputState.down[KeySpace]) << "Space no longer does";
}

TEST_F(Menu, TheMouseChoosesTheRowUnderItAndAClickDoesIt) {
    press(Esc);
    handleWindowMessage(WindowMessage{WmMouseMove, 0, pointAt(QuickLoad)}, platform);
    EXPECT_EQ(chosen(), QuickLoad);
    handleWindowMessage(WindowMessage{WmMouseMove, 0, packWords(2, 2)}, platform);
    EXPECT_EQ(chosen(), QuickLoad) << "outside the rows nothing changes";
    handleWindowMessage(WindowMessage{WmLButtonDown, 0, pointAt(QuickLoad)}, platform);
    handleWindowMessage(WindowMessage{WmLButtonUp, 0, pointAt(QuickLoad)}, platform);
    EXPECT_EQ(menuView().line, noQuickSaveYet());
    EXPECT_EQ(reported.back(), noQuickSaveYet());
    // The click was the menu's, so it must not also count as a mouse button held in the game.
    EXPECT_FALSE(InputState.down[MouseLeft]);
    handleWindowMessage(WindowMessage{WmLButtonDown, 0, pointAt(SettingsRow)}, platform);
    EXPECT_EQ(title(), "Settings");
    handleWindowMessage(WindowMessage{WmRButtonDown, 0, pointAt(0)}, platform);
    EXPECT_EQ(title(), "Settings") << "only the left button clicks";
}

// PadMenuButtons is handed whole pad states and acts on what changed since the one before, so each
// press in this test needs a state with the button up before it.
TEST_F(Menu, APadOpensMovesChoosesAndBinds) {
    PadMenuButtons buttons;
    GamepadState pad;
    pad.buttons[GamepadStart] = true;
    buttons.set(pad);
    EXPECT_FALSE(menuOpen()) << "held as the pad is first seen: not a press";
    pad.buttons[GamepadStart] = false;
    buttons.set(pad);
    // Down and up again, leaving the button released so that the next tap is a press once more.
    auto tap = [&](GamepadControl control) {
        pad.buttons[control] = true;
        buttons.set(pad);
        pad.buttons[control] = false;
        buttons.set(pad);
    };
    tap(GamepadStart);
    ASSERT_TRUE(menuOpen());
    tap(GamepadDpadDown);
    // The tap before moved to row 1. The stick held through two states moves one row more, to row
    // 2, and letting it go moves nothing.
    pad.leftStick = {0.0f, 0.9f};  // the stick down: once, however long it is held
    buttons.set(pad);
    buttons.set(pad);
    pad.leftStick = {};
    buttons.set(pad);
    EXPECT_EQ(chosen(), 2);
    tap(GamepadDpadDown);
    tap(GamepadA);
    EXPECT_EQ(menuView().line, noQuickSaveYet());
    tap(GamepadDpadDown);
    tap(GamepadA);
    EXPECT_EQ(title(), "Settings");
    tap(GamepadDpadUp);
    tap(GamepadDpadUp);
    tap(GamepadA);
    ASSERT_EQ(title(), "Controls");
    int32_t walk = controlsRow("walk");
    for (int32_t i = 0; i < walk; ++i) tap(GamepadDpadDown);
    tap(GamepadA);
    ASSERT_TRUE(menuWaitsForBinding());
    tap(GamepadY);
    EXPECT_EQ(currentSettings().bindings[static_cast<size_t>(controlForName("walk"))].pads,
              std::vector<int32_t>{GamepadY});
    EXPECT_EQ(menuView().rows[static_cast<size_t>(walk)].value2, "Y");
    tap(GamepadB);
    tap(GamepadB);
    EXPECT_EQ(title(), "Paused");
    tap(GamepadStart);
    EXPECT_FALSE(menuOpen());
    pad.buttons[GamepadY] = true;
    // The whole mask is compared: Y gives 1 << 4 = 16 and no other bit, so nothing else is still
    // bound to it.
    EXPECT_EQ(gamepadReading(pad).buttons, 1u << 4) << "Y walks now";
}

TEST_F(Menu, QuickSaveAndQuickLoadGoBackToTheSavedGameAndSayWhereInTheMenu) {
    testClockNow += 300;
    runGameTurn();
    float saved = gameWorld()->worldTime;
    press(Esc);
    pressTimes(Down, QuickSave);
    press(Enter);
    EXPECT_EQ(menuView().line, "Kestrune: saved " + quickSavePath());
    press(Esc);
    // The first turn only takes up the clock again, so two of the three move the world past the
    // saved time.
    for (int32_t turn = 0; turn < 3; ++turn) {
        testClockNow += 100;
        runGameTurn();
    }
    ASSERT_GT(gameWorld()->worldTime, saved);
    press(Esc);
    // Three presses reach Quick load because the menu opens again at its top row, not at the one
    // last used.
    pressTimes(Down, QuickLoad);
    press(Enter);
    EXPECT_EQ(menuView().line, "Kestrune: loaded " + quickSavePath());
    EXPECT_TRUE(menuOpen()) << "the menu stays, over the loaded game";
    EXPECT_EQ(gameWorld()->worldTime, saved);
}

TEST_F(Menu, TheKeepTheLastGameSettingKeepsIt) {
    press(Esc);
    pressTimes(Down, SettingsRow);
    press(Enter);
    pressTimes(Down, KeepLastGameSetting);
    // Guards the index: a row added above would otherwise make the test switch some other setting.
    ASSERT_EQ(menuView().rows[static_cast<size_t>(KeepLastGameSetting)].label,
              "Keep the last game as a replay");
    press(Enter);
    EXPECT_TRUE(currentSettings().keepLastReplay);
    EXPECT_TRUE(keepLastGame) << "the recorder is told";
    press(Esc);
    press(Esc);
    // Whether a game is recorded is settled as it starts, so stopping this one must report
    // nothing.
    stopGame();  // the game that was already running was not recorded
    EXPECT_EQ(reported.size(), 0u);
    start();
    testClockNow += 100;
    runGameTurn();
    stopGame();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.back(), "Kestrune: the last game is kept as " +
                                   (std::filesystem::path(userDataFolder()) / LastGameReplayName).string());
}

TEST_F(Menu, RestartPlaysTheLevelFromItsStartAndQuitClosesTheWindow) {
    testClockNow += 300;
    runGameTurn();
    ASSERT_GT(gameWorld()->worldTime, 0.0f);
    press(Esc);
    pressTimes(Down, Restart);
    press(Enter);
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(gameWorld()->worldTime, 0.0f);
    for (int32_t turn = 0; turn < 2; ++turn) {  // the first after the menu only restarts the clock
        testClockNow += 100;
        runGameTurn();
    }
    EXPECT_NEAR(gameWorld()->worldTime, 0.1f, 1e-6f) << "the time before the restart is not played";

    press(0x71);  // F2: the restart key
    EXPECT_EQ(gameWorld()->worldTime, 0.0f);

    press(Esc);
    // One press up from Resume wraps to Quit.
    pressTimes(Up, 1);
    press(Enter);
    // Quitting is a request to the window's platform, which here just notes it down.
    EXPECT_EQ(platform.calls, std::vector<std::string>{"quit"});
}

}  // namespace
