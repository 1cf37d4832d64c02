// Runs every benchmark, then prints one ratio line per comparison from the times just measured.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/Ratios.h"

namespace bench {

std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

namespace {

struct Reported {
    std::string name;
    double value, target;
};

std::vector<Reported>& reported() {
    static std::vector<Reported> all;
    return all;
}

// The console output as usual, and each run's real and CPU time per iteration kept by name (CPU
// time as "cpu:NAME"). With repetitions the median stands for the benchmark.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    std::map<std::string, std::string> failed;  // benchmark name, why

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred) {
                failed[r.benchmark_name()] = r.error_message;
                continue;
            }
            if (r.iterations == 0) continue;
            const std::string name = r.run_name.str();
            const double iterations = static_cast<double>(r.iterations);
            if (r.run_type == Run::RT_Iteration && !seconds.contains(name)) {
                seconds[name] = r.real_accumulated_time / iterations;
                seconds["cpu:" + name] = r.cpu_accumulated_time / iterations;
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
                seconds[name] = r.GetAdjustedRealTime() / unit;
                seconds["cpu:" + name] = r.GetAdjustedCPUTime() / unit;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// A benchmark is run several times while its iteration count is found: the last run counts.
void reportRatio(const std::string& name, double value, double target) {
    for (auto& r : reported())
        if (r.name == name) {
            r = {name, value, target};
            return;
        }
    reported().push_back({name, value, target});
}

// A target of 0 means none was set: the value is there for the record. Returns whether it holds.
bool print(const std::string& name, double value, double target) {
    if (target > 0) std::printf("ratio %s %.3f target %.3g\n", name.c_str(), value, target);
    else std::printf("ratio %s %.3f target none\n", name.c_str(), value);
    return target <= 0 || value <= target;
}

}  // namespace bench

// Exits 1 when a ratio misses its target or a benchmark failed, naming each on stderr, so that a
// script running the benchmarks cannot take a regression for a pass.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    std::fflush(stdout);
    std::vector<std::string> missed;
    auto check = [&](const std::string& name, double value, double target) {
        if (!bench::print(name, value, target)) missed.push_back(name);
    };
    const bench::Seconds seconds = [&](const std::string& name) { return recorder.seconds.at(name); };
    for (const auto& r : bench::ratios()) {
        double value = 0;
        try {
            value = r.value(seconds);
        } catch (const std::out_of_range&) {
            continue;  // filtered out, or failed (named below)
        }
        check(r.name, value, r.target);
    }
    for (const auto& r : bench::reported()) check(r.name, r.value, r.target);
    std::fflush(stdout);
    for (const auto& name : missed) std::fprintf(stderr, "missed: ratio %s over its target\n", name.c_str());
    for (const auto& [name, why] : recorder.failed) std::fprintf(stderr, "failed: %s: %s\n", name.c_str(), why.c_str());
    return missed.empty() && recorder.failed.empty() ? 0 : 1;
}
