#pragma once
// Comparisons between benchmarks, printed after all of them as
//   ratio NAME VALUE target TARGET pairs N range LOW-HIGH
// VALUE is usually the first benchmark's real time per iteration over the second's; lower is better.
// On a shared machine the load moves between two benchmarks timed a minute apart, so a ratio is not
// taken from the main run: its benchmarks are run again in turn, A B A B ..., and each pair gives one
// value from times measured moments apart. Each of those runs is a fresh process of the benchmarks
// binary, so neither side inherits the heap and caches of what ran before it, and both runs of a
// pair keep to one core (see Cores). VALUE is the median of the pairs' values, LOW-HIGH their spread.
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Real seconds per iteration of a benchmark by its full name, as Google Benchmark prints it, or the
// CPU seconds of the thread that ran it by "cpu:" and that name; throws std::out_of_range when it
// did not run (filtered out).
using Seconds = std::function<double(const std::string& name)>;

// Pairs per ratio unless `--ratio_pairs=N` says otherwise.
constexpr int DefaultPairs = 5;

// Where a pair's runs may go. The cores of this machine are not alike from one moment to the next
// (what else runs beside each one moves a run's time by half and more), so both runs of a pair go
// on the one core this process stood on as the pair began. A ratio whose program works on several
// threads at once (a whole game starting up) runs where the system puts it.
enum class Cores { One, Any };

struct Ratio {
    std::string name;
    std::function<double(const Seconds&)> value;
    double target;
    int pairs = DefaultPairs;  // a ratio whose pairs spread wide asks for more
    Cores cores = Cores::One;
};

std::vector<Ratio>& ratios();

// A value measured outside Google Benchmark's timing (a process's memory, say), printed the same way.
// It is not run in rounds: use it for what load does not move.
void reportRatio(const std::string& name, double value, double target);

struct AddRatio {
    AddRatio(std::string name, std::string measured, std::string reference, double target, int pairs = DefaultPairs,
             Cores cores = Cores::One) {
        ratios().push_back({std::move(name),
                            [measured, reference](const Seconds& s) { return s(measured) / s(reference); }, target,
                            pairs, cores});
    }
    // Any formula over the run's times: growths, sums of references. Each pair (then a round of three
    // or more) runs the benchmarks it names in the order it first asks for them.
    AddRatio(std::string name, std::function<double(const Seconds&)> value, double target, int pairs = DefaultPairs) {
        ratios().push_back({std::move(name), std::move(value), target, pairs});
    }
};

// The median of a set of values (the mean of the middle two of an even count); 0 for none.
double median(std::vector<double> values);

}  // namespace bench
