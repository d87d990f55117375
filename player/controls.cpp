#include "core/frame_state.h"
#include "core/input_state.h"
#include "player/player_actor.h"

namespace {

enum class Combine { Set, Or, Replace };

// One row of the control mapping: any of its keys held, or the hat in one of
// its directions, applies its bits.
struct ControlRow {
    KeyCode keys[3];
    int32_t hat[3];  // hat directions 1..8; 0 ends the list
    Combine combine;
    int32_t bits;
};

constexpr KeyCode None = KeyNone;

// Hat 1 points straight ahead and the directions go clockwise in 45-degree
// steps, so each diagonal sets two direction bits.
constexpr ControlRow ControlRows[] = {
    {{KeyW, None, None}, {8, 1, 2}, Combine::Set, InputForward},
    {{KeyD, None, None}, {2, 3, 4}, Combine::Or, InputRight},
    {{KeyS, None, None}, {4, 5, 6}, Combine::Or, InputBack},
    {{KeyA, None, None}, {6, 7, 8}, Combine::Or, InputLeft},
    {{JoyButton2, None, None}, {}, Combine::Replace, InputForward | InputBack},
    {{JoyZMinus, None, None}, {}, Combine::Replace, InputWalk | InputRight},
    {{JoyZPlus, None, None}, {}, Combine::Replace, InputWalk | InputLeft},
    {{KeySpace, JoyButton3, None}, {}, Combine::Or, InputJump},
    {{KeyShift, JoyButton5, None}, {}, Combine::Or, InputWalk},
    {{KeyE, MouseLeft, JoyButton1}, {}, Combine::Or, InputAction},
    {{KeyQ, MouseRight, JoyButton4}, {}, Combine::Or, InputSecondary},
};

bool rowHeld(const ControlRow& row, const InputStateData& in) {
    for (KeyCode k : row.keys)
        if (k != KeyNone && in.down[k]) return true;
    for (int32_t h : row.hat)
        if (h != 0 && in.pov == h) return true;
    return false;
}

}  // namespace

int32_t controlBits(const InputStateData& in, int32_t health) {
    int32_t bits = 0;
    for (const ControlRow& row : ControlRows) {
        bool held = rowHeld(row, in);
        switch (row.combine) {
            case Combine::Set: bits = held ? row.bits : 0; break;
            case Combine::Or:
                if (held) bits |= row.bits;
                break;
            case Combine::Replace:
                if (held) bits = row.bits;
                break;
        }
    }
    if (health <= 0) bits = InputDeath;
    return bits;
}

// `input` still holds the last step's bits here: a fresh press of action
// starts the wait for something to take it.
int32_t PlayerActor::readControls() {
    int32_t bits = controlBits(InputState, health);
    if ((bits & InputAction) && !(input & InputAction))
        actionPressAge = 0.0f;
    else if (actionPressAge >= 0.0f && (actionPressAge += frameStep) > ActionPressWindow)
        actionPressAge = -1.0f;
    return bits;
}

bool PlayerActor::actionRequested() const { return (input & InputAction) || actionPressAge >= 0.0f; }
