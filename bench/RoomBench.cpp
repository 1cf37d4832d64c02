// Capturing and rebuilding a room of 500 remembered objects of every kind, against copying the
// same 500 templates directly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/Arena.h"
#include "bench/Ratios.h"
#include "game/state/GameData.h"
#include "game/state/RoomMemory.h"

namespace {

struct Placed { std::string path; engine::Vec3 at; bool key; };

// Every enemy and corpse kind the game rebuilds, then a rock, a heart, a spike ball, an item
// dropper and a checkpoint statue, repeated until there are `count`; one enemy in each round
// carries a key.
std::vector<Placed> roomOf(int count) {
    std::vector<std::string> paths;
    for (const auto& k : game::enemyKinds)
        if (auto p = game::GameData::templateFor(k.kind); !p.empty()) paths.push_back(p);
    for (const char* p : {"Prefabs/Rock", "Prefabs/Heart", "Prefabs/Spikeball", "Prefabs/brownstatue", "Prefabs/statue"})
        paths.emplace_back(p);
    std::vector<Placed> out;
    for (int i = 0; static_cast<int>(out.size()) < count; ++i) {
        const auto& path = paths[static_cast<std::size_t>(i) % paths.size()];
        // Far apart, so that nothing collides and the frames between runs stay cheap.
        engine::Vec3 at{static_cast<float>(i % 25) * 4.0f + 20, static_cast<float>(i / 25) * 4.0f + 20, 0};
        out.push_back({path, at, path == "Prefabs/Enemy1" && i % static_cast<int>(paths.size()) == 1});
    }
    return out;
}

void copyDirectly(engine::World& world, const std::vector<Placed>& room) {
    for (const auto& p : room) {
        auto& o = world.templates().instantiate(p.path, p.at);
        if (p.key) world.templates().instantiate("Prefabs/EnemyKey", o);
    }
}

void removeAll(bench::Arena& arena) {
    for (auto* root : std::vector<engine::SceneObject*>(arena.h.world.roots()))
        if (root != arena.player && !root->get<game::GameManager>()) arena.h.world.destroy(*root);
    arena.h.step();
}

const std::vector<Placed>& room500() {
    static const auto room = roomOf(500);
    return room;
}

void CopyTemplates(benchmark::State& state) {
    bench::Arena arena;
    copyDirectly(arena.h.world, room500());  // every template read once before measuring
    removeAll(arena);
    for (auto _ : state) {
        copyDirectly(arena.h.world, room500());
        state.PauseTiming();
        removeAll(arena);
        state.ResumeTiming();
    }
}

void RebuildRoom(benchmark::State& state) {
    bench::Arena arena;
    copyDirectly(arena.h.world, room500());
    arena.h.step();
    game::roomSaveData record;
    game::captureRoom(arena.h.world, record, game::Memory::RoomSnapshot);
    for (auto _ : state) {
        game::rebuildRoom(arena.h.world, record, game::Memory::RoomSnapshot);
        state.PauseTiming();
        arena.h.step();  // the replaced copies go at the end of the frame
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(record.esa_list.size() + record.rock_list.size() +
                                                    record.healthItemSaveDatas.size() + record.spikeBall_list.size() +
                                                    record.idsd_list.size() + record.cpsd_list.size());
}

void CaptureRoom(benchmark::State& state) {
    bench::Arena arena;
    copyDirectly(arena.h.world, room500());
    arena.h.step();
    for (auto _ : state) {
        game::roomSaveData record;
        game::captureRoom(arena.h.world, record, game::Memory::RoomSnapshot);
        benchmark::DoNotOptimize(record);
    }
}

BENCHMARK(CopyTemplates)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(RebuildRoom)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CaptureRoom)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bench::AddRatio rebuild("room_rebuild_vs_copy", "RebuildRoom/real_time", "CopyTemplates/real_time", 1.2);
const bench::AddRatio capture("room_capture_vs_copy", "CaptureRoom/real_time", "CopyTemplates/real_time", 0.1);

}  // namespace
