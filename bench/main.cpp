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

namespace {

class Collector : public benchmark::ConsoleReporter {
public:
    Results results;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            Measured& m = results[run.run_name.function_name];
            m.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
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
    registerDrawBenchmarks();
    registerStartupBenchmarks();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    return printSummary(collector.results) ? 0 : 1;
}
