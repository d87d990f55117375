#include "app/pad_menu.h"

#include "app/bindings.h"
#include "app/game_commands.h"
#include "app/menu.h"
#include "app/pause.h"

namespace {

struct PadMove {
    GamepadControl control;
    MenuMove move;
};

constexpr PadMove PadMoves[] = {
    {GamepadDpadUp, MenuUp},       {GamepadDpadDown, MenuDown}, {GamepadDpadLeft, MenuLeft},
    {GamepadDpadRight, MenuRight}, {GamepadA, MenuChoose},      {GamepadB, MenuBack},
};

constexpr MenuMove StickMoves[4] = {MenuUp, MenuDown, MenuLeft, MenuRight};

// Pushed up (which reads y = -1), down, left and right past half way.
void stickDirections(vec2 stick, bool (&out)[4]) {
    out[0] = stick.y < -GamepadStickDirection;
    out[1] = stick.y > GamepadStickDirection;
    out[2] = stick.x < -GamepadStickDirection;
    out[3] = stick.x > GamepadStickDirection;
}

int32_t menuRow() { return controlForName("menu"); }

// One press, in the order the menu wants them: a binding waited for takes it
// whole; the menu's own control opens or closes; the rest move.
void pressed(GamepadControl control) {
    wantPausedPicture();
    if (menuWaitsForBinding()) {
        bindMenuPadControl(control);
        return;
    }
    if (padControlBound(menuRow(), control)) {
        if (menuOpen())
            closeMenu();
        else
            runGameCommand(CommandMenu);
        return;
    }
    if (!menuOpen()) return;
    for (const PadMove& move : PadMoves)
        if (move.control == control) moveInMenu(move.move);
}

}  // namespace

void PadMenuButtons::set(const GamepadState& pad) {
    bool now[GamepadControlCount];
    for (int32_t c = 0; c < GamepadControlCount; ++c)
        now[c] = gamepadHeld(pad, static_cast<GamepadControl>(c));
    bool stick[4];
    stickDirections(pad.leftStick, stick);
    if (seen) {
        for (int32_t c = 0; c < GamepadControlCount; ++c)
            if (now[c] && !held[c]) pressed(static_cast<GamepadControl>(c));
        for (int32_t d = 0; d < 4; ++d)
            if (stick[d] && !stickHeld[d] && menuOpen() && !menuWaitsForBinding()) moveInMenu(StickMoves[d]);
    }
    seen = true;
    for (int32_t c = 0; c < GamepadControlCount; ++c) held[c] = now[c];
    for (int32_t d = 0; d < 4; ++d) stickHeld[d] = stick[d];
}
