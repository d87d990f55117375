/*
 * Holds the bound keys and pad controls in one shared list, first filled from the defaults in
 * Controls, and answers what a key or pad does by scanning it. Entry i belongs to Controls[i], so
 * both must keep the same length and order. Lookups read the list on each call, so a change by
 * bindKey, bindPadControl or resetBindings shows in the next lookup.
 */
#include "app/bindings.h"

#include <algorithm>

#include "app/input.h"
#include "app/key_names.h"

namespace {

template <typename T>
bool contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename T>
void removeValue(std::vector<T>& list, T value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Made on first use: the table lives in another file.
std::vector<Binding>& rows() {
    static std::vector<Binding> bound = defaultBindings();
    return bound;
}

}  // namespace

std::vector<Binding> defaultBindings() {
    std::vector<Binding> rows(static_cast<size_t>(ControlCount));
    for (int32_t i = 0; i < ControlCount; ++i) {
        // Only filled places are copied: a row of {'W', 0, 0} becomes a list with the one key 'W'.
        for (uint32_t key : Controls[i].keys)
            if (key) rows[i].keys.push_back(key);
        for (int32_t pad : Controls[i].pads)
            if (pad != NoPad) rows[i].pads.push_back(pad);
    }
    return rows;
}

std::vector<Binding>& currentBindings() { return rows(); }

// Assigns into the same vector, so a reference from currentBindings stays good, but one to a
// single row does not.
void resetBindings() { rows() = defaultBindings(); }

KeyCode keyCodeForKey(uint32_t virtualKey) {
    const std::vector<Binding>& bindings = rows();
    KeyCode own = keyCodeForVirtualKey(virtualKey);
    bool ownIsARowsFlag = false;
    for (int32_t i = 0; i < ControlCount; ++i) {
        const Control& row = Controls[i];
        if (row.code == KeyNone) continue;
        if (contains(bindings[i].keys, virtualKey)) return row.code;
        // A row that has the key's own flag but not the key is only noted, since a later row may
        // still bind the key. With forward moved from W to T, T gives KeyW and W gives KeyNone.
        ownIsARowsFlag = ownIsARowsFlag || row.code == own;
    }
    return ownIsARowsFlag ? KeyNone : own;
}

GameCommand commandForKey(uint32_t virtualKey) {
    const std::vector<Binding>& bindings = rows();
    for (int32_t i = 0; i < ControlCount; ++i)
        if (Controls[i].command != CommandNone && contains(bindings[i].keys, virtualKey))
            return Controls[i].command;
    return CommandNone;
}

std::string firstKeyLabel(const char* control, const char* fallback) {
    int32_t row = controlForName(control);
    if (row < 0 || rows()[static_cast<size_t>(row)].keys.empty()) return fallback;
    return keyLabel(rows()[static_cast<size_t>(row)].keys.front());
}

bool keyBound(uint32_t virtualKey) {
    for (const Binding& row : rows())
        if (contains(row.keys, virtualKey)) return true;
    return false;
}

bool padControlBound(int32_t row, GamepadControl control) {
    return row >= 0 && row < ControlCount && contains(rows()[row].pads, static_cast<int32_t>(control));
}

uint32_t joyButtonsOfPad(const GamepadState& pad) {
    const std::vector<Binding>& bindings = rows();
    uint32_t buttons = 0;
    for (int32_t i = 0; i < ControlCount; ++i)
        for (int32_t control : bindings[i].pads)
            if (gamepadHeld(pad, static_cast<GamepadControl>(control))) buttons |= Controls[i].joyButtons;
    return buttons;
}

bool bindKey(int32_t row, uint32_t virtualKey) {
    if (row < 0 || row >= ControlCount || !keysBindable(Controls[row]) || virtualKey == 0) return false;
    // The key leaves its old row, which may end up with no key at all; the chosen row's earlier
    // keys go too, replaced by this one.
    for (Binding& other : rows()) removeValue(other.keys, virtualKey);
    rows()[row].keys = {virtualKey};
    return true;
}

bool bindPadControl(int32_t row, GamepadControl control) {
    if (row < 0 || row >= ControlCount || !padsBindable(Controls[row])) return false;
    for (Binding& other : rows()) removeValue(other.pads, static_cast<int32_t>(control));
    rows()[row].pads = {static_cast<int32_t>(control)};
    return true;
}
