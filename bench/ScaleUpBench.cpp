// The engine's scale-up of the game view (322 x 182 at 4 output pixels per art pixel, cut to
// 1280 x 720, as the first room's camera makes it) against writing one 1280 x 720 frame of
// 32-bit pixels: the memory bandwidth any scale-up needs. Each side is one plain call on `frames()`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/Ratios.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int OutW = 1280, OutH = 720, ViewW = 322, ViewH = 182, K = 4;

struct Frames {
    std::vector<std::uint32_t> view = std::vector<std::uint32_t>(static_cast<std::size_t>(ViewW) * ViewH);
    std::vector<std::uint32_t> out = std::vector<std::uint32_t>(static_cast<std::size_t>(OutW) * OutH);
    int shift = 0;
    std::uint32_t fill = 1;

    Frames() {
        for (std::size_t i = 0; i < view.size(); ++i) view[i] = static_cast<std::uint32_t>(i * 2654435761u);
    }
    void scaleUp() {
        // The camera's sub-pixel place moves the view by up to one art pixel.
        const int x0 = -K - shift, y0 = -K - (3 - shift);
        engine::scaleUp(view.data(), ViewW, K, x0, y0, out.data(), OutW * 4, {0, 0, OutW, OutH});
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        shift = (shift + 1) % K;
    }
    void write() {
        std::fill(out.begin(), out.end(), fill++);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
};
Frames& frames() {
    static Frames f;
    return f;
}

void ScaleUpFrame(benchmark::State& state) {
    for (auto _ : state) frames().scaleUp();
}

void WriteOutputFrame(benchmark::State& state) {
    for (auto _ : state) frames().write();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * OutW * OutH * 4);
}

BENCHMARK(ScaleUpFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WriteOutputFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bench::AddRatio scale("scale_up_vs_frame_write", "ScaleUpFrame/real_time", "WriteOutputFrame/real_time", 2);

}  // namespace
