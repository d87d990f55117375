/*
 * Holds the pause menu's state (page, chosen row, awaited control, message line) and turns moves,
 * clicks and presses into commands, setting changes and bindings. Input enters through moveInMenu,
 * clickMenuRow and the two bind functions, and choose hands a row to the current page's own code.
 * Changes to settings and bindings go through keepSettings, which applies and then saves them.
 * menuView copies the state into plain text rows for drawing. While a binding is awaited, moves,
 * pointing and clicks are ignored, so the press has to reach bindMenuKey or bindMenuPadControl.
 */
#include "app/menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/bindings.h"
#include "app/game.h"
#include "app/key_names.h"
#include "app/pause.h"
#include "app/quick_save.h"
#include "app/settings.h"
#include "app/window_messages.h"

namespace {

enum MenuPage { PageMain, PageSettings, PageControls };

MenuPage page = PageMain;
int32_t chosen = 0;
int32_t waitingRow = -1;  // the Controls row a binding is waited for, -1 for none
std::string line;

constexpr uint32_t VirtualKeyEscape = 0x1B;
// The place of Settings in MainRows, counted from 0, so that going back lands on the row that led
// there. It has to follow that table when rows are added or moved.
constexpr int32_t MainSettingsRow = 4;

// Page and row change together because the pages differ in length: row 9 of the settings page
// would index past the six rows of MainRows.
void showPage(MenuPage shown, int32_t row) {
    page = shown;
    chosen = row;
}

// "quick_save" as a menu row: "Quick save".
std::string labelOf(const char* name) {
    std::string label = name;
    for (char& c : label)
        if (c == '_') c = ' ';
    // Expects a lower-case first letter a to z: 'q' - 'a' + 'A' gives 'Q'.
    if (!label.empty()) label[0] = static_cast<char>(label[0] - 'a' + 'A');
    return label;
}

// Applies before saving, so a change takes effect even when the file cannot be written; the reason
// then shows under the rows.
void keepSettings() {
    applySettings();
    std::string why;
    if (!saveSettings(why)) line = "Kestrune: the settings are not kept: " + why;
}

// --- The main page -------------------------------------------------------

void showResult(bool (*command)(std::string&)) {
    // The command's success flag is dropped because its text already tells the player either
    // outcome.
    std::string result;
    command(result);
    showGameLine(result);
}

void restart() {
    std::string message;
    // A failed restart leaves the menu open, with the reason under its rows.
    if (restartGame(message)) {
        closeMenu();
        return;
    }
    line = message;
}

void quit() {
    if (WindowPlatform* window = gameWindowPlatform()) window->postQuit();
}

struct MainRow {
    const char* label;
    void (*choose)();
};

const MainRow MainRows[] = {
    {"Resume", closeMenu},
    {"Restart", restart},
    {"Quick save", [] { showResult(quickSave); }},
    {"Quick load", [] { showResult(quickLoad); }},
    {"Settings", [] { showPage(PageSettings, 0); }},
    {"Quit", quit},
};

// --- The settings page ---------------------------------------------------

std::string onOff(bool value) { return value ? "on" : "off"; }

// Clamps after the step, so a value off the grid still ends at the limit: 95 stepped up by 10
// gives 105, held to 100.
int32_t stepped(int32_t value, int32_t step, int32_t low, int32_t high, int32_t direction) {
    return std::clamp(value + step * direction, low, high);
}

// The next value of a list in the direction, staying at its ends.
template <typename T, size_t N>
T nextOf(const T (&values)[N], T value, int32_t direction) {
    // Needs an ascending list. The search stops at the first entry not below the value, so a value
    // between entries moves to its neighbour: 1.2 goes up to 1.5 or down to 1.0. Without the
    // comparisons below, going up from 1.2 would skip to 2.0.
    size_t at = 0;
    while (at + 1 < N && values[at] < value) ++at;
    if (direction > 0 && values[at] <= value && at + 1 < N) ++at;
    if (direction < 0 && at > 0 && values[at] >= value) --at;
    return values[at];
}

constexpr float Sensitivities[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
constexpr int32_t FrameCaps[] = {FrameCapAuto, FrameCapOff, 30, 60, 120, 144, 240};

void toggleWindowFullScreen() {
    if (WindowPlatform* window = gameWindowPlatform()) toggleGameFullScreen(*window);
}

// Stores the choice even when there is no window to pass it to.
void setVsync(bool on) {
    currentSettings().vsync = on;
    if (WindowPlatform* window = gameWindowPlatform()) window->setVsync(on);
}

// One line of the settings page: value gives the text shown and change edits the setting. On/off
// rows ignore the direction, so left and right both flip them.
struct SettingRow {
    const char* label;
    std::string (*value)(const Settings&);
    void (*change)(Settings&, int32_t direction);  // null: Choose opens a page or goes back
};

const SettingRow SettingRows[] = {
    {"Music volume", [](const Settings& s) { return std::to_string(s.musicVolume) + "%"; },
     [](Settings& s, int32_t d) { s.musicVolume = stepped(s.musicVolume, 10, 0, 100, d); }},
    {"Effects volume", [](const Settings& s) { return std::to_string(s.effectsVolume) + "%"; },
     [](Settings& s, int32_t d) { s.effectsVolume = stepped(s.effectsVolume, 10, 0, 100, d); }},
    {"Mouse sensitivity",
     [](const Settings& s) {
         char text[16];
         std::snprintf(text, sizeof text, "%g", static_cast<double>(s.mouseSensitivity));
         return std::string(text);
     },
     [](Settings& s, int32_t d) { s.mouseSensitivity = nextOf(Sensitivities, s.mouseSensitivity, d); }},
    {"Invert pitch", [](const Settings& s) { return onOff(s.invertPitch); },
     [](Settings& s, int32_t) { s.invertPitch = !s.invertPitch; }},
    {"Full screen", [](const Settings& s) { return onOff(s.fullScreen); },
     [](Settings&, int32_t) { toggleWindowFullScreen(); }},
    {"Vsync", [](const Settings& s) { return onOff(s.vsync); },
     [](Settings& s, int32_t) { setVsync(!s.vsync); }},
    {"Frame cap",
     [](const Settings& s) {
         return s.frameCap == FrameCapAuto  ? std::string("auto")
                : s.frameCap == FrameCapOff ? std::string("off")
                                            : std::to_string(s.frameCap) + " a second";
     },
     [](Settings& s, int32_t d) {
         // The list's order is not the values' order; step through it by place.
         const int32_t count = static_cast<int32_t>(std::size(FrameCaps));
         // A cap that is not in the list is found at count and goes to place 0, auto, in either
         // direction. Otherwise 30, at place 2, goes right to 60 or left to off, and the clamp
         // holds 240 at the last place.
         int32_t at = static_cast<int32_t>(std::find(std::begin(FrameCaps), std::end(FrameCaps), s.frameCap) -
                                           FrameCaps);
         s.frameCap = FrameCaps[std::clamp(at == count ? 0 : at + d, 0, count - 1)];
     }},
    {"Keep the last game as a replay", [](const Settings& s) { return onOff(s.keepLastReplay); },
     [](Settings& s, int32_t) { s.keepLastReplay = !s.keepLastReplay; }},
    {"Controls", nullptr, nullptr},
    {"Back", nullptr, nullptr},
};
// Places in SettingRows counted from 0. changeSetting tells the two rows without a change function
// apart by these numbers, so a row added above them has to shift both.
constexpr int32_t SettingsControlsRow = 8, SettingsBackRow = 9;

void changeSetting(int32_t row, int32_t direction) {
    const SettingRow& setting = SettingRows[row];
    if (!setting.change) {
        if (row == SettingsControlsRow) showPage(PageControls, 0);
        if (row == SettingsBackRow) showPage(PageMain, MainSettingsRow);
        return;
    }
    setting.change(currentSettings(), direction);
    keepSettings();
}

// --- The controls page ---------------------------------------------------

// The rows of the table the player can bind, in its order.
std::vector<int32_t> bindableRows() {
    // Maps a place on the page to an index in Controls. The two differ as soon as a control is
    // left out: if Controls[0] cannot be bound, row 0 of the page stands for a later control.
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < ControlCount; ++i)
        if (keysBindable(Controls[i]) || padsBindable(Controls[i])) rows.push_back(i);
    return rows;
}

// A control whose keys are fixed shows its own text, or nothing if it has none; a bindable one
// without keys shows "-", so the two cases can be told apart.
std::string keysLabel(const Binding& binding, const Control& control) {
    if (!keysBindable(control)) return control.keyText ? control.keyText : "";
    std::string text;
    for (uint32_t key : binding.keys) text += (text.empty() ? "" : ", ") + keyLabel(key);
    return text.empty() ? "-" : text;
}

std::string padsLabel(const Binding& binding, const Control& control) {
    if (!padsBindable(control)) return control.padText ? control.padText : "";
    std::string text;
    for (int32_t pad : binding.pads)
        text += (text.empty() ? "" : ", ") + padControlLabel(static_cast<GamepadControl>(pad));
    return text.empty() ? "-" : text;
}

// Rows past the bindable controls are Defaults and then Back: with 12 controls, row 12 resets and
// row 13 goes back. The order has to match the rows menuView adds.
void chooseControlsRow(int32_t row) {
    std::vector<int32_t> rows = bindableRows();
    int32_t count = static_cast<int32_t>(rows.size());
    if (row < count) {
        // Stores the index in Controls, not the row on the page, since the bind functions index
        // Controls with it.
        waitingRow = rows[static_cast<size_t>(row)];
        const Control& control = Controls[waitingRow];
        std::string what = keysBindable(control) && padsBindable(control) ? "a key or a pad button"
                           : keysBindable(control)                        ? "a key"
                                                                          : "a pad button";
        line = "Press " + what + " for " + labelOf(control.name) + " (Esc keeps it as it is)";
        return;
    }
    if (row == count) {
        currentSettings().bindings = defaultBindings();
        keepSettings();
        line = "Every control is back on its first key and pad button";
        return;
    }
    showPage(PageSettings, SettingsControlsRow);
}

// Copies the bindings now in force into the settings so that they are saved too. The prompt is
// cleared before keepSettings, as clearing it afterwards would wipe a message about a failed save.
void finishBinding() {
    currentSettings().bindings = currentBindings();
    waitingRow = -1;
    line.clear();
    keepSettings();
}

// --- Pages ---------------------------------------------------------------

int32_t rowCount() {
    switch (page) {
        case PageMain: return static_cast<int32_t>(std::size(MainRows));
        case PageSettings: return static_cast<int32_t>(std::size(SettingRows));
        case PageControls: return static_cast<int32_t>(bindableRows().size()) + 2;
    }
    return 0;
}

void choose(int32_t row) {
    switch (page) {
        case PageMain: MainRows[row].choose(); break;
        // Choose acts as a step to the right, so on a volume already at 100 it changes nothing,
        // while on an on/off row it flips the value.
        case PageSettings: changeSetting(row, +1); break;
        case PageControls: chooseControlsRow(row); break;
    }
}

void back() {
    line.clear();
    if (page == PageMain)
        closeMenu();
    else if (page == PageSettings)
        showPage(PageMain, MainSettingsRow);
    else
        showPage(PageSettings, SettingsControlsRow);
}

}  // namespace

// The pause flag doubles as the open flag, so the menu and the pause cannot disagree.
bool menuOpen() { return gamePaused(); }

void openMenu() {
    showPage(PageMain, 0);
    waitingRow = -1;
    line.clear();
    // The pause call is a toggle, so the check keeps a second opening from resuming the game.
    if (!gamePaused()) toggleGamePause();
}

void closeMenu() {
    waitingRow = -1;
    if (gamePaused()) toggleGamePause();
}

// Goes through resetGamePause rather than closeMenu, so no clock restart is left pending.
void resetMenu() {
    resetGamePause();
    showPage(PageMain, 0);
    waitingRow = -1;
    line.clear();
}

void moveInMenu(MenuMove move) {
    if (!menuOpen() || waitingRow >= 0) return;
    int32_t count = rowCount();
    switch (move) {
        // Adding count before taking the remainder keeps it from going negative: from row 0 of 6,
        // (0 + 6 - 1) % 6 is 5. The count is never zero, as even the controls page has its two
        // fixed rows.
        case MenuUp: chosen = (chosen + count - 1) % count; break;
        case MenuDown: chosen = (chosen + 1) % count; break;
        case MenuLeft:
        case MenuRight:
            // Rows without a change function are skipped, or left and right would open Controls or
            // leave the page.
            if (page == PageSettings && SettingRows[chosen].change)
                changeSetting(chosen, move == MenuRight ? +1 : -1);
            break;
        case MenuChoose: choose(chosen); break;
        case MenuBack: back(); break;
    }
}

// Accepts the -1 that menuRowAt gives for no row and keeps the present choice.
void pointMenuRow(int32_t row) {
    if (menuOpen() && waitingRow < 0 && row >= 0 && row < rowCount()) chosen = row;
}

void clickMenuRow(int32_t row) {
    if (!menuOpen() || waitingRow >= 0 || row < 0 || row >= rowCount()) return;
    // Set before choose runs, because choose may open another page and pick a row there, which a
    // later assignment would overwrite.
    chosen = row;
    choose(row);
}

bool menuWaitsForBinding() { return menuOpen() && waitingRow >= 0; }

void bindMenuKey(uint32_t virtualKey) {
    if (!menuWaitsForBinding()) return;
    // Escape, a key without a name, or any key on a row that takes only pad buttons ends the wait
    // and leaves the binding alone.
    if (virtualKey == VirtualKeyEscape || !keysBindable(Controls[waitingRow]) ||
        keyName(virtualKey).empty()) {
        waitingRow = -1;
        line.clear();
        return;
    }
    bindKey(waitingRow, virtualKey);
    finishBinding();
}

void bindMenuPadControl(GamepadControl control) {
    // Unlike a key, a pad button on a row that takes only keys is ignored, and the wait goes on.
    if (!menuWaitsForBinding() || !padsBindable(Controls[waitingRow])) return;
    bindPadControl(waitingRow, control);
    finishBinding();
}

void setMenuLine(const std::string& text) { line = text; }

// Built afresh from the live settings and bindings at each call, so a change shows in the next
// view without any update step.
MenuView menuView() {
    MenuView view;
    view.chosen = chosen;
    view.line = line;
    switch (page) {
        case PageMain:
            view.title = "Paused";
            for (const MainRow& row : MainRows) view.rows.push_back({row.label, "", ""});
            break;
        case PageSettings:
            view.title = "Settings";
            for (const SettingRow& row : SettingRows)
                view.rows.push_back({row.label, row.value ? row.value(currentSettings()) : "", ""});
            break;
        case PageControls: {
            view.title = "Controls";
            view.twoValues = true;
            const std::vector<Binding>& bound = currentBindings();
            for (int32_t i : bindableRows()) {
                const Control& control = Controls[i];
                // The bindings are indexed like Controls, so the same i serves for both.
                view.rows.push_back({labelOf(control.name), keysLabel(bound[static_cast<size_t>(i)], control),
                                     padsLabel(bound[static_cast<size_t>(i)], control)});
            }
            view.rows.push_back({"Defaults", "", ""});
            view.rows.push_back({"Back", "", ""});
            break;
        }
    }
    return view;
}
