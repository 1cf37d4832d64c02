// Frames per second of the first room at 1280 x 720 on the software renderer, uncapped: the
// whole frame (components, physics, drawing the room and the main menu over it), at the lowest,
// middle and highest quality; and the same frame without drawing, to show what drawing costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/Ratios.h"
#include "bench/SoftwareDrawing.h"
#include "engine/EngineComponents.h"
#include "engine/core/World.h"
#include "engine/formats/TiledScene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Display.h"
#include "engine/render/MotionInterpolation.h"
#include "game/GameComponents.h"

namespace {

void fullRoomFrame(benchmark::State& state) {
    engine::registerEngineComponents();
    game::registerGameComponents();
    bench::SoftwareDrawing drawing;
    engine::World world;
    auto display = std::make_shared<engine::Display>();
    display->headless = true;
    display->setQualityLevel(static_cast<int>(state.range(0)));
    world.setService<engine::Display>(display);
    world.setService<engine::Input>(std::make_shared<engine::Input>());
    engine::PhysicsWorld::install(world);
    engine::MotionInterpolation::install(world);
    const bool draw = state.range(1) != 0;
    if (draw) drawing.install(world);
    if (draw && !drawing.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    engine::addTiledSceneLoader(world);
    world.scenes().loadNow("Room 1");
    if (world.scenes().activeName() != "Room 1") {
        state.SkipWithError("cannot load Room 1");
        return;
    }
    world.stepFrames(60);  // particles and the camera settle first
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (!draw) return;
    state.counters["sprites"] = drawing.renderer().lastFrameStats().sprites;
    state.counters["tiles"] = drawing.renderer().lastFrameStats().tiles;
    state.counters["particles"] = drawing.renderer().lastFrameStats().particles;
}

}  // namespace

BENCHMARK(fullRoomFrame)
    ->ArgNames({"quality", "draw"})
    ->Args({0, 1})
    ->Args({3, 1})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The highest quality, drawn, must keep 240 frames a second: its frame time over 1/240 s. The clock
// is the reference, so each pair is one run.
namespace {
const bench::AddRatio fps240("draw_frame_vs_240fps", [](const bench::Seconds& s) {
    return s("fullRoomFrame/quality:5/draw:1/real_time") * 240.0;
}, 1.0);
}  // namespace
