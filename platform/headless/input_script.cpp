/*
 * Turns script text into input events and applies them to the input state. parseInputScript hands
 * each line to parseLine, which fills one InputEvent or returns the reason it cannot; the first
 * reason ends the parse and becomes the message. Control names are matched exactly against
 * KeyNames, and an unknown one goes to suggestControl for a hint. A name's position in that table
 * is its KeyCode, so the two orders must stay the same. Applying is a separate step:
 * applyInputEvent does not look at the turn, so its caller must pick the moment.
 */
#include "platform/headless/input_script.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <sstream>

#include "app/input.h"
#include "platform/headless/near_names.h"

namespace {

// In KeyCode order.
const char* const KeyNames[KeyCodeCount] = {
    "KeyNone",     "KeyLeft",    "KeyRight",   "KeyUp",      "KeyDown",    "KeySpace",    "KeyEnter",
    "KeyEscape",   "KeyShift",   "KeyCtrl",    "KeyAlt",     "Key0",       "Key1",        "Key2",
    "Key3",        "Key4",       "Key5",       "Key6",       "Key7",       "Key8",        "Key9",
    "KeyA",        "KeyB",       "KeyC",       "KeyD",       "KeyE",       "KeyF",        "KeyG",
    "KeyH",        "KeyI",       "KeyJ",       "KeyK",       "KeyL",       "KeyM",        "KeyN",
    "KeyO",        "KeyP",       "KeyQ",       "KeyR",       "KeyS",       "KeyT",        "KeyU",
    "KeyV",        "KeyW",       "KeyX",       "KeyY",       "KeyZ",       "MouseLeft",   "MouseRight",
    "MouseMiddle", "Reserved1",  "Reserved2",  "JoyButton1", "JoyButton2", "JoyButton3",  "JoyButton4",
    "JoyButton5",  "JoyButton6", "JoyButton7", "JoyButton8", "JoyButton9", "JoyButton10", "JoyZPlus",
    "JoyZMinus",   "JoyPov",
};

// strtof held to what from_chars takes: no '+', no space before, no hex, no
// overflow (the web build's C++ library has no from_chars for floats).
bool toFloat(const std::string& s, float& out) {
    // An empty string has to be refused here: strtof would convert nothing and leave end at the
    // start, which is also the string's end, so it would pass as 0.
    if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])) ||
        s.find_first_of("xX") != std::string::npos)
        return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so an old ERANGE could otherwise
    // count against this number.
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    // The whole string must be used up, so 1.5z fails. ERANGE with an infinite result is overflow,
    // as for 1e99, while a written inf or nan passes and is left to applyInputEvent.
    return end == s.c_str() + s.size() && !(errno == ERANGE && std::isinf(out));
}

// The controls by what they are, each a run of KeyCodes from first to last.
struct ControlGroup {
    // Both ends belong to the run, and controlNameTable may step through the codes between them,
    // so a group must be contiguous in KeyCode.
    KeyCode first, last;
    const char* what;
};
const ControlGroup ControlGroups[] = {
    {KeyLeft, KeyDown, "the arrow keys"},
    {KeySpace, KeyAlt, "Space, Enter, Esc, Shift, Ctrl, Alt (either side)"},
    {Key0, Key9, "the digit keys"},
    {KeyA, KeyZ, "the letter keys"},
    {MouseLeft, MouseMiddle, "the mouse buttons"},
    {JoyButton1, JoyButton10, "joystick and gamepad buttons 1 to 10"},
    {JoyZPlus, JoyZMinus, "the joystick's Z axis, pushed one way or the other"},
    {JoyPov, JoyPov, "the joystick's hat, pushed any way"},
    {KeyNone, KeyNone, "no control: does nothing"},
    {Reserved1, Reserved2, "unused codes: do nothing"},
};

// Names other programs give keys (browsers, SDL, the keys' own labels),
// which a script author may well try first.
struct OtherName {
    const char* name;
    KeyCode code;
};
// These serve hints and are not accepted in a script: +Esc is still an error, whose message names
// KeyEscape.
const OtherName OtherNames[] = {
    {"ShiftLeft", KeyShift},
    {"ShiftRight", KeyShift},
    {"LShift", KeyShift},
    {"RShift", KeyShift},
    {"ControlLeft", KeyCtrl},
    {"ControlRight", KeyCtrl},
    {"Control", KeyCtrl},
    {"LCtrl", KeyCtrl},
    {"RCtrl", KeyCtrl},
    {"AltLeft", KeyAlt},
    {"AltRight", KeyAlt},
    {"LAlt", KeyAlt},
    {"RAlt", KeyAlt},
    {"Esc", KeyEscape},
    {"Return", KeyEnter},
    {"ArrowLeft", KeyLeft},
    {"ArrowRight", KeyRight},
    {"ArrowUp", KeyUp},
    {"ArrowDown", KeyDown},
    {"LeftButton", MouseLeft},
    {"RightButton", MouseRight},
    {"MiddleButton", MouseMiddle},
};

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads one line into e; returns why it is not an event, or "" when it is
// one (or is empty: then `empty` is set).
std::string parseLine(const std::string& line, InputEvent& e, bool& empty) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::string turn, what, x, y, extra;
    empty = !(in >> turn);
    if (empty) return "";
    const char* end = turn.data() + turn.size();
    auto [p, ec] = std::from_chars(turn.data(), end, e.turn);
    // from_chars stops at the first character it cannot use, so 12x and 1.5 leave p short of end;
    // a turn too large for int32_t sets ec.
    if (ec != std::errc() || p != end || e.turn < 0)
        return "the turn '" + turn + "' is not a whole number of 0 or more";
    if (!(in >> what)) return "nothing follows the turn";
    if (what == "mouse" || what == "stick") {
        e.kind = what == "mouse" ? InputEvent::Mouse : InputEvent::Stick;
        if (!(in >> x >> y) || !toFloat(x, e.x) || !toFloat(y, e.y)) return what + " needs two numbers X Y";
        if (in >> extra) return "unexpected '" + extra + "' after the event";
        return "";
    }
    // The length test turns away a lone + or -, which would leave an empty name.
    if (what.size() < 2 || (what[0] != '+' && what[0] != '-'))
        return "expected +NAME, -NAME, mouse X Y or stick X Y, not '" + what + "'";
    if (in >> extra) return "unexpected '" + extra + "' after the event";
    e.kind = what[0] == '+' ? InputEvent::Press : InputEvent::Release;
    std::string name = what.substr(1);
    if (!keyCodeFromName(name, e.code)) return "unknown control '" + name + "'" + suggestControl(name);
    return "";
}

}  // namespace

bool keyCodeFromName(const std::string& name, KeyCode& out) {
    for (int32_t i = 0; i < KeyCodeCount; ++i)
        if (name == KeyNames[i]) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    return false;
}

const std::vector<std::string>& controlNames() {
    static const std::vector<std::string> names(std::begin(KeyNames), std::end(KeyNames));
    return names;
}

std::string controlNameTable() {
    constexpr size_t Column = 36;  // where the descriptions start
    std::string table;
    for (const ControlGroup& g : ControlGroups) {
        // Numbered runs are written as a range; the others name each control.
        std::string names = "  ";
        // A difference of 6 means seven codes: the ten digits become Key0 to Key9, while the six
        // from KeySpace to KeyAlt are listed one by one.
        if (g.last - g.first >= 6) {
            names += std::string(KeyNames[g.first]) + " to " + KeyNames[g.last];
        } else {
            for (int32_t c = g.first; c <= g.last; ++c)
                names += std::string(c == g.first ? "" : " ") + KeyNames[c];
        }
        // At least two spaces part the names from the description. The arrow keys take 32
        // characters and get 4 spaces; names past 34 push the description to a new line, which
        // also keeps the unsigned subtraction from wrapping.
        names += names.size() + 2 > Column ? "\n" + std::string(Column, ' ')
                                           : std::string(Column - names.size(), ' ');
        table += names + g.what + "\n";
    }
    return table;
}

std::string suggestControl(const std::string& name) {
    for (const OtherName& other : OtherNames)
        if (lowerCase(name) == lowerCase(other.name))
            return std::string(" (did you mean ") + KeyNames[other.code] + "?)";
    return didYouMean(name, controlNames());
}

// Appends to events without clearing it, in script order and not sorted by turn. On failure the
// events of earlier lines stay in it.
bool parseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& message) {
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the script.
    for (int number = 1; std::getline(in, line); ++number) {
        InputEvent e;
        bool empty = false;
        std::string why = parseLine(line, e, empty);
        if (!why.empty()) {
            message = "line " + std::to_string(number) + ": '" + line + "': " + why;
            return false;
        }
        if (!empty) events.push_back(e);
    }
    return true;
}

void applyInputEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Press:
        case InputEvent::Release: setKeyDown(e.code, e.kind == InputEvent::Press); break;
        case InputEvent::Mouse:
            // As from a device: a position no window message carries is ignored,
            // a stick reading outside -1..1 or not a number is centred.
            if (isMousePosition({e.x, e.y})) InputState.mousePos = {e.x, e.y};
            break;
        case InputEvent::Stick: InputState.stickLeft = stickOrCentred({e.x, e.y}); break;
    }
}
