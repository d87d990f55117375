// Scripted input: one event per line, applied at the start of its turn.
//   TURN +NAME      press a control (a KeyCode name: KeyW, KeySpace, MouseRight, JoyButton1, ...)
//   TURN -NAME      release it
//   TURN mouse X Y  move the mouse (a position no window message carries,
//                   such as nan or 1e9, is ignored)
//   TURN stick X Y  set the left stick (-1..1 each; anything else, nan and
//                   inf included, reads as centred)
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

// Every control name a script takes, in KeyCode order.
const std::vector<std::string>& controlNames();

// The names grouped by what they are, one line a group ("KeyA to KeyZ  the
// letter keys"), for the runner's --help; the README has the same table.
std::string controlNameTable();

// " (did you mean KeyShift?)" for a name that is not a control: the control
// another program's name for a key stands for (ShiftLeft, Esc, ArrowUp), or
// else the near matches; empty when there is none.
std::string suggestControl(const std::string& name);

// Parses a whole script; false with message naming the line at fault, quoting
// it and saying why ("line 2: '5 +keyw': unknown control 'keyw' (did you mean KeyW?)").
bool parseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& message);

// Applies one event to InputState the way a window message would.
void applyInputEvent(const InputEvent& event);
