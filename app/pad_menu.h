// A pad in the pause menu, for backends that read a pad in the common layout
// (app/gamepad.h): the control bound to the menu (Start) opens and closes it;
// while it is open the d-pad or the left stick moves, A chooses and B goes
// back, and while a Controls row waits for its binding the next control
// pressed is bound to it. Only presses count: what is held when the pad is
// first seen is not one.
#pragma once
#include "app/gamepad.h"

class PadMenuButtons {
public:
    void set(const GamepadState& pad);
    void forget() { seen = false; }

private:
    bool seen = false;
    bool held[GamepadControlCount] = {};
    bool stickHeld[4] = {};  // the left stick pushed up, down, left, right
};
