// What the benchmarks measured in this run, by benchmark name: seconds per
// iteration and the counters each one reports.
#pragma once
#include <map>
#include <string>

struct Measured {
    double seconds = 0.0;  // wall time per iteration
    std::map<std::string, double> counters;
};

using Results = std::map<std::string, Measured>;

// Prints the budget table and the growth tables; false when a budget was
// missed or a figure is missing.
bool printSummary(const Results& results);
