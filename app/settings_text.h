// The settings file as text the player may edit: lines of NAME = VALUE, `#`
// starting a comment (on a line of its own or after a value). It is read and
// written back line by line, so a comment, a blank line, a line the game does
// not know and the order of everything stay as the player left them; only the
// values the game sets change, and settings the file lacks are added at its
// end.
#pragma once
#include <string>
#include <vector>

class SettingsText {
public:
    struct Line {
        std::string text;      // as read (without its line end)
        std::string name;      // empty: a comment, a blank line or a line that is no NAME = VALUE
        std::string value;     // trimmed, without a trailing comment
        bool damaged = false;  // neither blank, a comment nor NAME = VALUE
    };

    explicit SettingsText(const std::string& text = "");

    const std::vector<Line>& lines() const { return content; }

    // The value of the last line that names it; false when none does.
    bool value(const std::string& name, std::string& out) const;

    // Gives name the value: in every line that names it (its comment after
    // the value kept), or in a new line at the end.
    void set(const std::string& name, const std::string& value);

    // The whole text, each line ended by "\n".
    std::string text() const;

private:
    std::vector<Line> content;
};
