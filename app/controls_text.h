// The table of controls (app/controls.h) as each text that lists the keys
// shows it: `kestrune --help`, the README's Markdown table, the manual's
// CONTROLS entries and the Windows README.txt. Each shows the first bindings
// (the settings file may change them). The last three are kept in their
// files and held to these by a test (kestrune-controls --check).
#pragma once
#include <string>

// Lines of two spaces, the keys in a column, the effect wrapped beside them
// and a line for the pad and joystick; no blank line.
std::string controlsHelpText();
// The table's rows, its header included; no blank line.
std::string controlsMarkdown();
// .TP entries; no .PP or .SH line.
std::string controlsManual();

// One row's columns.
struct ControlColumns {
    std::string keys, mouse, pad, joystick, effect, setting;
};
ControlColumns controlColumns(int32_t row);
