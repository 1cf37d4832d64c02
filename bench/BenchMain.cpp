// Runs every benchmark, then judges each ratio by the median of interleaved pairs of runs of its
// benchmarks (see bench/Ratios.h), each run in a fresh process of this binary.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

#include "bench/Ratios.h"

namespace bench {

std::vector<Ratio>& ratios() {
    static std::vector<Ratio> all;
    return all;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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

// Each run's real and CPU time per iteration kept by name (CPU time as "cpu:NAME"). With
// repetitions the median stands for the benchmark.
struct Times {
    std::map<std::string, double> seconds;
    std::map<std::string, std::string> failed;  // benchmark name, why

    void record(const std::vector<benchmark::BenchmarkReporter::Run>& runs) {
        using Run = benchmark::BenchmarkReporter::Run;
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
    }
};

// The main run: the console output as usual, and the times.
class Recorder : public benchmark::ConsoleReporter {
public:
    Times times;
    void ReportRuns(const std::vector<Run>& runs) override {
        times.record(runs);
        ConsoleReporter::ReportRuns(runs);
    }
};

// The pairs' runs: the times only.
class Quiet : public benchmark::BenchmarkReporter {
public:
    Times times;
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override { times.record(runs); }
};

// The benchmark a ratio's name stands for ("cpu:X" is X's run), as a filter matching it alone.
std::string filterFor(const std::string& timeName) {
    const std::string name = timeName.starts_with("cpu:") ? timeName.substr(4) : timeName;
    std::string out = "^";
    for (char ch : name) {
        if (std::strchr(".[]{}()\\*+?|^$", ch)) out += '\\';
        out += ch;
    }
    return out + "$";
}

// The times a ratio asks for, in the order it asks; none when its formula throws on stand-in times.
std::vector<std::string> namesIn(const Ratio& r) {
    std::vector<std::string> names;
    try {
        r.value([&](const std::string& name) {
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            return 1.0;
        });
    } catch (const std::exception&) {
        names.clear();
    }
    return names;
}

struct Judged {
    double value = 0, low = 0, high = 0;
    int pairs = 0;
    std::string failed;  // a benchmark of the ratio that failed during the pairs, and why
};

// The descriptor a child run writes its times to: "time\tNAME\tSECONDS" and "failed\tNAME\tWHY" lines.
constexpr int ResultFd = 3;
constexpr const char* ChildFlag = "--ratio_child";

// How the pairs' runs are started: this binary again, with the arguments it was given (less its
// filter and outputs, which are the main run's), the child flag and one benchmark's filter.
struct Child {
    std::string self;
    std::vector<std::string> passed;
};

Child& child() {
    static Child c;
    return c;
}

bool passedOn(const char* arg) {
    for (const char* own : {"--benchmark_filter", "--benchmark_out", "--benchmark_format", "--benchmark_list_tests",
                            "--benchmark_color"})
        if (std::strncmp(arg, own, std::strlen(own)) == 0) return false;
    return true;
}

// One run of the benchmarks `filter` matches, in a process of its own: it starts from the heap,
// caches and page layout a run alone has, whatever this process ran before. A child that cannot be
// started, dies or reports nothing fails the benchmark with the reason.
void runAlone(const std::string& filter, Times& times) {
    std::vector<std::string> args{child().self, ChildFlag, "--benchmark_filter=" + filter};
    args.insert(args.end(), child().passed.begin(), child().passed.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) {
        times.failed[filter] = std::string("no pipe for a child run: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], ResultFd);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, child().self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        times.failed[filter] = std::string("could not start a child run: ") + std::strerror(spawned);
        return;
    }
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        times.failed[filter] = WIFSIGNALED(status) ? "its run died of signal " + std::to_string(WTERMSIG(status))
                                                   : "its run exited with " + std::to_string(WEXITSTATUS(status));
        return;
    }
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        const std::size_t a = line.find('\t'), b = line.find('\t', a == std::string::npos ? a : a + 1);
        if (b == std::string::npos) continue;
        const std::string kind = line.substr(0, a), name = line.substr(a + 1, b - a - 1), rest = line.substr(b + 1);
        if (kind == "time") times.seconds[name] = std::strtod(rest.c_str(), nullptr);
        else if (kind == "failed") times.failed[name] = rest;
    }
}

// The child's side: run what the filter matches and hand the times back.
int runAsChild(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Quiet quiet;
    benchmark::RunSpecifiedBenchmarks(&quiet);
    benchmark::Shutdown();
    FILE* out = fdopen(ResultFd, "w");
    if (!out) return 1;
    for (const auto& [name, seconds] : quiet.times.seconds) std::fprintf(out, "time\t%s\t%.17g\n", name.c_str(), seconds);
    for (const auto& [name, why] : quiet.times.failed) std::fprintf(out, "failed\t%s\t%s\n", name.c_str(), why.c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}

// While it lives, this process and the runs it starts keep to the core it stands on now (when
// `on`), then go back to the cores they had. Without a way to ask, they stay where they were.
class OneCore {
public:
    explicit OneCore(bool on) {
        if (!on || sched_getaffinity(0, sizeof had_, &had_) != 0) return;
        const int core = sched_getcpu();
        if (core < 0 || !CPU_ISSET(core, &had_)) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCore() {
        if (pinned_) sched_setaffinity(0, sizeof had_, &had_);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t had_{};
    bool pinned_ = false;
};

// Runs the ratio's benchmarks one after the other, `pairs` times over, one value a pair; each run
// in a fresh process, so that both sides start as they would alone.
Judged judge(const Ratio& r, const std::vector<std::string>& names, int pairs) {
    Judged j;
    std::vector<std::string> benchmarks;
    for (const auto& n : names) {
        const std::string f = filterFor(n);
        if (std::find(benchmarks.begin(), benchmarks.end(), f) == benchmarks.end()) benchmarks.push_back(f);
    }
    std::vector<double> values;
    for (int i = 0; i < pairs; ++i) {
        Times round;
        {
            const OneCore here(r.cores == Cores::One);
            for (const auto& f : benchmarks) runAlone(f, round);
        }
        if (!round.failed.empty()) {
            j.failed = round.failed.begin()->first + ": " + round.failed.begin()->second;
            return j;
        }
        try {
            values.push_back(r.value([&](const std::string& name) { return round.seconds.at(name); }));
        } catch (const std::out_of_range&) {
            j.failed = r.name + ": a benchmark it names did not run again";
            return j;
        }
    }
    j.pairs = static_cast<int>(values.size());
    j.value = median(values);
    j.low = *std::min_element(values.begin(), values.end());
    j.high = *std::max_element(values.begin(), values.end());
    return j;
}

// `--ratio_pairs=N` taken out of the arguments before Google Benchmark reads them; 0 when not
// given: each ratio's own number.
int takePairs(int& argc, char** argv) {
    int pairs = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ratio_pairs=", 14) == 0) pairs = std::max(1, std::atoi(argv[i] + 14));
        else argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return pairs;
}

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
bool print(const std::string& name, double value, double target, const std::string& spread) {
    if (target > 0) std::printf("ratio %s %.3f target %.3g%s\n", name.c_str(), value, target, spread.c_str());
    else std::printf("ratio %s %.3f target none%s\n", name.c_str(), value, spread.c_str());
    return target <= 0 || value <= target;
}

}  // namespace bench

// Exits 1 when a ratio misses its target or a benchmark failed, naming each on stderr, so that a
// script running the benchmarks cannot take a regression for a pass.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], bench::ChildFlag) == 0) {
        argv[1] = argv[0];
        return bench::runAsChild(argc - 1, argv + 1);
    }
    const int pairs = bench::takePairs(argc, argv);
    // The path of this very binary, whatever the working folder or PATH; argv[0] if /proc is missing.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    bench::child().self = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string(argv[0]);
    for (int i = 1; i < argc; ++i)
        if (bench::passedOn(argv[i])) bench::child().passed.push_back(argv[i]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    // The console's colour reset follows its last line: the ratios start on a line of their own.
    std::cout << std::endl;
    std::vector<std::string> missed;
    auto failed = recorder.times.failed;
    for (const auto& r : bench::ratios()) {
        const auto names = bench::namesIn(r);
        // A ratio whose benchmarks were filtered out, or failed (named below), is not judged.
        if (names.empty() || !std::all_of(names.begin(), names.end(),
                                          [&](const std::string& n) { return recorder.times.seconds.contains(n); }))
            continue;
        const auto j = bench::judge(r, names, pairs > 0 ? pairs : r.pairs);
        if (!j.failed.empty()) {
            failed[r.name] = j.failed;
            continue;
        }
        char spread[96];
        std::snprintf(spread, sizeof spread, " pairs %d range %.3f-%.3f", j.pairs, j.low, j.high);
        if (!bench::print(r.name, j.value, r.target, spread)) missed.push_back(r.name);
        std::fflush(stdout);
    }
    for (const auto& r : bench::reported())
        if (!bench::print(r.name, r.value, r.target, " once")) missed.push_back(r.name);
    benchmark::Shutdown();
    std::fflush(stdout);
    for (const auto& name : missed) std::fprintf(stderr, "missed: ratio %s over its target\n", name.c_str());
    for (const auto& [name, why] : failed) std::fprintf(stderr, "failed: %s: %s\n", name.c_str(), why.c_str());
    return missed.empty() && failed.empty() ? 0 : 1;
}
