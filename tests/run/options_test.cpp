#include <gtest/gtest.h>

#include "tools/run/options.h"

namespace {

bool parse(std::vector<std::string> args, RunOptions& o, std::string& message) {
    return parseRunOptions(args, o, message);
}

TEST(RunOptions, DefaultsAndEveryFlag) {
    RunOptions o;
    std::string message;
    ASSERT_TRUE(parse({}, o, message));
    EXPECT_EQ(o.level, "LEVEL2_DEMO.PHD");
    EXPECT_EQ(o.music, "05.ogg");
    EXPECT_EQ(o.turns, 300);
    EXPECT_EQ(o.turnMs, 33);
    EXPECT_TRUE(o.render);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);

    ASSERT_TRUE(parse({"--level", "a.phd", "--music", "m.ogg", "--turns", "60", "--turn-ms", "0",
                       "--input", "s.txt", "--trace", "t.jsonl", "--screenshot", "p.png",
                       "--screenshot-every", "5", "--screenshot-dir", "shots", "--audio-out",
                       "o.wav", "--size", "320x200"},
                      o, message))
        << message;
    EXPECT_EQ(o.level, "a.phd");
    EXPECT_EQ(o.turns, 60);
    EXPECT_EQ(o.turnMs, 0);
    EXPECT_EQ(o.screenshotEvery, 5);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
}

TEST(RunOptions, HelpAndVersionAreFlagsAnywhere) {
    struct Case {
        std::vector<std::string> args;
        bool help, version;
    } cases[] = {
        {{"--help"}, true, false},
        {{"--version"}, false, true},
        {{"--turns", "5", "--help"}, true, false},
        {{"--level", "--help"}, false, false},  // a level file named --help
    };
    for (const auto& c : cases) {
        RunOptions o;
        std::string message;
        ASSERT_TRUE(parse(c.args, o, message)) << message;
        EXPECT_EQ(o.help, c.help) << c.args.back();
        EXPECT_EQ(o.version, c.version) << c.args.back();
    }
}

TEST(RunOptions, BadArgumentsAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--turns"},
        {"--turns", "-1"},
        {"--turns", "12x"},
        {"--size", "320"},
        {"--size", "0x10"},
        {"--screenshot-every", "3"},
        {"--screenshot-dir", "d"},
        {"--no-render", "--screenshot", "p.png"},
    };
    for (const auto& args : bad) {
        RunOptions o;
        std::string message;
        EXPECT_FALSE(parse(args, o, message)) << args[0];
        EXPECT_NE(message.find("kestrune-run"), std::string::npos);
    }
}

}  // namespace
