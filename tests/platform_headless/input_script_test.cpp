/*
 * Checks the text form of scripted input and what its events do. parseInputScript turns lines into
 * events or gives a message that quotes the bad line, and applyInputEvent puts one event into the
 * global InputState. The tests use the two separately, so events are also written by hand.
 */
#include <gtest/gtest.h>

#include "platform/headless/input_script.h"

namespace {

TEST(InputScript, ParsesEveryKindOfEvent) {
    std::vector<InputEvent> events;
    std::string message;
    ASSERT_TRUE(parseInputScript("# a run\n"
                                 "0 +KeyW\n"
                                 "\n"
                                 "  12 -KeyW   # let go\n"
                                 "3 mouse 640 -20.5\n"
                                 "4 stick 0.5 -1\n"
                                 "5 +JoyPov\n",
                                 events, message))
        << message;
    // Seven lines give five events, since the comment and the blank line give none. The turns go
    // 0, 12, 3, so file order is kept and need not rise.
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
        {"x +KeyW", "the turn 'x' is not a whole number of 0 or more"},
        {"-1 +KeyW", "the turn '-1' is not a whole number of 0 or more"},
        {"1 KeyW", "expected +NAME, -NAME, mouse X Y or stick X Y, not 'KeyW'"},
        {"1 mouse 3", "mouse needs two numbers X Y"},
        {"1 stick a b", "stick needs two numbers X Y"},
        {"1 +KeyW extra", "unexpected 'extra' after the event"},
        {"1 mouse 1 2 3", "unexpected '3' after the event"},
        {"1", "nothing follows the turn"},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        std::string message;
        EXPECT_FALSE(parseInputScript(std::string("0 +KeyE\n") + c.line + "\n", events, message)) << c.line;
        EXPECT_EQ(message, std::string("line 2: '") + c.line + "': " + c.reason);
    }
}

TEST(InputScript, EventsActLikeTheControls) {
    resetInputState();
    applyInputEvent({InputEvent::Mouse, 0, KeyNone, 10, 20});
    applyInputEvent({InputEvent::Press, 0, MouseRight, 0, 0});
    applyInputEvent({InputEvent::Mouse, 0, KeyNone, 110, 20});
    // The pointer has moved to x 110 by now; a second latch would replace the 10 kept from the
    // first press.
    applyInputEvent({InputEvent::Press, 0, MouseRight, 0, 0});  // already down: no new latch
    EXPECT_TRUE(InputState.down[MouseRight]);
    EXPECT_EQ(InputState.mousePressPos[1].x, 10.0f);
    applyInputEvent({InputEvent::Stick, 0, KeyNone, 0.5f, -1.0f});
    EXPECT_EQ(InputState.stickLeft.y, -1.0f);
    applyInputEvent({InputEvent::Release, 0, MouseRight, 0, 0});
    EXPECT_FALSE(InputState.down[MouseRight]);
    KeyCode code;
    EXPECT_TRUE(keyCodeFromName("JoyButton10", code));
    EXPECT_EQ(code, JoyButton10);
    // Names must match in case as well; the likely name is only offered in the parser's message.
    EXPECT_FALSE(keyCodeFromName("keyw", code));
    // InputState is global, so it is cleared again for whatever test runs next.
    resetInputState();
}

}  // namespace
