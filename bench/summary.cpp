// The budget table: each figure beside its baseline from the same run, as a
// ratio, with the goal it is held to; then how load and step grow.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/results.h"

namespace {

constexpr double StepLength = 1.0 / 30.0;

struct Budget {
    const char* what;
    const char* measured;  // benchmark name
    const char* baseline;  // benchmark name, or null for a fixed time
    double baselineSeconds;
    const char* against;
    double goal;  // the ratio must stay below (or at) this
    bool atMost;
};

const Budget budgets[] = {
    {"level load and validation, demo", "load/demo", "read/demo", 0, "reading its bytes", 3.0, true},
    {"level load and validation, stress", "load/stress", "read/stress", 0, "reading its bytes", 3.0, true},
    {"one update step, demo + 64 spawned", "step/demo", nullptr, StepLength, "1/30 s", 0.01, false},
    {"one update step, stress + 64 spawned", "step/stress", nullptr, StepLength, "1/30 s", 0.01, false},
    {"start-up to first picture, demo", "startup/demo", nullptr, 1.0, "1 s", 1.0, false},
};

const Measured* find(const Results& r, const std::string& name) {
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

std::string timeText(double seconds) {
    char text[32];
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
    for (const Budget& b : budgets) {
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

}  // namespace

bool printSummary(const Results& results) {
    bool met = printBudgets(results);
    for (const char* step : {"step/demo", "step/stress"})
        if (const Measured* m = find(results, step))
            std::printf("\n%s: %.0f actors, %.1f allocations per step", step,
                        m->counters.count("actors") ? m->counters.at("actors") : 0.0,
                        m->counters.count("allocs/step") ? m->counters.at("allocs/step") : 0.0);
    std::printf("\n");
    printGrowth(results, "rooms", {25, 50, 100, 200});
    printGrowth(results, "items", {50, 200, 800, 3200});
    std::printf("\n%s\n", met ? "All budgets met." : "Some budgets were missed or not measured.");
    return met;
}
