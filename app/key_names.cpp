/*
 * Translates virtual keys and pad controls to text and back. The reverse lookups search the same
 * names the forward ones give, so a new name needs adding in one place only. Key labels are
 * derived from key names, while pad labels have a column of their own.
 */
#include "app/key_names.h"

#include <cctype>

namespace {

struct NamedKey {
    uint32_t virtualKey;
    const char* name;
};

// Letters, digits and F1 to F12 are named by rule; these by this table.
constexpr NamedKey NamedKeys[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},    {0x0D, "Enter"},  {0x10, "Shift"},   {0x11, "Ctrl"},
    {0x12, "Alt"},       {0x1B, "Esc"},    {0x20, "Space"},  {0x21, "Page_Up"}, {0x22, "Page_Down"},
    {0x23, "End"},       {0x24, "Home"},   {0x25, "Left"},   {0x26, "Up"},      {0x27, "Right"},
    {0x28, "Down"},      {0x2D, "Insert"}, {0x2E, "Delete"},
};

struct PadName {
    const char* name;   // in the settings file
    const char* label;  // for people
};

// In GamepadControl order.
constexpr PadName PadNames[GamepadControlCount] = {
    {"A", "A"},
    {"B", "B"},
    {"X", "X"},
    {"Y", "Y"},
    {"Back", "Back"},
    {"Guide", "Guide"},
    {"Start", "Start"},
    {"Left_Stick_Click", "left stick click"},
    {"Right_Stick_Click", "right stick click"},
    {"Left_Shoulder", "left shoulder"},
    {"Right_Shoulder", "right shoulder"},
    {"Dpad_Up", "d-pad up"},
    {"Dpad_Down", "d-pad down"},
    {"Dpad_Left", "d-pad left"},
    {"Dpad_Right", "d-pad right"},
    {"Left_Trigger", "left trigger"},
    {"Right_Trigger", "right trigger"},
};

// Compares without regard to case. The casts matter because tolower is undefined for negative char
// values.
bool sameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both texts must end together, otherwise "Page" would match "Page_Up".
    return i == a.size() && !b[i];
}

std::string spaced(std::string name) {
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

}  // namespace

std::string keyName(uint32_t virtualKey) {
    // The virtual-key codes of digits and letters equal their ASCII codes, so the code itself is
    // the name: 0x57 gives "W".
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return std::string(1, static_cast<char>(virtualKey));
    // 0x74 - 0x70 + 1 = 5, hence "F5".
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) {
        std::string name = "F";  // appended, not "F" + text: mingw's GCC 12 warns wrongly there (-Wrestrict)
        return name += std::to_string(virtualKey - 0x70 + 1);
    }
    for (const NamedKey& key : NamedKeys)
        if (key.virtualKey == virtualKey) return key.name;
    return "";
}

uint32_t keyForName(const std::string& name) {
    // Starts at 1 because 0 is the answer for no key. Codes without a name are skipped, or an
    // empty text would match the first of them.
    for (uint32_t key = 1; key <= 0xFF; ++key)
        if (!keyName(key).empty() && sameLetters(name, keyName(key).c_str())) return key;
    return 0;
}

std::string padControlName(GamepadControl control) {
    return control >= 0 && control < GamepadControlCount ? PadNames[control].name : "";
}

int32_t padControlForName(const std::string& name) {
    // The index is returned as the control, so PadNames must keep its order; 0 is a valid control,
    // which is why a miss gives -1.
    for (int32_t i = 0; i < GamepadControlCount; ++i)
        if (sameLetters(name, PadNames[i].name)) return i;
    return -1;
}

// For display only: keyForName does not take "Page Down" back, since it expects the underscore.
std::string keyLabel(uint32_t virtualKey) { return spaced(keyName(virtualKey)); }

std::string padControlLabel(GamepadControl control) {
    return control >= 0 && control < GamepadControlCount ? PadNames[control].label : "";
}
