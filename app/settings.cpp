/*
 * Turns the player's settings file into a Settings value and back, and hands values on to the
 * sound, the input and the replay switch. One table, built by fields(), gives each setting its
 * name, reader and writer, so parsing, problem messages and saving all follow from it.
 * loadPlayerSettings fills current, keeps the path and text it read and ends with applySettings;
 * saveSettings merges current into that kept text. Loading has to come first: until then the path
 * is empty and a save succeeds without writing.
 */
#include "app/settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/input.h"
#include "app/key_names.h"
#include "app/replay.h"
#include "app/settings_text.h"
#include "app/user_folders.h"
#include "sound/mixer.h"

namespace {

Settings current;
std::string loadedPath;  // empty until the player's file was read
std::string loadedText;  // its text, for writing back

// The whole text has to be the number: from_chars takes no leading space or plus sign, and for 80%
// it stops before the end, which is refused. Both bounds are allowed, and out keeps its value on
// failure.
bool toInt(const std::string& text, int32_t& out, int32_t low, int32_t high) {
    const char* end = text.data() + text.size();
    int32_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || value < low || value > high) return false;
    out = value;
    return true;
}

bool toFloat(const std::string& text, float& out, float low, float high) {
    char* end = nullptr;
    // strtof reads nothing from an empty text, which would leave end at the text's end too, hence
    // the test for empty. It also accepts nan, which passes both range tests because ordering
    // comparisons with it are false; isfinite refuses it.
    float value = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < low ||
        value > high)
        return false;
    out = value;
    return true;
}

bool toBool(const std::string& text, bool& out) {
    bool yes = text == "yes" || text == "on", no = text == "no" || text == "off";
    if (yes || no) out = yes;
    return yes || no;
}

// "X,Y", or "centred" for where the system puts the window.
bool toPosition(const std::string& text, Settings& s) {
    if (text == "centred") {
        s.windowPlaced = false;
        return true;
    }
    size_t comma = text.find(',');
    if (comma == std::string::npos || !toInt(text.substr(0, comma), s.windowX, -100000, 100000) ||
        !toInt(text.substr(comma + 1), s.windowY, -100000, 100000))
        return false;
    s.windowPlaced = true;
    return true;
}

// "auto", "off" or pictures a second.
bool toFrameCap(const std::string& text, int32_t& cap) {
    if (text == "auto" || text == "off") {
        cap = text == "auto" ? FrameCapAuto : FrameCapOff;
        return true;
    }
    return toInt(text, cap, 10, 1000);
}

bool toSize(const std::string& text, int32_t& width, int32_t& height) {
    size_t x = text.find('x');
    // Both halves are read into locals, so 800x100, whose height is under 200, leaves the width
    // alone as well.
    int32_t w = 0, h = 0;
    if (x == std::string::npos || !toInt(text.substr(0, x), w, 320, 16384) ||
        !toInt(text.substr(x + 1), h, 200, 16384))
        return false;
    width = w;
    height = h;
    return true;
}

std::string boolText(bool value) { return value ? "yes" : "no"; }

std::string floatText(float value) {
    char text[32];
    // %g gives up to six significant digits and no trailing zeros, so 0.1f is written as 0.1 and
    // not 0.100000001.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// "W, Up" and back; every name must be known and the list at most MaxBound
// long; "none" is the empty list.
template <typename T>
bool toList(const std::string& text, std::vector<T>& out, T (*forName)(const std::string&), T none) {
    if (text == "none") {
        out.clear();
        return true;
    }
    // Names gather here and replace out only when all are known and not too many, so a refused
    // line loses nothing of the old list.
    std::vector<T> items;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // Blanks around a name are dropped: "W, Up" splits into W and Up. An item with nothing
        // else in it, as in "W,,Up", refuses the whole list, but a comma at the very end adds no
        // item.
        size_t start = item.find_first_not_of(" \t"), end = item.find_last_not_of(" \t");
        if (start == std::string::npos) return false;
        T value = forName(item.substr(start, end - start + 1));
        if (value == none) return false;
        items.push_back(value);
    }
    if (items.size() > static_cast<size_t>(MaxBound)) return false;
    out = items;
    return true;
}

uint32_t keyOf(const std::string& name) { return keyForName(name); }
int32_t padOf(const std::string& name) { return padControlForName(name); }

std::string keysText(const std::vector<uint32_t>& keys) {
    std::string text;
    for (uint32_t key : keys) text += (text.empty() ? "" : ", ") + keyName(key);
    return text.empty() ? "none" : text;
}

std::string padsText(const std::vector<int32_t>& pads) {
    std::string text;
    for (int32_t pad : pads)
        text += (text.empty() ? "" : ", ") + padControlName(static_cast<GamepadControl>(pad));
    return text.empty() ? "none" : text;
}

// One setting of the file: its name, what a good value is, how it is read
// and written.
struct Field {
    std::string name;
    std::string wants;
    // May leave the Settings half changed when it returns false, so it is to be run on a copy.
    std::function<bool(Settings&, const std::string&)> read;
    std::function<std::string(const Settings&)> write;
};

// Besides its member in Settings, a new setting needs only a row here to be read, reported and
// saved. The range named in the wants text is not tied to the one the reader tests, so change both
// together.
std::vector<Field> fields() {
    std::vector<Field> list = {
        {"music_volume", "a whole number from 0 to 100",
         [](Settings& s, const std::string& v) { return toInt(v, s.musicVolume, 0, 100); },
         [](const Settings& s) { return std::to_string(s.musicVolume); }},
        {"effects_volume", "a whole number from 0 to 100",
         [](Settings& s, const std::string& v) { return toInt(v, s.effectsVolume, 0, 100); },
         [](const Settings& s) { return std::to_string(s.effectsVolume); }},
        {"mouse_sensitivity", "a number from 0.1 to 10",
         [](Settings& s, const std::string& v) { return toFloat(v, s.mouseSensitivity, 0.1f, 10.0f); },
         [](const Settings& s) { return floatText(s.mouseSensitivity); }},
        {"invert_pitch", "yes or no",
         [](Settings& s, const std::string& v) { return toBool(v, s.invertPitch); },
         [](const Settings& s) { return boolText(s.invertPitch); }},
        {"window_size", "WIDTHxHEIGHT, at least 320x200",
         [](Settings& s, const std::string& v) { return toSize(v, s.windowWidth, s.windowHeight); },
         [](const Settings& s) {
             return std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight);
         }},
        {"window_position", "X,Y or centred",
         [](Settings& s, const std::string& v) { return toPosition(v, s); },
         [](const Settings& s) {
             return s.windowPlaced ? std::to_string(s.windowX) + "," + std::to_string(s.windowY) : "centred";
         }},
        {"full_screen", "yes or no",
         [](Settings& s, const std::string& v) { return toBool(v, s.fullScreen); },
         [](const Settings& s) { return boolText(s.fullScreen); }},
        {"vsync", "yes or no", [](Settings& s, const std::string& v) { return toBool(v, s.vsync); },
         [](const Settings& s) { return boolText(s.vsync); }},
        {"frame_cap", "auto, off or pictures a second from 10 to 1000",
         [](Settings& s, const std::string& v) { return toFrameCap(v, s.frameCap); },
         [](const Settings& s) {
             return s.frameCap == FrameCapAuto  ? "auto"
                    : s.frameCap == FrameCapOff ? "off"
                                                : std::to_string(s.frameCap);
         }},
        {"keep_last_replay", "yes or no",
         [](Settings& s, const std::string& v) { return toBool(v, s.keepLastReplay); },
         [](const Settings& s) { return boolText(s.keepLastReplay); }},
    };
    for (int32_t i = 0; i < ControlCount; ++i) {
        const Control& row = Controls[i];
        // The lambdas outlive this loop, so they capture the index by value; it picks the same row
        // in bindings as in Controls.
        size_t r = static_cast<size_t>(i);
        if (keysBindable(row))
            list.push_back({std::string("key_") + row.name, "key names separated by commas, or none",
                            [r](Settings& s, const std::string& v) {
                                return toList<uint32_t>(v, s.bindings[r].keys, keyOf, 0);
                            },
                            [r](const Settings& s) { return keysText(s.bindings[r].keys); }});
        if (padsBindable(row))
            list.push_back({std::string("pad_") + row.name, "pad control names separated by commas, or none",
                            [r](Settings& s, const std::string& v) {
                                return toList<int32_t>(v, s.bindings[r].pads, padOf, -1);
                            },
                            [r](const Settings& s) { return padsText(s.bindings[r].pads); }});
    }
    return list;
}

const char* const NewFileHeader =
    "# Kestrune's settings: NAME = VALUE, one a line; # starts a comment.\n"
    "# The game writes its values back here and keeps your comments and any\n"
    "# line it does not know. Keys and pad controls are named as kestrune --help\n"
    "# names them (W, Space, F5, Page_Down; A, Start, Left_Shoulder, Dpad_Up).\n";

std::string lineLabel(const std::string& fileName, size_t number, const std::string& text) {
    return "Kestrune: " + fileName + " line " + std::to_string(number) + ": '" + text + "': ";
}

std::string readFile(const std::string& path, bool& exists) {
    // A file that cannot be opened gives an empty text, from which the defaults follow. Binary
    // mode keeps line ends as they are, so the comparison in saveSettings works on the bytes the
    // file held.
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

Settings& currentSettings() { return current; }

Settings settingsFromText(const std::string& text, const std::string& fileName,
                          std::vector<std::string>& problems) {
    // Starts from the defaults and takes the lines in order, so the last good line for a name wins
    // and a setting without one keeps its default.
    Settings settings;
    std::vector<Field> known = fields();
    SettingsText file(text);
    for (size_t i = 0; i < file.lines().size(); ++i) {
        const SettingsText::Line& line = file.lines()[i];
        if (line.damaged) {
            problems.push_back(lineLabel(fileName, i + 1, line.text) +
                               "not NAME = VALUE; the line is left as it is");
            continue;
        }
        if (line.name.empty()) continue;
        const Field* field = nullptr;
        for (const Field& f : known)
            if (f.name == line.name) field = &f;
        if (!field) {
            problems.push_back(lineLabel(fileName, i + 1, line.text) +
                               "no such setting; the line is left as it is");
            continue;
        }
        // A reader may store half a value before it refuses: a window_position of 500,abc sets
        // windowX and then fails on the second number. The copy is dropped then, and the message
        // shows the value still in force.
        Settings tried = settings;
        if (field->read(tried, line.value)) {
            settings = tried;
        } else {
            problems.push_back(lineLabel(fileName, i + 1, line.text) + line.name + " wants " + field->wants +
                               "; it stays " + field->write(settings));
        }
    }
    return settings;
}

std::string settingsText(const Settings& settings, const std::string& original) {
    SettingsText file(original.empty() ? NewFileHeader : original);
    for (const Field& field : fields()) file.set(field.name, field.write(settings));
    return file.text();
}

std::string settingsPath() {
    std::string folder = userConfigFolder();
    return folder.empty() ? "" : (std::filesystem::path(folder) / "settings.txt").string();
}

void loadPlayerSettings(const std::function<void(const std::string&)>& report) {
    loadedPath = settingsPath();
    bool exists = false;
    loadedText = loadedPath.empty() ? "" : readFile(loadedPath, exists);
    std::vector<std::string> problems;
    current = settingsFromText(loadedText, loadedPath, problems);
    for (const std::string& problem : problems) report(problem);
    if (loadedPath.empty()) {
        std::string why;
        // Called only for its words: with an empty folder it puts the reason there is none into
        // why.
        ensureFolder("", why);
        report("Kestrune: settings are not kept: " + why);
    }
    applySettings();
}

bool saveSettings(std::string& why) {
    if (loadedPath.empty()) return true;
    std::filesystem::path path(loadedPath);
    if (!ensureFolder(path.parent_path().string(), why)) return false;
    std::string text = settingsText(current, loadedText);
    // Nothing changed, so the file is not touched. With no file yet, loadedText is empty and
    // differs, so the first save creates one.
    if (text == loadedText) return true;
    std::filesystem::path fresh = path;
    fresh += ".new";
    {
        // The inner block closes the stream before the rename, which some systems refuse for an
        // open file. The flush comes before the test so that a full disk shows in out.
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            why = "cannot write " + fresh.string();
            std::error_code ignored;
            std::filesystem::remove(fresh, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(fresh, path, error);
    if (error) {
        why = "cannot replace " + path.string() + ": " + error.message();
        return false;
    }
    // Updated only after the rename; were it set earlier, a failed save would look unchanged next
    // time and be skipped.
    loadedText = text;
    return true;
}

// Window size and position, full screen, vsync and the frame cap are not passed on here. The
// volumes go from percent to a fraction, 75 becoming 0.75.
void applySettings() {
    currentBindings() = current.bindings;
    setMusicVolume(static_cast<float>(current.musicVolume) / 100.0f);
    setEffectsVolume(static_cast<float>(current.effectsVolume) / 100.0f);
    setMouseScale(current.mouseSensitivity, current.invertPitch);
    keepLastGame = current.keepLastReplay;
}
