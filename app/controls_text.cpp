/*
 * Turns each row of Controls into six strings and lays them out three ways: wrapped columns, a
 * Markdown table and manual entries. All three go through controlColumns, where null texts become
 * empty ones. The keys and pads come from the table's defaults, not from the current bindings, so
 * the text is the same whatever the player has bound.
 */
#include "app/controls_text.h"

#include <sstream>
#include <vector>

#include "app/controls.h"
#include "app/key_names.h"

namespace {

constexpr size_t KeyColumn = 20;  // where the effect starts in the help text
constexpr size_t Width = 78;

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string text;
    for (const std::string& part : parts) {
        // Empty parts are dropped together with their separator, so callers can pass "" for a
        // column that a row lacks.
        if (part.empty()) continue;
        if (!text.empty()) text += between;
        text += part;
    }
    return text;
}

std::string keysOf(const Control& row) {
    // A keyText of "" is used as it stands, leaving the column empty; only a null one has the
    // labels made from the row's keys.
    if (row.keyText) return row.keyText;
    std::vector<std::string> names;
    for (uint32_t key : row.keys)
        if (key) names.push_back(keyLabel(key));
    std::string text = joined(names, ", ");
    return row.keyNote && !text.empty() ? text + " " + row.keyNote : text;
}

std::string padsOf(const Control& row) {
    if (row.padText) return row.padText;
    std::vector<std::string> names;
    for (int32_t pad : row.pads)
        if (pad != NoPad) names.push_back(padControlLabel(static_cast<GamepadControl>(pad)));
    return joined(names, ", ");
}

// Words of text filled into lines of at most width - indent characters.
std::vector<std::string> wrapped(const std::string& text, size_t room) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        // The 1 is the space before the word: with room for 58, a line of 50 takes a word of 7 but
        // not one of 8. A word longer than the room gets a line to itself, uncut.
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

ControlColumns controlColumns(int32_t index) {
    // index is not checked here and must be from 0 to ControlCount - 1.
    const Control& row = Controls[index];
    ControlColumns c;
    c.keys = keysOf(row);
    c.mouse = row.mouse ? row.mouse : "";
    c.pad = padsOf(row);
    c.joystick = row.joystick ? row.joystick : "";
    c.effect = row.effect;
    c.setting = row.name ? row.name : "";
    return c;
}

std::string controlsHelpText() {
    std::string text;
    for (int32_t i = 0; i < ControlCount; ++i) {
        ControlColumns c = controlColumns(i);
        // A row no key or mouse button works is headed by the joystick's control.
        if (c.keys.empty() && c.mouse.empty() && c.pad.empty()) {
            c.keys = "joystick " + c.joystick;
            // Emptied so that the line of other devices below does not name the joystick control
            // again.
            c.joystick.clear();
        }
        std::string head = "  " + joined({c.keys, c.mouse.empty() ? "" : "mouse: " + c.mouse}, ", ");
        std::vector<std::string> lines = wrapped(c.effect, Width - KeyColumn);
        std::string others = joined(
            {c.pad.empty() ? "" : "pad: " + c.pad, c.joystick.empty() ? "" : "joystick: " + c.joystick},
            "; ");
        for (const std::string& line : wrapped(others, Width - KeyColumn)) lines.push_back(line);
        // At least one space must follow the head: 19 characters still fit, 20 take a line of
        // their own. This also keeps KeyColumn - head.size(), an unsigned difference, from
        // wrapping round.
        if (head.size() + 1 > KeyColumn) {
            text += head + "\n";
            head.clear();
        }
        for (const std::string& line : lines) {
            text += head + std::string(KeyColumn - head.size(), ' ') + line + "\n";
            head.clear();
        }
    }
    return text;
}

std::string controlsMarkdown() {
    std::string text =
        "| keyboard | mouse | gamepad | other joysticks | effect | setting |\n"
        "|---|---|---|---|---|---|\n";
    for (int32_t i = 0; i < ControlCount; ++i) {
        ControlColumns c = controlColumns(i);
        std::string setting = c.setting.empty() ? "" : "`" + c.setting + "`";
        text += "| " + c.keys + " | " + c.mouse + " | " + c.pad + " | " + c.joystick + " | " + c.effect +
                " | " + setting + " |\n";
    }
    return text;
}

std::string controlsManual() {
    std::string text;
    for (int32_t i = 0; i < ControlCount; ++i) {
        ControlColumns c = controlColumns(i);
        std::string tag = joined({c.keys, c.mouse.empty() ? "" : "the mouse's " + c.mouse}, " or ");
        // A row with neither key nor mouse text is headed by its pad and joystick controls, so
        // "step sideways" gets the tag "Z axis".
        if (tag.empty()) tag = joined({c.pad, c.joystick}, ", ");
        // Effects in the table start in lower case and have no full stop, so both are supplied
        // here.
        text += ".TP\n.B " + tag + "\n" + capitalised(c.effect) + ".\n";
        std::string others = joined({c.pad.empty() ? "" : "Gamepad: " + c.pad + ".",
                                     c.joystick.empty() ? "" : "Other joysticks: " + c.joystick + "."},
                                    " ");
        if (!others.empty()) text += ".br\n" + others + "\n";
    }
    return text;
}
