/*
 * Turns the command line into a filled RunOptions or a single refusal message, and holds the usage
 * and help texts. Parsing goes in two passes: a table-driven loop reads and range-checks each
 * argument on its own, writing straight into the caller's options, then the combinations are
 * checked once everything has been read. The second pass relies on the defaults in RunOptions,
 * where -1, 0 and empty strings mean not given. A refused command line can therefore leave the
 * options partly filled, and they are only meant for use after a true return.
 */
#include "tools/run/options.h"

#include <charconv>
#include <functional>
#include <map>
#include <set>

#include "platform/headless/near_names.h"

// Ends without a newline, because main's format string adds the line breaks between this, the help
// and the control table.
const char* const RunUsage =
    "usage: kestrune-run [--level PATH] [--music PATH] [--turns N] [--turn-ms MS]\n"
    "                    [--input SCRIPT] [--trace PATH] [--no-render]\n"
    "                    [--screenshot PATH] [--screenshot-every K --screenshot-dir DIR]\n"
    "                    [--audio-out PATH] [--size WxH] [--clock-start MS]\n"
    "                    [--view ROOM | --view-spot N] [--reference-drawing]\n"
    "                    [--save-at TURN --save PATH] [--load PATH] [--replay PATH]\n"
    "                    [--help] [--version]";

// The defaults in brackets are typed by hand and repeat the initialisers in RunOptions, so both
// change together. The last line ends in a colon because main prints the table of control names
// right after it.
const char* const RunHelp =
    "Runs the game without a window and without real time: a fixed number of\n"
    "loop turns, each advancing the clock by a fixed step, input from a script,\n"
    "and what happened written out as a trace, pictures and sound.\n"
    "\n"
    "  --level PATH          the level file (LEVEL2_DEMO.PHD)\n"
    "  --music PATH          the music file (05.ogg beside the level); a missing one\n"
    "                        is silence\n"
    "  --turns N             loop turns to run (300)\n"
    "  --turn-ms MS          milliseconds the clock advances each turn (33)\n"
    "  --input SCRIPT        input script: lines 'TURN +NAME', 'TURN -NAME',\n"
    "                        'TURN mouse X Y', 'TURN stick X Y'; # starts a comment;\n"
    "                        NAME is a control such as KeyW, KeySpace, MouseRight\n"
    "  --trace PATH          one JSON line per turn: player, camera, flags, items\n"
    "  --no-render           no OpenGL and no pictures\n"
    "  --screenshot PATH     the last picture as a PNG\n"
    "  --screenshot-every K  every K-th picture, as DIR/turn-NNNNNN.png ...\n"
    "  --screenshot-dir DIR  ... into this folder (the two go together)\n"
    "  --audio-out PATH      the mixed sound as a WAV file\n"
    "  --size WxH            picture size (1280x720)\n"
    "  --clock-start MS      the clock's first reading (0); the 32-bit clock\n"
    "                        wraps to 0 after 4294967295, as a turn like any other\n"
    "  --view ROOM           no turns: one picture from the middle of room ROOM,\n"
    "                        looking along +z, into --screenshot (room-ROOM.png)\n"
    "  --view-spot N         the same from camera spot N, looking at the middle of\n"
    "                        its room (spot-N.png)\n"
    "  --reference-drawing   draw as the reference pictures were drawn: room\n"
    "                        faces lit as items are, rooms not kept to their\n"
    "                        portals' openings (the same pictures but for 1/255\n"
    "                        on a few pixels and cracks one pixel thin)\n"
    "  --save-at TURN        write a save after this turn (0: before the first) ...\n"
    "  --save PATH           ... into this file (the two go together)\n"
    "  --load PATH           start from a save (the game's own F5 saves too): the\n"
    "                        turns go on from the save's, and --turns more are run\n"
    "  --replay PATH         play a replay the game recorded (F8, or the kept\n"
    "                        last game): its own input and clock, every turn of\n"
    "                        it unless --turns asks for fewer; exit code 1 when\n"
    "                        it plays differently from the game that recorded it\n"
    "  --help                this text\n"
    "  --version             the program's version\n"
    "\n"
    "Exit code 0 after the last turn, 1 for a level that cannot be used, a save\n"
    "or replay that is refused, a replay that went another way or an output that\n"
    "failed during the run, 2 for bad arguments, a bad script line or an output\n"
    "that cannot be written. SIGTERM or SIGINT (Ctrl+C) stops the run after the\n"
    "turn under way, with every output complete up to it, and exits with 128 +\n"
    "the signal's number (143 for SIGTERM, 130 for SIGINT).\n"
    "\n"
    "The controls a script presses and releases, by name:";

namespace {

// The whole text has to be the number: from_chars stops at the first character it can't use, so
// "12x" leaves p short of end and fails, as do an empty text, a leading space or a plus sign. A
// value too large for 32 bits comes back as an error, not wrapped. out may already be overwritten
// when the minimum refuses the number.
bool toInt(const std::string& text, int32_t& out, int32_t min) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= min;
}

// Separate from toInt because the clock uses the full unsigned range: 4294967295 passes,
// 4294967296 is out of range, and a minus sign is refused for an unsigned type.
bool toClock(const std::string& text, uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Splits at the first small x, so "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3"
// isn't a whole number. The npos test has to come first, since the substr calls rely on a found
// position.
bool toSize(const std::string& text, int32_t& w, int32_t& h) {
    size_t x = text.find('x');
    return x != std::string::npos && toInt(text.substr(0, x), w, 1) && toInt(text.substr(x + 1), h, 1) &&
           w <= 16384 && h <= 16384;
}

// An option that takes a value: what it sets, and what a valid value is.
struct ValueOption {
    // Returns false to refuse the value; the parser then builds its message from wants, which is
    // also used when the value is missing altogether.
    std::function<bool(const std::string&)> set;
    const char* wants;
};

// The options that only mean something when turns are played.
const char* const TurnOptions[] = {"--turns",       "--turn-ms",          "--input",          "--trace",
                                   "--no-render",   "--screenshot-every", "--screenshot-dir", "--audio-out",
                                   "--clock-start", "--save-at",          "--save",           "--load",
                                   "--replay"};

}  // namespace

// Expects a room or a spot to have been asked for; with neither, the name would be built from -1.
// An explicit --screenshot wins over both. main uses the same name for the write test before the
// run and for the picture itself, so the two can't differ.
std::string viewPictureName(const RunOptions& o) {
    if (!o.screenshot.empty()) return o.screenshot;
    return o.viewSpot >= 0 ? "spot-" + std::to_string(o.viewSpot) + ".png"
                           : "room-" + std::to_string(o.viewRoom) + ".png";
}

bool parseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& message) {
    auto text = [](std::string& field) {
        return ValueOption{[&field](const std::string& v) {
                               field = v;
                               return !v.empty();
                           },
                           "a path"};
    };
    // The setters hold references into o, so a repeated option simply overwrites the earlier
    // value. --turns also records that it was given, since an explicit 300 looks just like the
    // default, and a replay is cut short only on request.
    const std::map<std::string, ValueOption> withValue = {
        {"--level", text(o.level)},
        {"--music", text(o.music)},
        {"--input", text(o.input)},
        {"--trace", text(o.trace)},
        {"--screenshot", text(o.screenshot)},
        {"--screenshot-dir", text(o.screenshotDir)},
        {"--audio-out", text(o.audioOut)},
        {"--load", text(o.load)},
        {"--save", text(o.save)},
        {"--replay", text(o.replay)},
        {"--save-at",
         {[&](const std::string& v) { return toInt(v, o.saveAt, 0); }, "a whole number of 0 or more"}},
        {"--turns",
         {[&](const std::string& v) { return (o.turnsGiven = toInt(v, o.turns, 0)); },
          "a whole number of 0 or more"}},
        {"--turn-ms",
         {[&](const std::string& v) { return toInt(v, o.turnMs, 0); }, "a whole number of 0 or more"}},
        {"--screenshot-every",
         {[&](const std::string& v) { return toInt(v, o.screenshotEvery, 1); },
          "a whole number of 1 or more"}},
        {"--size",
         {[&](const std::string& v) { return toSize(v, o.width, o.height); },
          "WIDTHxHEIGHT, each 1 to 16384"}},
        {"--clock-start",
         {[&](const std::string& v) { return toClock(v, o.clockStart); },
          "a whole number from 0 to 4294967295"}},
        {"--view",
         {[&](const std::string& v) { return toInt(v, o.viewRoom, 0); }, "a room number of 0 or more"}},
        {"--view-spot",
         {[&](const std::string& v) { return toInt(v, o.viewSpot, 0); },
          "a camera spot number of 0 or more"}},
    };
    // Names seen on the command line, needed because a value equal to its default can't show that
    // the option was there: --view 3 --turns 300 still has to be refused.
    std::set<std::string> given;
    const std::map<std::string, std::function<void()>> flags = {
        {"--no-render", [&] { o.render = false; }},
        {"--reference-drawing", [&] { o.referenceDrawing = true; }},
        {"--help", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        given.insert(a);
        if (auto flag = flags.find(a); flag != flags.end()) {
            flag->second();
            continue;
        }
        auto it = withValue.find(a);
        // The suggestions come from both tables, so an option added to either is offered without
        // another list to maintain.
        if (it == withValue.end()) {
            std::vector<std::string> known;
            for (const auto& [name, option] : withValue) known.push_back(name);
            for (const auto& [name, flag] : flags) known.push_back(name);
            message = "kestrune-run: unknown argument '" + a + "'" + didYouMean(a, known) +
                      "; kestrune-run --help lists the options";
            return false;
        }
        if (i + 1 >= args.size()) {
            message = "kestrune-run: " + a + " needs a value: " + it->second.wants;
            return false;
        }
        // The next argument is taken as the value even when it looks like an option: --trace
        // --no-render writes the trace to a file named "--no-render" and leaves rendering on.
        if (!it->second.set(args[i + 1])) {
            message = "kestrune-run: " + a + " needs " + it->second.wants + ", not '" + args[i + 1] + "'";
            return false;
        }
        // Steps over the value, so it is neither parsed as an option nor entered in given.
        ++i;
    }
    // Skips only the combination checks; an unknown argument or a bad value beside --help has
    // already been refused in the loop.
    if (o.help || o.version) return true;
    // Compared with 0 and not tested for truth, because room 0 and spot 0 are valid.
    if (o.viewRoom >= 0 || o.viewSpot >= 0) {
        if (o.viewRoom >= 0 && o.viewSpot >= 0) {
            message = "kestrune-run: --view and --view-spot each make the one picture; give one of them";
            return false;
        }
        // With several such options present, the message names the first in the order of
        // TurnOptions, not of the command line.
        for (const char* option : TurnOptions)
            if (given.count(option)) {
                message =
                    std::string(
                        "kestrune-run: --view and --view-spot draw one picture and play no turns; drop ") +
                    option;
                return false;
            }
        // The remaining checks can be skipped: each needs at least one option that the loop above
        // has just refused.
        return true;
    }
    // Comparing the two conditions with != is true when exactly one holds. That works because the
    // setters refuse 0 and an empty path, so a given option always differs from its default.
    if ((o.screenshotEvery > 0) != !o.screenshotDir.empty()) {
        message = "kestrune-run: --screenshot-every and --screenshot-dir go together";
        return false;
    }
    // Testing the interval is enough here, as the check before guarantees that a folder comes with
    // it.
    if (!o.render && (!o.screenshot.empty() || o.screenshotEvery > 0)) {
        message = "kestrune-run: screenshots need rendering (drop --no-render)";
        return false;
    }
    // Turn 0 is a real request, a save before the first turn, so only -1 counts as not given.
    if ((o.saveAt >= 0) != !o.save.empty()) {
        message = "kestrune-run: --save-at and --save go together";
        return false;
    }
    // --turns stays allowed with a replay, where it limits how many recorded turns are played.
    if (!o.replay.empty() && (!o.input.empty() || !o.load.empty())) {
        message = "kestrune-run: --replay brings its own input and start; drop --input and --load";
        return false;
    }
    return true;
}
