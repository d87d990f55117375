// What the player sets and the game remembers, in settings.txt of the
// player's configuration folder (app/user_folders.h), a text file of
// NAME = VALUE lines the player may also edit (app/settings_text.h). A line
// the game cannot use is named in one line and the rest is used; writing the
// file back keeps the player's comments and the lines the game does not know.
//
// Only the player's own game reads the file (the backends' mains); the
// runner and the tests play with the defaults.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/bindings.h"

constexpr int32_t FrameCapAuto = -1;  // wait to the display's rate where the swap does not
constexpr int32_t FrameCapOff = 0;    // never wait

struct Settings {
    int32_t musicVolume = 100;  // percent
    int32_t effectsVolume = 100;
    float mouseSensitivity = 1.0f;
    bool invertPitch = false;
    int32_t windowWidth = 1280, windowHeight = 720;  // the client area
    bool windowPlaced = false;                       // false: where the system puts it
    int32_t windowX = 0, windowY = 0;
    bool fullScreen = false;
    bool vsync = true;
    int32_t frameCap = FrameCapAuto;  // or pictures a second
    bool keepLastReplay = false;
    std::vector<Binding> bindings = defaultBindings();
};

// The settings in force.
Settings& currentSettings();

// Reads text into settings (starting from the defaults). Each line that
// cannot be used gives one line in problems, naming the line and what is
// done instead; the rest is used.
Settings settingsFromText(const std::string& text, const std::string& fileName,
                          std::vector<std::string>& problems);

// The text to write: original with the values of settings put in (comments
// and unknown lines kept), the settings it lacks added at its end.
std::string settingsText(const Settings& settings, const std::string& original);

// The player's file, settings.txt in userConfigFolder().
std::string settingsPath();

// Reads the player's file into currentSettings() (defaults when it does not
// exist), reporting each line that cannot be used, and applies them; from
// then on saveSettings writes there.
void loadPlayerSettings(const std::function<void(const std::string&)>& report);

// Writes currentSettings() back to the file loadPlayerSettings read, made
// with its folder when missing: into a new file first, which then replaces
// the old one, so a failed write never loses it. True with nothing to do
// when no player's file was loaded (the runner, the tests); false with why.
bool saveSettings(std::string& why);

// Puts currentSettings() into effect where the game itself holds them: the
// bindings, the mixer's volumes, the mouse. The window's settings are the
// backend's to apply.
void applySettings();
