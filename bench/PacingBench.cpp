// The window's frame pacer against the one it replaced (sleep whole milliseconds, then poll the
// clock until the deadline): the CPU a frame spends waiting, and how far frames land from their
// deadlines. Each iteration is one frame at 60 per second with no work in it, so all of a frame's
// CPU is the wait's.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/Ratios.h"
#include "engine/platform/FramePacer.h"

namespace {

constexpr int Rate = 60;
constexpr int Frames = 60;

// Each frame's distance past its deadline, in microseconds (the median, the 99th percentile and
// the largest), and how far each interval between frames strays from the period: a constant
// lateness leaves the intervals even.
void lateness(benchmark::State& state, std::vector<double> late) {
    if (late.size() < 2) return;
    std::vector<double> stray;
    for (std::size_t i = 1; i < late.size(); ++i) stray.push_back(std::fabs(late[i] - late[i - 1]));
    std::sort(stray.begin(), stray.end());
    state.counters["interval_stray_p99_us"] = stray[std::min(stray.size() - 1, stray.size() * 99 / 100)];
    std::sort(late.begin(), late.end());
    state.counters["late_p50_us"] = late[late.size() / 2];
    state.counters["late_p99_us"] = late[std::min(late.size() - 1, late.size() * 99 / 100)];
    state.counters["late_max_us"] = late.back();
}

void FramePacing(benchmark::State& state) {
    using Clock = engine::FramePacer::Clock;
    engine::FramePacer pacer;
    pacer.pace(Rate);  // the schedule starts here
    std::vector<double> late;
    for (auto _ : state) {
        pacer.pace(Rate);
        late.push_back(std::chrono::duration<double, std::micro>(Clock::now() - pacer.deadline()).count());
    }
    lateness(state, late);
}

// What the pacer was: SDL_Delay to a millisecond before the deadline, then polling.
void SpinPacing(benchmark::State& state) {
    const Uint64 perSecond = SDL_GetPerformanceFrequency();
    const Uint64 period = perSecond / Rate;
    Uint64 deadline = SDL_GetPerformanceCounter();
    std::vector<double> late;
    for (auto _ : state) {
        deadline += period;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now > deadline + period) deadline = now;
        while (now < deadline) {
            Uint64 left = (deadline - now) * 1000 / perSecond;
            if (left > 1) SDL_Delay(static_cast<Uint32>(left - 1));
            now = SDL_GetPerformanceCounter();
        }
        late.push_back(static_cast<double>(now - deadline) * 1e6 / static_cast<double>(perSecond));
    }
    lateness(state, late);
}

BENCHMARK(FramePacing)->Iterations(Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(SpinPacing)->Iterations(Frames)->Unit(benchmark::kMillisecond);

// CPU milliseconds a frame spends waiting for its deadline.
const bench::AddRatio pacingCpu("pacing_wait_cpu_ms_per_frame",
                                [](const bench::Seconds& s) { return s("cpu:FramePacing/iterations:60") * 1000; }, 0.1);
const bench::AddRatio spinCpu("spin_pacing_wait_cpu_ms_per_frame",
                              [](const bench::Seconds& s) { return s("cpu:SpinPacing/iterations:60") * 1000; }, 0);

}  // namespace
