#pragma once
// Comparisons between benchmarks of the same run, printed after all of them as
//   ratio NAME VALUE target TARGET
// VALUE is usually the first benchmark's real time per iteration over the second's; lower is better.
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Real seconds per iteration of a benchmark by its full name, as Google Benchmark prints it, or the
// CPU seconds of the thread that ran it by "cpu:" and that name; throws std::out_of_range when it
// did not run (filtered out).
using Seconds = std::function<double(const std::string& name)>;

struct Ratio {
    std::string name;
    std::function<double(const Seconds&)> value;
    double target;
};

std::vector<Ratio>& ratios();

// A value measured outside Google Benchmark's timing (a process's memory, say), printed the same way.
void reportRatio(const std::string& name, double value, double target);

struct AddRatio {
    AddRatio(std::string name, std::string measured, std::string reference, double target) {
        ratios().push_back({std::move(name),
                            [measured, reference](const Seconds& s) { return s(measured) / s(reference); }, target});
    }
    // Any formula over the run's times: growths, sums of references.
    AddRatio(std::string name, std::function<double(const Seconds&)> value, double target) {
        ratios().push_back({std::move(name), std::move(value), target});
    }
};

}  // namespace bench
