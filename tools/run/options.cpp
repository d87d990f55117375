#include "tools/run/options.h"

#include <charconv>
#include <functional>
#include <map>

const char* const RunUsage =
    "usage: kestrune-run [--level PATH] [--music PATH] [--turns N] [--turn-ms MS]\n"
    "                    [--input SCRIPT] [--trace PATH] [--no-render]\n"
    "                    [--screenshot PATH] [--screenshot-every K --screenshot-dir DIR]\n"
    "                    [--audio-out PATH] [--size WxH]";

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
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--no-render") {
            o.render = false;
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
