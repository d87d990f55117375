// The benchmark binary: runs every registered benchmark with the usual
// console output, keeps what each measured, and ends with the table of
// floors and goals. `kestrune-bench --load-once PATH` loads one level and
// prints the seconds it took: the fresh process the cold-start figure runs.
// `--fragments-by-program` (before the benchmark's own arguments) adds, after
// each drawFrame benchmark, its picture's draws and fragments for each shader
// program: which program the frame's fragment work goes to.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/results.h"

void registerLoadBenchmarks();
void registerStepBenchmarks();
void registerSaveBenchmarks();
void registerStartupBenchmarks();
void registerGeometryBenchmarks();
void registerDrawBenchmarks();
void registerRouteBenchmarks();
void registerMixerBenchmarks();
void registerFilteredMixerBenchmark();
int loadOnce(const char* path);
void countFragmentsByProgram();

namespace {

class Collector : public benchmark::ConsoleReporter {
public:
    Results results;

    // Plain text: the output is read in logs and pasted into notes.
    Collector() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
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

// The machine's load average over 1, 5 and 15 minutes, to print beside the figures.
std::string loadAverage() {
    float a = 0, b = 0, c = 0;
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    bool read = f && std::fscanf(f, "%f %f %f", &a, &b, &c) == 3;
    if (f) std::fclose(f);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", a, b, c);
    return read ? text : "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--load-once") == 0) return loadOnce(argv[2]);
    // Each timed case should find the heap as the one before left it, not
    // handed back to the system: glibc returns the top of the heap after a
    // large free and hands blocks above its mmap threshold straight back, so
    // the next case would pay page faults on memory the last one had.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    std::string before = loadAverage();
    if (argc > 1 && std::strcmp(argv[1], "--fragments-by-program") == 0) {
        countFragmentsByProgram();
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerLoadBenchmarks();
    registerStepBenchmarks();
    registerSaveBenchmarks();
    registerGeometryBenchmarks();
#if KESTRUNE_BENCH_MIXER
    registerMixerBenchmarks();
#endif
    registerFilteredMixerBenchmark();
    registerDrawBenchmarks();
    registerRouteBenchmarks();
    registerStartupBenchmarks();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    std::printf("\nLoad average (1, 5, 15 minutes): %s before, %s after.\n", before.c_str(),
                loadAverage().c_str());
    return printSummary(collector.results) ? 0 : 1;
}
