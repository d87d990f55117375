// The real kestrune program on SDL's offscreen driver: it runs in a folder
// with a level until SIGTERM ends it with exit code 0, and refuses a folder
// without one, or no display at all, with one line and exit code 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/small_level.h"

extern char** environ;

namespace {

// A folder inside the test program's scratch folder, which goes when it ends.
std::string freshFolder(const char* name) {
    std::string folder = (std::filesystem::current_path() / name).string();
    mkdir(folder.c_str(), 0755);
    unlink((folder + "/LEVEL2_DEMO.PHD").c_str());
    return folder;
}

struct Started {
    pid_t pid = -1;
    std::string errorFile;
};

// Starts the program in folder with the given environment changes and
// arguments, its standard error going to a file there.
Started start(const std::string& folder, const std::vector<std::string>& environment,
              std::vector<std::string> args = {}) {
    Started run;
    run.errorFile = folder + "/stderr.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = entry.rfind("ASAN_OPTIONS=", 0) == 0;
        for (const auto& change : environment)
            if (entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& change : environment)
        if (change.back() != '=') env.push_back(change);  // "NAME=" removes NAME
    // The GL driver, loaded and unloaded at run time, leaves blocks that a
    // leak-checking build would report as the program's own exit code.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":detect_leaks=0");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, run.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = KESTRUNE_PROGRAM;
    std::string script = "cd \"$0\" && program=\"$1\" && shift && exec \"$program\" \"$@\"";
    std::vector<char*> argv = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), script.data(),
                               const_cast<char*>(folder.c_str()), program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&run.pid, "/bin/sh", &actions, nullptr, argv.data(), envp.data()) != 0) run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

int waitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readFile(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// The last line the program wrote (libraries below SDL may add lines of their own).
std::string lastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.find_last_of('\n') + 1);
}

TEST(SdlProgram, RunsUntilTerminatedAndExitsCleanly) {
    std::string folder = freshFolder("kestrune-run-");
    ASSERT_TRUE(writeSmallLevel(folder + "/LEVEL2_DEMO.PHD"));
    Started run = start(folder, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    ASSERT_GT(run.pid, 0);
    // Still running after a while: it loops on its own until told to stop.
    bool exitedEarly = false;
    for (int i = 0; i < 20 && !exitedEarly; ++i) {
        usleep(100 * 1000);
        exitedEarly = waitpid(run.pid, nullptr, WNOHANG) == run.pid;
    }
    ASSERT_FALSE(exitedEarly) << readFile(run.errorFile);
    kill(run.pid, SIGTERM);
    EXPECT_EQ(waitExit(run.pid), 0) << readFile(run.errorFile);
}

// Waits up to five seconds for the program's standard error to hold text.
bool waitForLine(const Started& run, const std::string& text) {
    for (int i = 0; i < 100; ++i) {
        if (readFile(run.errorFile).find(text) != std::string::npos) return true;
        usleep(50 * 1000);
    }
    return false;
}

// kestrune --level FILE --watch: the level is built again when the file is
// written, and a file that no longer loads is named while the game plays on.
TEST(SdlProgram, WatchesTheLevelItWasGiven) {
    std::string folder = freshFolder("kestrune-watch-");
    std::string level = folder + "/mine.phd";
    ASSERT_TRUE(writeSmallLevel(level));
    Started run = start(folder, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
                        {"--level", "mine.phd", "--watch"});
    ASSERT_GT(run.pid, 0);
    usleep(600 * 1000);
    ASSERT_TRUE(writeSmallLevel(level));
    EXPECT_TRUE(waitForLine(run, "Kestrune: reloaded " + level)) << readFile(run.errorFile);
    FILE* f = std::fopen(level.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a level", f);
    std::fclose(f);
    EXPECT_TRUE(waitForLine(run, "Kestrune: the level on screen stays: mine.phd: "))
        << readFile(run.errorFile);
    EXPECT_EQ(waitpid(run.pid, nullptr, WNOHANG), 0) << "still playing";
    kill(run.pid, SIGTERM);
    EXPECT_EQ(waitExit(run.pid), 0) << readFile(run.errorFile);
}

TEST(SdlProgram, RefusesAMissingOrDamagedLevelOrNoDisplayWithOneLine) {
    struct Case {
        const char* name;
        const char* level;  // content of the level file; null: none
        std::vector<std::string> environment;
        const char* wanted;
    } cases[] = {
        {"missing-", nullptr, {"SDL_VIDEODRIVER=offscreen"}, "LEVEL2_DEMO.PHD"},
        {"damaged-", "not a level", {"SDL_VIDEODRIVER=offscreen"}, "LEVEL2_DEMO.PHD"},
        {"nodisplay-", nullptr, {"SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY="}, "no display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = freshFolder(c.name);
        if (c.level) {
            FILE* f = std::fopen((folder + "/LEVEL2_DEMO.PHD").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(c.level, f);
            std::fclose(f);
        }
        Started run = start(folder, c.environment);
        ASSERT_GT(run.pid, 0);
        EXPECT_EQ(waitExit(run.pid), 1);
        std::string line = lastLine(readFile(run.errorFile));
        EXPECT_NE(line.find(c.wanted), std::string::npos) << line;
        EXPECT_EQ(line.rfind("Kestrune: ", 0), 0u) << line;
    }
}

}  // namespace
