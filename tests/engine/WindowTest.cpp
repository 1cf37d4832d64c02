// What the window's runner decides without a window: when the next frame is due, and which OpenGL
// drivers draw on the CPU.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/FramePacer.h"
#include "engine/platform/Runner.h"

using namespace engine;
using namespace std::chrono_literals;

TEST(FramePacer, DeadlinesFollowOnePeriodApartFromTheLastNotFromNow) {
    FramePacer pacer;
    const auto start = pacer.deadline();
    // A frame that took 5 ms still waits only to the next 60th of a second after the previous deadline.
    EXPECT_EQ(pacer.advance(60, start + 5ms), start + 16666666ns);
    EXPECT_EQ(pacer.advance(60, start + 20ms), start + 2 * 16666666ns);
    // Slightly late (within a period) keeps the schedule: the next frame catches up.
    EXPECT_EQ(pacer.advance(60, start + 40ms), start + 3 * 16666666ns);
}

TEST(FramePacer, FallingBehindStartsANewScheduleAndNoRateNeverWaits) {
    FramePacer pacer;
    const auto start = pacer.deadline();
    // A stall of a whole second: no sprint of sixty frames to catch up.
    EXPECT_EQ(pacer.advance(60, start + 1s), start + 1s);
    EXPECT_EQ(pacer.advance(60, start + 1s + 1ms), start + 1s + 16666666ns);
    EXPECT_EQ(pacer.advance(0, start + 2s), start + 2s);
    EXPECT_EQ(pacer.advance(-5, start + 3s), start + 3s);
    EXPECT_EQ(pacer.advance(30, start + 3s), start + 3s + 33333333ns);
}

TEST(FramePacer, SleepsUntilTheDeadline) {
    const auto before = FramePacer::Clock::now();
    sleepUntil(before + 2ms);
    EXPECT_GE(FramePacer::Clock::now(), before + 2ms);
    sleepUntil(before);  // a deadline already past returns at once
}

TEST(WindowRenderer, SoftwareRasterisersAreKnownByTheirOpenGlNames) {
    struct Case { const char* name; bool software; };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true}, {"Mesa X11 swrast", true},
        {"Software Rasterizer", true}, {"GDI Generic", true}, {"LLVMPIPE", true},
        {"D3D12 (Microsoft Basic Render Driver)", true}, {"D3D12 (NVIDIA GeForce GTX 1660)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, {"virgl", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareGlRenderer(c.name), c.software) << c.name;
}
