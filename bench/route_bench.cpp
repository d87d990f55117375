// The demo route as a player sees it: the game started as the runner starts
// it, the recorded route played turn by turn, and every sixth turn a
// picture at 1280 x 720, each counted (draws, indices, fragments shaded and
// fragments kept) and timed in CPU time over every thread of the process,
// the rasteriser's included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/gl_counters.h"
#include "bench/level_files.h"
#include "core/frame_state.h"
#include "platform/headless/headless.h"
#include "platform/headless/input_script.h"
#include "render/gl.h"

namespace {

constexpr int32_t Width = BenchWidth, Height = BenchHeight;
// The whole route, and a few seconds after its last input, as the
// playthrough test plays it.
constexpr int32_t TurnsAfterRoute = 200;
constexpr int32_t PictureEvery = 6;
constexpr uint32_t TurnMs = 33;

std::vector<InputEvent> routeEvents(std::string& message) {
    std::ifstream in(KESTRUNE_SOURCE_DIR "/tests/demo/playthrough.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<InputEvent> events;
    if (!in || !parseInputScript(text.str(), events, message)) return {};
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.turn < b.turn; });
    return events;
}

struct RouteTotals {
    PictureCounts counts;
    double cpuSeconds = 0.0, wallSeconds = 0.0;
    int32_t pictures = 0;
};

// One playthrough; false with a message when the game does not start.
bool playRoute(const std::vector<InputEvent>& events, RouteTotals& totals, std::string& message) {
    windowWidth = Width;
    windowHeight = Height;
    uint32_t now = 0;
    setHeadlessClock(now);
    GameOptions options;
    options.levelPath = demoLevelPath();
    options.musicPath.clear();
    GameServices services = platformServices();
    services.report = [](const std::string&) {};
    if (!startGame(services, options, message)) return false;
    size_t next = 0;
    const int32_t turns = events.back().turn + TurnsAfterRoute;
    for (int32_t turn = 1; turn <= turns; ++turn) {
        for (; next < events.size() && events[next].turn <= turn; ++next) applyInputEvent(events[next]);
        now += TurnMs;
        setHeadlessClock(now);
        if (!runGameTurn() || turn % PictureEvery != 0) continue;
        double cpu = processCpuSeconds();
        auto wall = std::chrono::steady_clock::now();
        PictureCounts c = countPicture([] {
            drawGamePicture();
            platformSwapBuffers();
            glFinish();
        });
        totals.cpuSeconds += processCpuSeconds() - cpu;
        totals.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        totals.counts.draws += c.draws;
        totals.counts.indices += c.indices;
        totals.counts.shaded += c.shaded;
        totals.counts.passed += c.passed;
        ++totals.pictures;
    }
    stopGame();
    return true;
}

void route(benchmark::State& state) {
    OffscreenGL* gl = benchGL();
    std::string message;
    std::vector<InputEvent> events = routeEvents(message);
    if (!gl || events.empty()) {
        state.SkipWithError(gl ? ("the route does not read: " + message).c_str()
                               : "no offscreen OpenGL context");
        return;
    }
    RouteTotals best;
    for (auto _ : state) {
        RouteTotals totals;
        if (!playRoute(events, totals, message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        state.SetIterationTime(totals.cpuSeconds);
        if (best.pictures == 0 || totals.cpuSeconds < best.cpuSeconds) best = totals;
    }
    double pictures = std::max(1, best.pictures);
    double pixels = pictures * Width * Height;
    state.counters["pictures"] = pictures;
    state.counters["cpu ms/picture"] = 1e3 * best.cpuSeconds / pictures;
    state.counters["wall ms/picture"] = 1e3 * best.wallSeconds / pictures;
    state.counters["draws/picture"] = static_cast<double>(best.counts.draws) / pictures;
    state.counters["indices/picture"] = static_cast<double>(best.counts.indices) / pictures;
    state.counters["shaded/pixel"] = static_cast<double>(best.counts.shaded) / pixels;
    state.counters["passed/pixel"] = static_cast<double>(best.counts.passed) / pixels;
}

}  // namespace

void registerRouteBenchmarks() {
    if (demoLevelPath().empty()) return;
    benchmark::RegisterBenchmark("route/demo", route)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
