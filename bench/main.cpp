// The benchmark binary: runs every registered benchmark with the usual
// console output, keeps what each measured, and ends with the budget table.
#include <benchmark/benchmark.h>

#include "bench/results.h"

void registerLoadBenchmarks();
void registerStepBenchmarks();
void registerStartupBenchmarks();
void registerGeometryBenchmarks();
void registerDrawBenchmarks();
void registerMixerBenchmarks();
void registerFilteredMixerBenchmark();

namespace {

class Collector : public benchmark::ConsoleReporter {
public:
    Results results;

    // Plain text: the output is read in logs and pasted into notes.
    Collector() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // With repetitions the fastest one counts: on a shared machine the
            // others mostly measure someone else's work.
            double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto found = results.find(run.run_name.function_name);
            if (found != results.end() && found->second.seconds <= seconds) continue;
            Measured& m = results[run.run_name.function_name];
            m.seconds = seconds;
            m.counters.clear();
            for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerLoadBenchmarks();
    registerStepBenchmarks();
    registerGeometryBenchmarks();
#if KESTRUNE_BENCH_MIXER
    registerMixerBenchmarks();
#endif
    registerFilteredMixerBenchmark();
    registerDrawBenchmarks();
    registerStartupBenchmarks();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    return printSummary(collector.results) ? 0 : 1;
}
