// The names of keys and pad controls as the player reads and writes them: in
// the settings file, the menu and the texts made from the table of controls.
// A key is a Windows virtual-key code (the code every backend hands over); a
// pad control is one of app/gamepad.h.
#pragma once
#include <cstdint>
#include <string>

#include "app/gamepad.h"

// "W", "5", "F5", "Space", "Esc", "Up", "Page_Down", ...; empty for a key
// that has no name here (the game cannot bind it).
std::string keyName(uint32_t virtualKey);
// The key of a name, letters in either case; 0 for none.
uint32_t keyForName(const std::string& name);

// "A", "Start", "Left_Shoulder", "Right_Trigger", ...
std::string padControlName(GamepadControl control);
// -1 for none.
int32_t padControlForName(const std::string& name);

// A name for people: "Page Down" for Page_Down; "left shoulder", "d-pad up"
// for pad controls (the face buttons keep their letters).
std::string keyLabel(uint32_t virtualKey);
std::string padControlLabel(GamepadControl control);
