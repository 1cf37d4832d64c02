// The engine's scale-up of the game view (326 x 186 at 4 output pixels per art pixel, cut to
// 1280 x 720, as the first room's camera makes it) against writing one 1280 x 720 frame of
// 32-bit pixels: the memory bandwidth any scale-up needs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/Ratios.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int OutW = 1280, OutH = 720, ViewW = 322, ViewH = 182, K = 4;

void ScaleUpFrame(benchmark::State& state) {
    std::vector<std::uint32_t> view(static_cast<std::size_t>(ViewW) * ViewH);
    for (std::size_t i = 0; i < view.size(); ++i) view[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(OutW) * OutH);
    int shift = 0;
    for (auto _ : state) {
        // The camera's sub-pixel place moves the view by up to one art pixel.
        const int x0 = -K - shift, y0 = -K - (3 - shift);
        engine::scaleUp(view.data(), ViewW, K, x0, y0, out.data(), OutW * 4, {0, 0, OutW, OutH});
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        shift = (shift + 1) % K;
    }
}

void WriteOutputFrame(benchmark::State& state) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(OutW) * OutH);
    std::uint32_t v = 1;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), v++);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * OutW * OutH * 4);
}

BENCHMARK(ScaleUpFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WriteOutputFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bench::AddRatio scale("scale_up_vs_frame_write", "ScaleUpFrame/real_time", "WriteOutputFrame/real_time", 2);

}  // namespace
