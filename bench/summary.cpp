// The budget table: each figure beside its baseline from the same run, as a
// ratio, with the goal it is held to; then how load and step grow.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/level_files.h"
#include "bench/results.h"

namespace {

constexpr double StepLength = 1.0 / 30.0;
constexpr double BufferLength = 2304.0 / 44100.0;

struct Budget {
    const char* what;
    const char* measured;  // benchmark name
    const char* baseline;  // benchmark name, or null for a fixed time
    double baselineSeconds;
    const char* against;
    double goal;  // the ratio must stay below (or at) this
    bool atMost;
};

const Budget Budgets[] = {
    {"level load and validation, demo", "load/demo", "read/demo", 0, "reading its bytes", 2.0, true},
    {"level load and validation, stress (100 rooms)", "load/stress", "read/stress", 0, "reading its bytes", 2.0, true},
    {"level load and validation, 400 rooms", "load/rooms:400", "read/rooms:400", 0, "reading its bytes", 2.0, true},
    {"level load and validation, 800 rooms", "load/rooms:800", "read/rooms:800", 0, "reading its bytes", 2.0, true},
    {"one update step, demo + 64 spawned", "step/demo", nullptr, StepLength, "1/30 s", 0.01, false},
    {"one update step, stress + 64 spawned", "step/stress", nullptr, StepLength, "1/30 s", 0.01, false},
    {"World geometry build (CPU), demo", "geometry/demo", "write/demo", 0, "writing its bytes", 3.0, true},
    {"World geometry build (CPU), stress", "geometry/stress", "write/stress", 0, "writing its bytes", 3.0, true},
    {"fillBuffer, 32 positional WAVE channels", "fillBuffer/32 channels", nullptr, BufferLength, "52.2 ms", 0.005, false},
    {"fillBuffer, music alone", "fillBuffer/music", nullptr, BufferLength, "52.2 ms", 0.01, false},
    {"fillBuffer, 32 filtered 48 kHz channels", "fillBuffer/32 filtered 48 kHz channels", nullptr, BufferLength, "52.2 ms", 0.05, false},
    {"start-up to first picture, demo", "startup/demo", nullptr, 1.0, "1 s", 1.0, false},
    {"drawFrame at 1280x720, demo", "drawFrame/demo", "clear/demo", 0, "clearing and swapping", 4.0, true},
    {"drawFrame at 1280x720, stress", "drawFrame/stress", "clear/stress", 0, "clearing and swapping", 4.0, true},
};

const Measured* find(const Results& r, const std::string& name) {
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

std::string timeText(double seconds) {
    char text[32];
    if (seconds > 0.0 && seconds < 1e-6) {
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
        return text;
    }
    if (seconds >= 0.1)
        std::snprintf(text, sizeof text, "%.3f s", seconds);
    else if (seconds >= 1e-4)
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    return text;
}

bool printBudgets(const Results& results) {
    bool allMet = true;
    std::printf("\n| what | measured | against | ratio | goal | |\n|---|---|---|---|---|---|\n");
    for (const Budget& b : Budgets) {
        const Measured* m = find(results, b.measured);
        const Measured* base = b.baseline ? find(results, b.baseline) : nullptr;
        double baseSeconds = b.baseline ? (base ? base->seconds : 0.0) : b.baselineSeconds;
        if (!m || baseSeconds <= 0.0) {
            std::printf("| %s | not measured | %s | | %s %g | MISSING |\n", b.what, b.against,
                        b.atMost ? "<=" : "<", b.goal);
            allMet = false;
            continue;
        }
        double ratio = m->seconds / baseSeconds;
        bool met = b.atMost ? ratio <= b.goal : ratio < b.goal;
        allMet = allMet && met;
        std::string against = b.baseline ? std::string(b.against) + " (" + timeText(baseSeconds) + ")"
                                         : std::string(b.against);
        std::printf("| %s | %s | %s | %.4g | %s %g | %s |\n", b.what, timeText(m->seconds).c_str(),
                    against.c_str(), ratio, b.atMost ? "<=" : "<", b.goal, met ? "met" : "MISSED");
    }
    return allMet;
}

void printGrowth(const Results& results, const char* series, const std::vector<int>& sizes) {
    std::printf("\n| %s | file bytes | read | load | load / read | step | step / 1/30 s | actors | step per actor | allocs per step |\n",
                series);
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (int n : sizes) {
        std::string key = std::string(series) + ":" + std::to_string(n);
        const Measured* read = find(results, "read/" + key);
        const Measured* load = find(results, "load/" + key);
        const Measured* step = find(results, "step/" + key);
        if (!read || !load || !step) {
            std::printf("| %d | not measured |\n", n);
            continue;
        }
        double actors = step->counters.count("actors") ? step->counters.at("actors") : 0.0;
        double allocs = step->counters.count("allocs/step") ? step->counters.at("allocs/step") : 0.0;
        double bytes = load->counters.count("bytes") ? load->counters.at("bytes") : 0.0;
        std::printf("| %d | %.0f | %s | %s | %.2f | %s | %.4f | %.0f | %s | %.1f |\n", n, bytes,
                    timeText(read->seconds).c_str(), timeText(load->seconds).c_str(),
                    load->seconds / read->seconds, timeText(step->seconds).c_str(),
                    step->seconds / StepLength, actors,
                    timeText(actors > 0 ? step->seconds / actors : 0.0).c_str(), allocs);
    }
}

double counter(const Measured& m, const char* name) {
    auto it = m.counters.find(name);
    return it == m.counters.end() ? 0.0 : it->second;
}

// Frames per second and draw calls of the real frame, of clearing and
// swapping alone, and of every room drawn without culling. Portal culling
// must draw fewer rooms than there are and beat drawing them all.
bool printFrames(const Results& results, const char* level, bool cullingMustWin) {
    std::string name(level);
    const Measured* clear = find(results, "clear/" + name);
    const Measured* frame = find(results, "drawFrame/" + name);
    const Measured* every = find(results, "everyRoom/" + name);
    if (!clear || !frame || !every) {
        std::printf("\ndrawFrame, %s: not measured\n", level);
        return false;
    }
    std::printf("\n| drawFrame, %s level, 1280x720 | frame | fps | draw calls | indices | fragments per pixel | rooms drawn |\n"
                "|---|---|---|---|---|---|---|\n",
                level);
    for (auto [what, m] : {std::pair{"clear and swap only", clear}, {"drawFrame (portal culling)", frame},
                           {"every room, no culling", every}})
        std::printf("| %s | %s | %.0f | %.0f | %.0f | %.2f | %.0f |\n", what, timeText(m->seconds).c_str(),
                    1.0 / m->seconds, counter(*m, "draws/frame"), counter(*m, "indices/frame"),
                    counter(*m, "fragments/pixel"), counter(*m, "rooms"));
    double againstClear = frame->seconds / clear->seconds;
    double againstEvery = frame->seconds / every->seconds;
    bool fewer = counter(*frame, "rooms") < counter(*every, "rooms");
    bool faster = frame->seconds < every->seconds;
    std::printf("\ndrawFrame / clear-and-swap: %.2f; drawFrame / every room: %.2f", againstClear,
                againstEvery);
    if (!cullingMustWin) {
        std::printf("\n");
        return true;
    }
    std::printf(" (culling draws %s rooms and is %s: %s)\n", fewer ? "fewer" : "NOT fewer",
                faster ? "faster" : "NOT faster", fewer && faster ? "met" : "MISSED");
    return fewer && faster;
}

}  // namespace

bool printSummary(const Results& results) {
    bool met = printBudgets(results);
    for (const char* step : {"step/demo", "step/stress"})
        if (const Measured* m = find(results, step))
            std::printf("\n%s: %.0f actors, %.1f allocations per step", step,
                        m->counters.count("actors") ? m->counters.at("actors") : 0.0,
                        m->counters.count("allocs/step") ? m->counters.at("allocs/step") : 0.0);
    std::printf("\n");
    met = printFrames(results, "demo", false) && met;
    met = printFrames(results, "stress", true) && met;
    printGrowth(results, "rooms", RoomSeries);
    printGrowth(results, "items", ItemSeries);
    std::printf("\n%s\n", met ? "All budgets met." : "Some budgets were missed or not measured.");
    return met;
}
