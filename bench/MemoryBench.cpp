// Resident memory over 1000 room transitions: each one remembers the room, loads it anew and
// rebuilds it from what was remembered, as a door does, and plays a few frames.
#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

#include "bench/Ratios.h"
#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "engine/formats/TiledScene.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/state/RoomMemory.h"

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void RoomTransitions(benchmark::State& state) {
    for (auto _ : state) {
        game::registerGameComponents();
        engine::Headless h;
        game::setUpCollisionLayers(h.world);
        engine::addTiledSceneLoader(h.world);
        engine::LogCapture quiet;
        h.world.scenes().loadNow("Room 1");
        auto transition = [&] {
            game::roomSaveData room;
            game::captureRoom(h.world, room, game::Memory::RoomSnapshot);
            h.world.scenes().loadNow("Room 1");
            game::rebuildRoom(h.world, room, game::Memory::RoomSnapshot);
            h.step(3);
        };
        for (int i = 0; i < 10; ++i) transition();
        const double after10 = residentMiB();
        for (int i = 10; i < 1000; ++i) transition();
        const double after1000 = residentMiB();
        state.counters["MiB_after_10"] = after10;
        state.counters["MiB_after_1000"] = after1000;
        state.counters["errors"] = static_cast<double>(quiet.errors().size());
        bench::reportRatio("memory_growth_mib_1000_vs_10_transitions", after1000 - after10, 2);
    }
}

BENCHMARK(RoomTransitions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
