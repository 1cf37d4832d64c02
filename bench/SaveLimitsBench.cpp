// The bounds a loaded save is checked against, on a file at every limit (nine rooms and the
// checkpoint, 100 records in each list), against decoding that file: the check must stay a
// small part of loading.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Ratios.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/SaveLimits.h"

namespace {

// Times the bounds check and the decoder on equal saves built in memory, so no file is read and no
// world is needed. The filler is a template because the checkpoint and the rooms are different
// types with the same six lists. Ten holders of six lists at 100 records each make 6000 records.
template <class Lists>
void fill(Lists& r) {
    for (std::size_t i = 0; i < game::MaxRecordsPerList; ++i) {
        const engine::Vec2 at{static_cast<float>(i) * 0.25f, -3.5f};
        game::enemySaveData e;
        e.pos = at;
        e.enemyType = game::Enemy_Type::ENEMY1;
        e.health = 20;
        e.mass = 1;
        e.color = {1, 1, 1, 1};
        e.scalex = e.scaley = e.scalez = 1;
        r.esa_list.push_back(e);
        r.rock_list.push_back({30, 30, 0, at});
        r.healthItemSaveDatas.push_back({25, at});
        r.spikeBall_list.push_back({10, 5, 2.5f, at, {1, 1, 1, 1}, {1, 1, 1}});
        r.idsd_list.push_back({game::Dropper::BROWNSTATUE, {"Prefabs/Heart"}, {"Prefabs/Heart Sparkle"}, at});
        r.cpsd_list.push_back({at, true, true});
    }
}

game::SaveFile fullSave() {
    game::SaveFile save{"Room 1"};
    // The checkpoint has to exist before it is filled, as that call dereferences the pointer.
    save.playerData.checkpoint = std::make_shared<game::Checkpoint>();
    save.playerData.checkpoint->psa.scene = "Room 1";
    fill(*save.playerData.checkpoint);
    for (int n = 1; n <= 9; ++n) {
        game::roomSaveData r;
        r.roomID = "Room " + std::to_string(n);
        fill(r);
        save.rooms.push_back(std::move(r));
    }
    return save;
}

// Accepts every scene and template name, so decoding is timed without the cost of looking names up
// in a world.
const game::SaveFileContent anything{[](std::string_view) { return true; }, [](std::string_view) { return true; }};
const game::TemplateKinds kinds{[](std::string_view) { return true; }, [](std::string_view) { return true; }};

void CheckSaveLimits(benchmark::State& state) {
    const game::SaveFile save = fullSave();
    for (auto _ : state) game::checkSaveLimits(save, kinds);
}

void DecodeFullSave(benchmark::State& state) {
    // Encoded once, outside the loop, so that only decoding is timed.
    const std::string bytes = game::encodeSaveFile(fullSave());
    for (auto _ : state) {
        auto save = game::decodeSaveFile(bytes, anything);
        benchmark::DoNotOptimize(save);
    }
}

BENCHMARK(CheckSaveLimits)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeFullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both names need the suffix that UseRealTime adds. At 0.1, a decode of 20 ms leaves the check 2
// ms.
const bench::AddRatio limits("save_limits_vs_decode", "CheckSaveLimits/real_time", "DecodeFullSave/real_time", 0.1);

}  // namespace
