// kestrune-map LEVEL -o MAP.png [--trace T.jsonl] [--room R] [--scale PX]:
// the level seen from above as a PNG, with the paths of the player and the
// camera from a runner trace drawn over it, for level authors and bug
// reports. Exit 0 when the picture is written, 1 for a level that cannot be
// used or mapped, 2 for bad arguments, a trace that cannot be read or a picture that
// cannot be written.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "core/reader.h"
#include "level/loader.h"
#include "render/screenshot.h"
#include "tools/map/map.h"
#include "tools/map/trace_paths.h"

namespace {

const char* const Usage = "usage: kestrune-map LEVEL -o MAP.png [--trace T.jsonl] [--room R] [--scale PX]";

const char* const Help =
    "Draws the level seen from above (+x to the right, +z up): floors shaded by\n"
    "height (lighter is higher, blue is water), walls dark with a light edge,\n"
    "portals yellow, triggers an orange cross, camera spots magenta squares,\n"
    "items a dot with their type (green the player, red objects that act,\n"
    "white the rest), and from a runner trace the player's path (yellow-green)\n"
    "and the camera's (cyan), each from a ring to a dot.\n"
    "  -o PATH       the PNG to write\n"
    "  --trace PATH  a trace written by kestrune-run --trace\n"
    "  --room R      only room R\n"
    "  --scale PX    pixels per sector of 1024 units (24; 2 to 128); rooms too far\n"
    "                apart for it are drawn at the largest scale, down to 1, that\n"
    "                keeps the map within 16777216 pixels\n"
    "  --help, --version  this text, or the program's version\n"
    "Exit code 0: written; 1: the level cannot be used, or its rooms lie too far\n"
    "apart for any map; 2: bad arguments, an unreadable trace or a picture that\n"
    "cannot be written.";

// parse fills this in; options keeps the defaults of MapOptions for whatever the command line
// leaves out.
struct Arguments {
    std::string level, output, trace;
    MapOptions options;
    bool help = false;
    bool version = false;
};

// Accepts text only if the whole of it is a number in range: "12x" stops short of the end and "
// 12" or "+12" does not parse. out may already hold a number that is out of range when this
// returns false, so callers must give up then.
bool toInt(const std::string& text, int32_t& out, int32_t min, int32_t max) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= min && out <= max;
}

// False with the message for bad arguments.
bool parse(const std::vector<std::string>& args, Arguments& a, std::string& message) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Ends the parsing at once, so what follows is not looked at and no level or output is
        // required. A bad argument standing before it is still reported.
        if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? a.help : a.version) = true;
            return true;
        }
        bool valued = arg == "-o" || arg == "--trace" || arg == "--room" || arg == "--scale";
        // Checked once here so that each ++i below stays within args. The next argument is taken
        // as the value whatever it looks like: "-o --trace" names the output "--trace".
        if (valued && i + 1 >= args.size()) {
            message = arg + " needs a value";
            return false;
        }
        if (arg == "-o") {
            a.output = args[++i];
        } else if (arg == "--trace") {
            a.trace = args[++i];
        } else if (arg == "--room") {
            if (!toInt(args[++i], a.options.room, 0, 65535)) {
                message = "--room needs a room number, not '" + args[i] + "'";
                return false;
            }
        } else if (arg == "--scale") {
            if (!toInt(args[++i], a.options.scale, 2, 128)) {
                message = "--scale needs a whole number from 2 to 128, not '" + args[i] + "'";
                return false;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here, as the test asks for more than one character; it is
            // taken as the level's name.
            message = "unknown argument '" + arg + "'";
            return false;
        } else if (a.level.empty()) {
            a.level = arg;
        } else {
            message = "one level at a time, not also '" + arg + "'";
            return false;
        }
    }
    if (a.level.empty() || a.output.empty()) {
        message = "a level and -o MAP.png are needed";
        return false;
    }
    return true;
}

// Hands the code back so that main can print and return in one statement. fitScale also uses it
// for plain messages and ignores the result.
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "kestrune-map: %s\n", message.c_str());
    return code;
}

// Rooms far apart make a plan too large at the scale asked: it is drawn at
// the largest scale that keeps it within MaxMapPixels, and said so, or
// refused when none does.
bool fitScale(const LevelData& level, MapOptions& options) {
    int32_t xs, zs;
    mapSectors(level, options, xs, zs);
    std::string span = "the rooms span " + std::to_string(xs) + " by " + std::to_string(zs) + " sectors";
    // Never more than the scale asked for, and 0 when even one pixel a sector is too many. If 24
    // was asked and 10 is the largest that fits, the notice names both, options.scale becomes 10
    // and the run goes on as a success.
    int32_t scale = fittingMapScale(level, options);
    if (scale == 0) {
        fail(1, span + ", too many for a map of at most " + std::to_string(MaxMapPixels) +
                    " pixels even at 1 pixel a sector (--room R draws one room)");
        return false;
    }
    if (scale < options.scale)
        fail(0, span + ": drawn at --scale " + std::to_string(scale) + " instead of " +
                    std::to_string(options.scale) + ", to stay within " + std::to_string(MaxMapPixels) +
                    " pixels");
    options.scale = scale;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments a;
    std::string message;
    // argv + 1 leaves out the program's own name.
    if (!parse(std::vector<std::string>(argv + 1, argv + argc), a, message))
        return fail(2, message + " (" + Usage + ")");
    if (a.help) {
        std::printf("%s\n       kestrune-map --help | --version\n%s\n", Usage, Help);
        return 0;
    }
    if (a.version) {
        std::printf("kestrune-map %s\n", KESTRUNE_VERSION);
        return 0;
    }

    Reader reader;
    const char* why = nullptr;
    if (!openReader(reader, a.level.c_str(), &why))
        return fail(1, a.level + ": the file cannot be opened (" + why + ")");
    LevelData level;
    LevelError error;
    bool loaded = loadLevel(level, reader, error);
    // Closed before the result is looked at, so that a failed load releases the file as well.
    closeReader(reader);
    if (!loaded) {
        std::string line = formatLevelError(a.level.c_str(), error);
        return fail(1, line.substr(line.find(": ") + 2));  // the loader's line, under this program's name
    }
    // The upper bound can be checked only now, since parse does not know how many rooms there are.
    // A negative number stands for all rooms and passes.
    if (a.options.room >= static_cast<int32_t>(level.rooms.size()))
        return fail(2, "--room " + std::to_string(a.options.room) + ": the level has rooms 0 to " +
                           std::to_string(level.rooms.size() - 1));

    // Stays empty without a trace, and drawMap then draws no paths.
    MapPaths paths;
    if (!a.trace.empty()) {
        std::string text;
        if (!readWholeFile(a.trace.c_str(), text, &why))
            return fail(2, "cannot read the trace " + a.trace + " (" + why + ")");
        if (!readTracePaths(text, paths, message)) return fail(2, a.trace + ": " + message);
    }
    // Has to come before drawMap, which gives back a map without a picture when the size at
    // options.scale exceeds the limit. The reason has been printed already, so only the exit code
    // is left to return.
    if (!fitScale(level, a.options)) return 1;
    LevelMap map = drawMap(level, a.options, paths);
    if (!writePng(map.picture, a.output)) return fail(2, "cannot write the picture " + a.output);
    return 0;
}
