/*
 * Checks how the runner's command line turns into a RunOptions or into a one-line refusal, without
 * starting the runner itself. The tests pass argument lists through one small helper to
 * parseRunOptions, then look at the fields it filled or the message it left. Accepted command
 * lines come first, then a table of refused ones with their exact texts, then the cases where help
 * or version is asked for. No state is shared between tests, but the first one parses into the
 * same struct several times.
 */
#include <gtest/gtest.h>

#include "tools/run/options.h"

namespace {

// The list holds only what follows the program's name, so {} is a bare command line and must
// parse. The result is true when the arguments are accepted; on false the reason is in message.
bool parse(std::vector<std::string> args, RunOptions& o, std::string& message) {
    return parseRunOptions(args, o, message);
}

TEST(RunOptions, DefaultsAndEveryFlag) {
    RunOptions o;
    std::string message;
    // ASSERT stops the test here, since the field checks below mean nothing after a refused parse.
    ASSERT_TRUE(parse({}, o, message));
    EXPECT_EQ(o.level, "LEVEL2_DEMO.PHD");
    EXPECT_EQ(o.music, "") << "05.ogg beside the level";
    // No view is -1 and not 0, because 0 is a real room and a real spot: --view-spot 0 is accepted
    // further down.
    EXPECT_EQ(o.viewRoom, -1);
    EXPECT_EQ(o.viewSpot, -1);
    EXPECT_EQ(o.turns, 300);
    EXPECT_EQ(o.turnMs, 33);
    EXPECT_TRUE(o.render);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);

    // The values checked below differ from the defaults, so a flag that was ignored would show: 60
    // turns against 300, 0 ms against 33. The two periodic screenshot flags are given together
    // because either one alone is refused.
    ASSERT_TRUE(parse({"--level",
                       "a.phd",
                       "--music",
                       "m.ogg",
                       "--turns",
                       "60",
                       "--turn-ms",
                       "0",
                       "--input",
                       "s.txt",
                       "--trace",
                       "t.jsonl",
                       "--screenshot",
                       "p.png",
                       "--screenshot-every",
                       "5",
                       "--screenshot-dir",
                       "shots",
                       "--audio-out",
                       "o.wav",
                       "--size",
                       "320x200"},
                      o, message))
        << message;
    EXPECT_EQ(o.level, "a.phd");
    EXPECT_EQ(o.turns, 60);
    EXPECT_EQ(o.turnMs, 0);
    EXPECT_EQ(o.screenshotEvery, 5);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
    // Tells a --turns on the command line from the default count, which the number alone could not
    // do.
    EXPECT_TRUE(o.turnsGiven);

    // A fresh struct, so that nothing from the long command line above, such as turnsGiven, can
    // carry over into these checks.
    RunOptions kept;
    ASSERT_TRUE(parse({"--load", "a.ksave", "--save-at", "0", "--save", "b.ksave"}, kept, message))
        << message;
    EXPECT_EQ(kept.load, "a.ksave");
    // Turn 0 is a valid time to save, which is why -1 stands for no save in the replay case below.
    EXPECT_EQ(kept.saveAt, 0);
    EXPECT_EQ(kept.save, "b.ksave");
    EXPECT_FALSE(kept.turnsGiven);
    RunOptions replayed;
    ASSERT_TRUE(parse({"--replay", "r.kreplay"}, replayed, message)) << message;
    EXPECT_EQ(replayed.replay, "r.kreplay");
    EXPECT_EQ(replayed.saveAt, -1);

    // A view takes the picture's path and size, and names its own picture otherwise.
    ASSERT_TRUE(parse({"--view", "3", "--size", "64x36", "--level", "a.phd"}, o = {}, message)) << message;
    // The o = {} inside the call empties the struct and then hands that same struct to the parser,
    // so the earlier turns and screenshot path are gone before the view is read.
    EXPECT_EQ(o.viewRoom, 3);
    EXPECT_EQ(viewPictureName(o), "room-3.png");
    ASSERT_TRUE(parse({"--view-spot", "0", "--screenshot", "p.png"}, o = {}, message)) << message;
    EXPECT_EQ(viewPictureName(o), "p.png");
    // The name is worked out from the struct at the time of the call: with the path cleared, spot
    // 0 falls back to spot-0.png.
    o.screenshot.clear();
    EXPECT_EQ(viewPictureName(o), "spot-0.png");
}

// The argument table: each bad command line gives one line that starts with
// the runner's name and says what is wrong.
TEST(RunOptions, BadArgumentsSayWhatIsWrong) {
    // Each row is refused for the fault its message names. Where a flag needs a partner, as in the
    // rows with --screenshot-every 0 or --save-at -1, the partner is given so that the bad number
    // is what gets reported. The size 0x10 is read as width 0 and height 10, and 0 lies below the
    // smallest width of 1.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "kestrune-run: unknown argument '--bogus'; kestrune-run --help lists the options"},
        {{"--trun", "3"},
         "kestrune-run: unknown argument '--trun' (did you mean --turns?); kestrune-run --help lists the options"},
        {{"--Level", "a.phd"},
         "kestrune-run: unknown argument '--Level' (did you mean --level?); kestrune-run --help lists the options"},
        {{"level.phd"}, "kestrune-run: unknown argument 'level.phd'; kestrune-run --help lists the options"},
        {{"--turns"}, "kestrune-run: --turns needs a value: a whole number of 0 or more"},
        {{"--turns", "-1"}, "kestrune-run: --turns needs a whole number of 0 or more, not '-1'"},
        {{"--turns", "12x"}, "kestrune-run: --turns needs a whole number of 0 or more, not '12x'"},
        {{"--screenshot-every", "0", "--screenshot-dir", "d"},
         "kestrune-run: --screenshot-every needs a whole number of 1 or more, not '0'"},
        {{"--size", "320"}, "kestrune-run: --size needs WIDTHxHEIGHT, each 1 to 16384, not '320'"},
        {{"--size", "0x10"}, "kestrune-run: --size needs WIDTHxHEIGHT, each 1 to 16384, not '0x10'"},
        {{"--trace", ""}, "kestrune-run: --trace needs a path, not ''"},
        {{"--screenshot-every", "3"}, "kestrune-run: --screenshot-every and --screenshot-dir go together"},
        {{"--screenshot-dir", "d"}, "kestrune-run: --screenshot-every and --screenshot-dir go together"},
        {{"--no-render", "--screenshot", "p.png"},
         "kestrune-run: screenshots need rendering (drop --no-render)"},
        {{"--save-at", "3"}, "kestrune-run: --save-at and --save go together"},
        {{"--save", "s.ksave"}, "kestrune-run: --save-at and --save go together"},
        {{"--save-at", "-1", "--save", "s.ksave"},
         "kestrune-run: --save-at needs a whole number of 0 or more, not '-1'"},
        {{"--replay", "r.kreplay", "--input", "s.txt"},
         "kestrune-run: --replay brings its own input and start; drop --input and --load"},
        {{"--replay", "r.kreplay", "--load", "s.ksave"},
         "kestrune-run: --replay brings its own input and start; drop --input and --load"},
        {{"--view", "-1"}, "kestrune-run: --view needs a room number of 0 or more, not '-1'"},
        {{"--view", "1", "--view-spot", "0"},
         "kestrune-run: --view and --view-spot each make the one picture; give one of them"},
        {{"--view", "1", "--turns", "3"},
         "kestrune-run: --view and --view-spot draw one picture and play no turns; drop --turns"},
        {{"--input", "s.txt", "--view-spot", "2"},
         "kestrune-run: --view and --view-spot draw one picture and play no turns; drop --input"},
        {{"--view", "0", "--no-render"},
         "kestrune-run: --view and --view-spot draw one picture and play no turns; drop --no-render"},
        {{"--vew", "0"},
         "kestrune-run: unknown argument '--vew' (did you mean --view?); kestrune-run --help lists the options"},
    };
    for (const Case& c : cases) {
        RunOptions o;
        std::string message;
        // The first argument labels a failure, so a row must hold at least one.
        EXPECT_FALSE(parse(c.args, o, message)) << c.args[0];
        // The whole text is compared, so a change of wording in the parser has to be made in this
        // table too.
        EXPECT_EQ(message, c.message);
    }
}

// An unpaired --screenshot-every is refused in the table above, yet passes here once --help or
// --version follows it. The last row marks the limit: --level takes the next word as its value, so
// that --help is a file name and sets no flag.
TEST(RunOptions, HelpAndVersionStandBeforeEveryOtherCheck) {
    struct Case {
        std::vector<std::string> args;
        bool help, version;
    } cases[] = {
        {{"--help"}, true, false},
        {{"--version"}, false, true},
        {{"--screenshot-every", "3", "--help"}, true, false},
        {{"--screenshot-every", "3", "--version"}, false, true},
        {{"--level", "--help"}, false, false},  // a level file named --help
    };
    for (const Case& c : cases) {
        RunOptions o;
        std::string message;
        ASSERT_TRUE(parse(c.args, o, message)) << message;
        EXPECT_EQ(o.help, c.help) << c.args.back();
        EXPECT_EQ(o.version, c.version) << c.args.back();
    }
    // The help names every option the parser knows.
    for (const char* option : {"--level", "--music", "--turns", "--turn-ms", "--input", "--trace",
                               "--no-render", "--screenshot", "--screenshot-every", "--screenshot-dir",
                               "--audio-out", "--size", "--view", "--view-spot", "--version"})
        EXPECT_NE(std::string(RunHelp).find(std::string("  ") + option + " "), std::string::npos) << option;
}

}  // namespace
