/*
 * Keeps a settings file as a list of lines, each stored as read beside the name and value found in
 * it. The constructor splits the text and parses each line once; value and set then search by the
 * parsed name, and text joins the stored lines again. A changed line has its text and its value
 * replaced together, so the two stay in step.
 */
#include "app/settings_text.h"

#include <sstream>

namespace {

std::string trimmed(const std::string& s) {
    size_t start = s.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t");
    return s.substr(start, end - start + 1);
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Only what stands before the first # counts. A name that is missing or holds another character,
// as the space in "music volume = 5", marks the line damaged, but its text is still kept.
SettingsText::Line parseLine(const std::string& text) {
    SettingsText::Line line;
    line.text = text;
    std::string content = trimmed(text.substr(0, text.find('#')));
    if (content.empty()) return line;
    size_t equals = content.find('=');
    std::string name = equals == std::string::npos ? "" : trimmed(content.substr(0, equals));
    bool nameOk = !name.empty();
    for (char c : name) nameOk = nameOk && isNameCharacter(c);
    if (!nameOk) {
        line.damaged = true;
        return line;
    }
    line.name = name;
    line.value = trimmed(content.substr(equals + 1));
    return line;
}

// The line with its value replaced: what stood before the value and the
// comment after it are kept.
std::string withValue(const std::string& text, const std::string& value) {
    // The line must have a name, which puts its = before any #. With the value false, "vsync =
    // true # note" becomes "vsync = false  # note".
    size_t equals = text.find('=');
    size_t comment = text.find('#', equals);
    std::string before = text.substr(0, equals + 1);
    std::string after = comment == std::string::npos ? "" : "  " + text.substr(comment);
    return before + " " + value + after;
}

}  // namespace

SettingsText::SettingsText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // written on Windows
        content.push_back(parseLine(line));
    }
}

// The search runs on after a match, so the last line wins; out is untouched when nothing matches.
// The name must not be empty, as comments and blank lines have an empty one.
bool SettingsText::value(const std::string& name, std::string& out) const {
    bool found = false;
    for (const Line& line : content)
        if (line.name == name) {
            out = line.value;
            found = true;
        }
    return found;
}

void SettingsText::set(const std::string& name, const std::string& value) {
    bool found = false;
    for (Line& line : content) {
        if (line.name != name) continue;
        found = true;
        // An equal value leaves the line's own spacing alone.
        if (line.value == value) continue;
        line.text = withValue(line.text, value);
        line.value = value;
    }
    if (!found) content.push_back(parseLine(name + " = " + value));
}

std::string SettingsText::text() const {
    std::string text;
    for (const Line& line : content) text += line.text + "\n";
    return text;
}
