// kestrune-levelinfo [--json | --check] FILE: loads and validates a level
// file and describes it, or (--check) warns about what loads but will not
// play as meant. Exit 0 when the level loads (and, with --check, has no
// warnings), 3 when --check warned, 1 when the file is missing or damaged
// (the loader's message on standard error), 2 on bad arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/reader.h"
#include "level/loader.h"
#include "tools/levelinfo/check.h"
#include "tools/levelinfo/summary.h"

namespace {

// Shared by usage, which prints it as an error, and help, which puts it at the top of the full
// text.
const char* const UsageLine = "usage: kestrune-levelinfo [--json | --check] FILE\n";

int usage() {
    std::fputs(UsageLine, stderr);
    return 2;
}

int help() {
    std::printf(
        "%s"
        "       kestrune-levelinfo --help | --version\n\n"
        "Loads a level file and tells what it holds (rooms, samples, the objects\n"
        "solid for the player, the key holes and the keys they take, the goal),\n"
        "or why it is rejected.\n"
        "  --json   one JSON object: the count of every block and each room\n"
        "  --check  one line per thing that loads but will not play as meant:\n"
        "           a player without a model, an item outside its room or in a\n"
        "           wall, a trigger naming an empty slot, a switch or key hole\n"
        "           not usable where its box stops the player, a key hole whose\n"
        "           key the level lacks, a portal without its way back, a sample\n"
        "           that will not play, an animation never reached\n"
        "Exit code 0: the level loads (with --check: and has no warnings);\n"
        "3: --check warned; 1: the file is missing or damaged; 2: bad arguments.\n",
        UsageLine);
    return 0;
}

enum class Mode { Text, Json, Check };

// Prints one line per warning, led by the file name.
int checkOutput(const char* file, const LevelData& level) {
    std::vector<LevelWarning> warnings = checkLevel(level);
    for (const LevelWarning& w : warnings)
        std::printf("%s: %s: %s\n", file, w.record.c_str(), w.text.c_str());
    // Flushing brings out a failed write, such as a full disk, while the exit code can still tell;
    // that 1 takes precedence over the 3 for warnings.
    if (std::fflush(stdout) != 0) return 1;
    return warnings.empty() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode = Mode::Text;
    // Lets a second mode be refused even when it repeats the first.
    bool modeGiven = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Acts as soon as it is reached, whatever follows. Arguments before it still count: after
        // two file names the loop has already ended in usage.
        if (std::strcmp(a, "--help") == 0) return help();
        if (std::strcmp(a, "--version") == 0) {
            std::printf("kestrune-levelinfo %s\n", KESTRUNE_VERSION);
            return 0;
        }
        bool json = std::strcmp(a, "--json") == 0, check = std::strcmp(a, "--check") == 0;
        // A mode is accepted once and only before FILE.
        if ((json || check) && !modeGiven && !file) {
            mode = json ? Mode::Json : Mode::Check;
            modeGiven = true;
        } else if (a[0] == '-' && a[1] != '\0') {
            // A repeated mode, a mode after FILE and an unknown option all end here. A lone "-"
            // does not: it is taken as a file name.
            return usage();
        } else if (!file) {
            file = a;
        } else {
            return usage();
        }
    }
    if (!file) return usage();

    Reader reader;
    // Filled in by openReader when it fails, and read only then.
    const char* why = nullptr;
    if (!openReader(reader, file, &why)) {
        std::fprintf(stderr, "Kestrune: %s: the file cannot be opened (%s)\n", file, why);
        return 1;
    }
    LevelData level;
    LevelError error;
    bool loaded = loadLevel(level, reader, error);
    // Closed before the result is looked at, so a rejected level releases the file too; what
    // follows works from the level alone.
    closeReader(reader);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", formatLevelError(file, error).c_str());
        return 1;
    }
    // Leaves before the summary is built, so --check prints nothing but warnings.
    if (mode == Mode::Check) return checkOutput(file, level);
    std::string out = mode == Mode::Json ? levelJson(level) : levelText(file, level);
    std::fputs(out.c_str(), stdout);
    // As in checkOutput, output that could not be written turns success into exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
