/*
 * Checks the input script from text to effect: parsing lines into events, the messages for bad
 * lines, the control names, and what events do to the input state. Names are tested against
 * controlNames(), whose order is that of KeyCode, and the README's table and the help text must
 * both list that same set. The two helpers in the middle turn those tables back into plain names
 * for the comparison. InputState is global, so the test that applies events resets it before and
 * after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/headless/input_script.h"

namespace {

// Seven lines give five events, as the comment line and the empty line yield none. Events keep the
// order of the lines and are not sorted by turn: the one for turn 12 stays ahead of the one for
// turn 3.
TEST(InputScript, ParsesEveryKindOfEvent) {
    std::vector<InputEvent> events;
    std::string message;
    ASSERT_TRUE(
        parseInputScript("# a run\n"
                         "0 +KeyW\n"
                         "\n"
                         "  12 -KeyW   # let go\n"
                         "3 mouse 640 -20.5\n"
                         "4 stick 0.5 -1\n"
                         "5 +JoyPov\n",
                         events, message))
        << message;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, InputEvent::Press);
    EXPECT_EQ(events[0].code, KeyW);
    EXPECT_EQ(events[1].turn, 12);
    EXPECT_EQ(events[1].kind, InputEvent::Release);
    EXPECT_EQ(events[2].kind, InputEvent::Mouse);
    EXPECT_EQ(events[2].y, -20.5f);
    EXPECT_EQ(events[3].kind, InputEvent::Stick);
    EXPECT_EQ(events[4].code, JoyPov);
}

TEST(InputScript, ABadLineIsQuotedWithTheReason) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"1 +KeyWW", "unknown control 'KeyWW' (did you mean KeyW?)"},
        {"1 +keyw", "unknown control 'keyw' (did you mean KeyW?)"},
        {"1 -space", "unknown control 'space' (did you mean KeySpace?)"},
        {"1 +MuseRight", "unknown control 'MuseRight' (did you mean MouseRight?)"},
        {"1 +Jump", "unknown control 'Jump'"},
        // Other programs' names for a key, and names cut short.
        {"1 +ShiftLeft", "unknown control 'ShiftLeft' (did you mean KeyShift?)"},
        {"1 +controlright", "unknown control 'controlright' (did you mean KeyCtrl?)"},
        {"1 +Esc", "unknown control 'Esc' (did you mean KeyEscape?)"},
        {"1 +ArrowUp", "unknown control 'ArrowUp' (did you mean KeyUp?)"},
        {"1 +KeyEsc", "unknown control 'KeyEsc' (did you mean KeyEscape?)"},
        {"1 +Mouse", "unknown control 'Mouse' (did you mean MouseLeft, MouseRight or MouseMiddle?)"},
        {"x +KeyW", "the turn 'x' is not a whole number of 0 or more"},
        {"-1 +KeyW", "the turn '-1' is not a whole number of 0 or more"},
        {"1 KeyW", "expected +NAME, -NAME, mouse X Y or stick X Y, not 'KeyW'"},
        {"1 mouse 3", "mouse needs two numbers X Y"},
        {"1 stick a b", "stick needs two numbers X Y"},
        {"1 +KeyW extra", "unexpected 'extra' after the event"},
        {"1 mouse 1 2 3", "unexpected '3' after the event"},
        {"1", "nothing follows the turn"},
    };
    // The bad line comes second, after a good one, so the message must count lines from 1 and name
    // the line that failed.
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        std::string message;
        EXPECT_FALSE(parseInputScript(std::string("0 +KeyE\n") + c.line + "\n", events, message)) << c.line;
        EXPECT_EQ(message, std::string("line 2: '") + c.line + "': " + c.reason);
    }
}

// The names the table shows, ranges ("KeyA to KeyZ") read in KeyCode order.
std::vector<std::string> namesIn(const std::string& text, char quote) {
    // Splits the text into words, then keeps those that are control names. With a quote character
    // only words enclosed in it count, so the README's plain prose is dropped; with 0 each word is
    // taken as it stands. Repeated names are kept, so that the caller can notice them.
    std::vector<std::string> words, names;
    std::string word;
    // The added space ends the last word, which would otherwise never be pushed.
    for (char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == quote) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    auto unquoted = [&](const std::string& w) {
        return quote && w.size() > 2 && w.front() == quote && w.back() == quote ? w.substr(1, w.size() - 2)
                                                                                : (quote ? "" : w);
    };
    const std::vector<std::string>& all = controlNames();
    auto indexOf = [&](const std::string& n) { return std::find(all.begin(), all.end(), n) - all.begin(); };
    for (size_t i = 0; i < words.size(); ++i) {
        std::string n = unquoted(words[i]);
        // indexOf gives all.size() for a word that is no control name, and such words are passed
        // over.
        if (n.empty() || indexOf(n) == static_cast<std::ptrdiff_t>(all.size())) continue;
        if (i + 2 < words.size() && words[i + 1] == "to") {
            std::string last = unquoted(words[i + 2]);
            // An unknown last name has the index all.size(), so the second condition stops the
            // range at the end of the list instead of reading past it.
            for (auto k = indexOf(n); k <= indexOf(last) && k < static_cast<std::ptrdiff_t>(all.size()); ++k)
                names.push_back(all[static_cast<size_t>(k)]);
            // Skips "to" and the last name; the loop's own step then moves to the word after them.
            i += 2;
            continue;
        }
        names.push_back(n);
    }
    return names;
}

// The README's table of control names: the lines from its heading's table
// to the first line that is not a table row.
std::string readmeControlTable() {
    // If the file does not open, getline fails at once and the table comes back empty, which the
    // calling test asserts against.
    std::ifstream in(KESTRUNE_README);
    std::string line, table;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("| control names", 0) == 0)
            inside = true;
        else if (inside && line.rfind("|", 0) != 0)
            break;
        // Comes after the check for the table's end, so the heading row is included and the first
        // line below the table is not.
        if (inside) table += line + "\n";
    }
    return table;
}

TEST(InputScript, TheControlNameTablesHoldEveryNameTheScriptTakesOnce) {
    std::vector<std::string> all = controlNames();
    ASSERT_EQ(all.size(), static_cast<size_t>(KeyCodeCount));
    for (const std::string& name : all) {
        KeyCode code = KeyNone;
        EXPECT_TRUE(keyCodeFromName(name, code)) << name;
        // A name must lead back to its own position, which is what lets namesIn expand ranges by
        // index.
        EXPECT_EQ(all[static_cast<size_t>(code)], name);
    }
    std::string readme = readmeControlTable();
    ASSERT_FALSE(readme.empty()) << "the README has no table headed '| control names'";
    std::vector<std::string> inReadme = namesIn(readme, '`'), inHelp = namesIn(controlNameTable(), 0);
    // Sorting ignores the order in which the tables list the names but keeps duplicates, so a name
    // that is missing or given twice makes the comparison fail. Here all is a copy, so
    // controlNames() keeps its KeyCode order.
    std::sort(all.begin(), all.end());
    std::sort(inReadme.begin(), inReadme.end());
    std::sort(inHelp.begin(), inHelp.end());
    EXPECT_EQ(inReadme, all);
    EXPECT_EQ(inHelp, all);
}

TEST(InputScript, EventsActLikeTheControls) {
    resetInputState();
    applyInputEvent({InputEvent::Mouse, 0, KeyNone, 10, 20});
    applyInputEvent({InputEvent::Press, 0, MouseRight, 0, 0});
    applyInputEvent({InputEvent::Mouse, 0, KeyNone, 110, 20});
    applyInputEvent({InputEvent::Press, 0, MouseRight, 0, 0});  // already down: no new latch
    EXPECT_TRUE(InputState.down[MouseRight]);
    // The press position was taken at x 10, before the mouse moved to 110. A second press of a
    // held button that latched again would give 110 here.
    EXPECT_EQ(InputState.mousePressPos[1].x, 10.0f);
    applyInputEvent({InputEvent::Stick, 0, KeyNone, 0.5f, -1.0f});
    EXPECT_EQ(InputState.stickLeft.y, -1.0f);
    applyInputEvent({InputEvent::Release, 0, MouseRight, 0, 0});
    EXPECT_FALSE(InputState.down[MouseRight]);
    KeyCode code;
    EXPECT_TRUE(keyCodeFromName("JoyButton10", code));
    EXPECT_EQ(code, JoyButton10);
    // Lookup is exact in case; the parser's hint for the same spelling is only a suggestion.
    EXPECT_FALSE(keyCodeFromName("keyw", code));
    resetInputState();
}

}  // namespace
