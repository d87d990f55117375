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

TEST(InputScript, ABadLineIsNamed) {
    const char* bad[] = {"1 +KeyWW", "x +KeyW", "1 KeyW", "1 mouse 3", "1 stick a b", "-1 +KeyW",
                         "1 +KeyW extra", "1"};
    for (const char* line : bad) {
        std::vector<InputEvent> events;
        std::string message;
        EXPECT_FALSE(parseInputScript(std::string("0 +KeyE\n") + line + "\n", events, message)) << line;
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    }
}

TEST(InputScript, EventsActLikeTheControls) {
    resetInputState();
    applyInputEvent({InputEvent::Mouse, 0, KeyNone, 10, 20});
    applyInputEvent({InputEvent::Press, 0, MouseRight, 0, 0});
    applyInputEvent({InputEvent::Mouse, 0, KeyNone, 110, 20});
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
    EXPECT_FALSE(keyCodeFromName("keyw", code));
    resetInputState();
}

}  // namespace
