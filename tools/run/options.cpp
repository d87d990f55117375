#include "tools/run/options.h"

#include <charconv>
#include <functional>
#include <map>

const char* const RunUsage =
    "usage: kestrune-run [--level PATH] [--music PATH] [--turns N] [--turn-ms MS]\n"
    "                    [--input SCRIPT] [--trace PATH] [--no-render]\n"
    "                    [--screenshot PATH] [--screenshot-every K --screenshot-dir DIR]\n"
    "                    [--audio-out PATH] [--size WxH]\n"
    "       kestrune-run --help | --version";

const char* const RunHelp =
    "Runs the engine without a window and without real time: a fixed number of\n"
    "loop turns, each advancing the clock by a fixed step, input from a script,\n"
    "and what happened written out. The same inputs give the same trace.\n"
    "\n"
    "  --level PATH          the level (default LEVEL2_DEMO.PHD in the current folder)\n"
    "  --music PATH          the music (default 05.ogg in the current folder)\n"
    "  --turns N             loop turns to run (default 300)\n"
    "  --turn-ms MS          milliseconds the clock advances each turn (default 33)\n"
    "  --input SCRIPT        input script: lines of TURN +NAME, TURN -NAME,\n"
    "                        TURN mouse X Y or TURN stick X Y; # starts a comment\n"
    "  --trace PATH          one JSON line per turn\n"
    "  --no-render           no pictures at all\n"
    "  --screenshot PATH     the last picture, as PNG\n"
    "  --screenshot-every K  every K-th picture, as PNG, into --screenshot-dir DIR\n"
    "  --audio-out PATH      the mixed sound, as WAVE\n"
    "  --size WxH            picture size (default 1280x720)\n"
    "\n"
    "Exit code 0 after the last turn, 1 for a level that cannot be used, 2 for bad\n"
    "arguments or a bad script line.\n";

namespace {

bool toInt(const std::string& text, int32_t& out, int32_t min) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= min;
}

bool toSize(const std::string& text, int32_t& w, int32_t& h) {
    size_t x = text.find('x');
    return x != std::string::npos && toInt(text.substr(0, x), w, 1) &&
           toInt(text.substr(x + 1), h, 1) && w <= 16384 && h <= 16384;
}

}  // namespace

bool parseRunOptions(const std::vector<std::string>& args, RunOptions& o, std::string& message) {
    using Setter = std::function<bool(const std::string&)>;
    auto text = [](std::string& field) { return Setter([&field](const std::string& v) { field = v; return true; }); };
    const std::map<std::string, Setter> withValue = {
        {"--level", text(o.level)},
        {"--music", text(o.music)},
        {"--input", text(o.input)},
        {"--trace", text(o.trace)},
        {"--screenshot", text(o.screenshot)},
        {"--screenshot-dir", text(o.screenshotDir)},
        {"--audio-out", text(o.audioOut)},
        {"--turns", [&](const std::string& v) { return toInt(v, o.turns, 0); }},
        {"--turn-ms", [&](const std::string& v) { return toInt(v, o.turnMs, 0); }},
        {"--screenshot-every", [&](const std::string& v) { return toInt(v, o.screenshotEvery, 1); }},
        {"--size", [&](const std::string& v) { return toSize(v, o.width, o.height); }},
    };
    // Options without a value: the field each sets, and to what.
    const std::map<std::string, std::pair<bool*, bool>> flags = {
        {"--no-render", {&o.render, false}},
        {"--help", {&o.help, true}},
        {"--version", {&o.version, true}},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (auto flag = flags.find(a); flag != flags.end()) {
            *flag->second.first = flag->second.second;
            continue;
        }
        auto it = withValue.find(a);
        if (it == withValue.end()) {
            message = "kestrune-run: unknown argument '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size() || !it->second(args[i + 1])) {
            message = "kestrune-run: " + a + " needs a valid value";
            return false;
        }
        ++i;
    }
    if ((o.screenshotEvery > 0) != !o.screenshotDir.empty()) {
        message = "kestrune-run: --screenshot-every and --screenshot-dir go together";
        return false;
    }
    if (!o.render && (!o.screenshot.empty() || o.screenshotEvery > 0)) {
        message = "kestrune-run: screenshots need rendering (drop --no-render)";
        return false;
    }
    return true;
}
