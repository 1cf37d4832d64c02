#pragma once
// Comparisons between two benchmarks of the same run, printed after all of them as
//   ratio NAME VALUE target TARGET
// VALUE is the first benchmark's real time per iteration over the second's; lower is better.
#include <string>
#include <vector>

namespace bench {

struct Ratio {
    std::string name;
    std::string measured;   // full benchmark name, as Google Benchmark prints it
    std::string reference;  // the same for the side it is compared with
    double target;
};

std::vector<Ratio>& ratios();

// A value measured outside Google Benchmark's timing (a process's memory, say), printed the same way.
void reportRatio(const std::string& name, double value, double target);

struct AddRatio {
    AddRatio(std::string name, std::string measured, std::string reference, double target) {
        ratios().push_back({std::move(name), std::move(measured), std::move(reference), target});
    }
};

}  // namespace bench
