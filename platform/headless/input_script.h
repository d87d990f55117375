// Scripted input: one event per line, applied at the start of its turn.
//   TURN +NAME      press a control (a KeyCode name: KeyW, KeySpace, MouseRight, JoyButton1, ...)
//   TURN -NAME      release it
//   TURN mouse X Y  move the mouse
//   TURN stick X Y  set the left stick
//   # ...           a comment (also after an event)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/input_state.h"

struct InputEvent {
    enum Kind { Press, Release, Mouse, Stick } kind = Press;
    int32_t turn = 0;
    KeyCode code = KeyNone;
    float x = 0, y = 0;
};

// KeyNone's name included; false for an unknown name.
bool keyCodeFromName(const std::string& name, KeyCode& out);

// Parses a whole script; false with message naming the line at fault, quoting
// it and saying why ("line 2: '5 +keyw': unknown control 'keyw' (did you mean KeyW?)").
bool parseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& message);

// Applies one event to InputState the way a window message would.
void applyInputEvent(const InputEvent& event);
