// Process start to first picture: the headless runner is started on the
// demo level with an offscreen GL context, draws one picture and exits, so
// the figure also holds its shutdown and is an upper bound.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/level_files.h"

extern char** environ;

namespace {

// Runs the runner once with a fixed argument list; its exit status.
int runOnce(const std::string& runner, const std::string& level) {
    std::vector<std::string> args = {runner, "--level", level, "--turns", "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, runner.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void startup(benchmark::State& state, std::string level) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int status = runOnce(KESTRUNE_RUNNER, level);
        auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("the runner did not start and exit cleanly");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

}  // namespace

void registerStartupBenchmarks() {
    std::string level = demoLevelPath();
    if (level.empty()) return;
    benchmark::RegisterBenchmark("startup/demo", startup, level)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
}
