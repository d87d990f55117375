// kestrune-levelinfo [--json] FILE: loads and validates a level file and
// describes it. Exit 0 when the level loads, 1 when the file is missing or
// damaged (the loader's message on standard error), 2 on bad arguments.
// --help and --version answer on standard output with exit code 0.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/reader.h"
#include "level/loader.h"
#include "tools/levelinfo/summary.h"

namespace {

constexpr const char* UsageText = "usage: kestrune-levelinfo [--json] FILE\n";

constexpr const char* HelpText =
    "       kestrune-levelinfo --help | --version\n"
    "\n"
    "Loads and checks a level file and tells what it holds: how many rooms,\n"
    "textures, meshes, models, animations, items and sounds, then each room.\n"
    "--json writes every block and room as one JSON object.\n"
    "Exit code 0 when the level loads, 1 when the file is missing or damaged (the\n"
    "reason, naming the block and byte offset, on standard error), 2 for bad\n"
    "arguments.\n";

int usage() {
    std::fputs(UsageText, stderr);
    return 2;
}

int answer(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return answer(std::string(UsageText) + HelpText);
        if (std::strcmp(argv[i], "--version") == 0)
            return answer(std::string("kestrune-levelinfo ") + KESTRUNE_VERSION + "\n");
        if (std::strcmp(argv[i], "--json") == 0 && !json && !file)
            json = true;
        else if (argv[i][0] == '-' && argv[i][1] != '\0')
            return usage();
        else if (!file)
            file = argv[i];
        else
            return usage();
    }
    if (!file) return usage();

    Reader reader;
    if (!openReader(reader, file)) {
        std::fprintf(stderr, "Kestrune: %s: the file cannot be opened\n", file);
        return 1;
    }
    LevelData level;
    LevelError error;
    bool loaded = loadLevel(level, reader, error);
    closeReader(reader);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", formatLevelError(file, error).c_str());
        return 1;
    }
    std::string out = json ? levelJson(level) : levelText(file, level);
    std::fputs(out.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
