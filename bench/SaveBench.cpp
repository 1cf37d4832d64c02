// Saving and loading a game that remembers 50 rooms of 100 objects each, against the JSON library
// alone: building the same tree (a copy of it, node for node) and dumping it, plus the same
// crash-safe file write; and parsing the same text. Saving is compared in CPU time, since the
// fsync that both sides wait for varies far more on a shared machine than the work; the fsync
// alone is timed apart.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/Arena.h"
#include "bench/Ratios.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/formats/NrbfString.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Display.h"
#include "game/state/GameData.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveManager.h"

namespace {

using game::Enemy_Type;

// 100 objects: 60 enemies of changing kinds, 10 each of rocks, hearts, spike balls and droppers.
game::roomSaveData roomNumber(int n) {
    game::roomSaveData r;
    r.roomID = "Room " + std::to_string(n);  // defined below, so that the loaded file passes its checks
    for (int i = 0; i < 60; ++i) {
        game::enemySaveData e;
        e.pos = {static_cast<float>(i) * 1.25f, static_cast<float>(n) * 0.5f};
        e.enemyType = static_cast<Enemy_Type>(i % 19 + 1);
        e.health = 20;
        e.speed = 4.5f;
        e.attDist = 6;
        e.mass = 1;
        e.color = {1, 1, 1, 1};
        e.scalex = e.scaley = e.scalez = 1;
        r.esa_list.push_back(e);
    }
    for (int i = 0; i < 10; ++i) {
        const engine::Vec2 at{static_cast<float>(i) * 2.5f, 3.75f};
        r.rock_list.push_back({30, 30, 0, at});
        r.healthItemSaveDatas.push_back({25, at});
        r.spikeBall_list.push_back({10, 5, 2.5f, at, {1, 1, 1, 1}, {1, 1, 1}});
        r.idsd_list.push_back({game::Dropper::BROWNSTATUE, {"Prefabs/Heart"}, {"Prefabs/Heart Sparkle"}, at});
    }
    return r;
}

struct SavedGame {
    engine::LogCapture quiet;  // "saving", once a save
    bench::Arena arena;
    std::filesystem::path dir;
    game::SaveFileContent content;

    SavedGame() : dir(std::filesystem::temp_directory_path() / ("deepcave-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir);
        auto& world = arena.h.world;
        for (int n = 0; n < 50; ++n) world.scenes().define("Room " + std::to_string(n), [](engine::World&) {});
        arena.h.display.persistentDataPath = dir;
        auto& memory = world.create("Save Manager").add<game::SaveManager>();
        for (int n = 0; n < 50; ++n)
            memory.rooms["Room " + std::to_string(n)] = std::make_shared<game::roomSaveData>(roomNumber(n));
        auto checkpoint = std::make_shared<game::Checkpoint>();
        checkpoint->psa.scene = "Room 0";
        arena.player->require<game::Player>().checkPoint = checkpoint;
        content = {[&world](std::string_view s) { return world.scenes().exists(std::string(s)); },
                   [&world](std::string_view p) { return world.templates().exists(p); }};
    }
    ~SavedGame() { std::filesystem::remove_all(dir); }
    // The game saved once and its file read back as a JSON tree, for the references to write.
    engine::json savedTree() {
        game::GameData::saveGame(arena.h.world, *arena.player);
        return engine::json::parse(engine::readNrbfString(engine::readFileBounded(game::saveFilePath(dir), game::MaxSaveFileBytes)));
    }
};

void SaveGame(benchmark::State& state) {
    SavedGame g;
    for (auto _ : state) game::GameData::saveGame(g.arena.h.world, *g.arena.player);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(game::saveFilePath(g.dir)));
}

void WriteJsonTree(benchmark::State& state) {
    SavedGame g;
    const auto tree = g.savedTree();
    const auto path = g.dir / "tree.json";
    for (auto _ : state) {
        const engine::json built = tree;
        engine::writeFileAtomically(path, built.dump(4));
    }
}

// The same, read back as a load would read it before it replaces the old file: a save is only
// written once its own loader is known to take it, so the fastest reference parses its text again.
void WriteJsonTreeAndReadBack(benchmark::State& state) {
    SavedGame g;
    const auto tree = g.savedTree();
    const auto path = g.dir / "tree.json";
    for (auto _ : state) {
        const engine::json built = tree;
        const std::string text = built.dump(4);
        auto again = engine::json::parse(text);
        benchmark::DoNotOptimize(again);
        engine::writeFileAtomically(path, text);
    }
}

// What the crash-safe write of a save's bytes costs by itself: writing, syncing, renaming.
void WriteAndSync(benchmark::State& state) {
    SavedGame g;
    game::GameData::saveGame(g.arena.h.world, *g.arena.player);
    const auto bytes = engine::readFileBounded(game::saveFilePath(g.dir), game::MaxSaveFileBytes);
    const auto path = g.dir / "bytes.json";
    for (auto _ : state) engine::writeFileAtomically(path, bytes);
}

// Reading and every check a load makes before it changes anything: the file's shape and names,
// then what the game can hold (the bounds and the kinds of the templates named).
void LoadGame(benchmark::State& state) {
    SavedGame g;
    game::GameData::saveGame(g.arena.h.world, *g.arena.player);
    auto carries = [&world = g.arena.h.world](const char* kind) {
        return [&world, kind](std::string_view path) { return world.templates().rootCarries(path, kind); };
    };
    const game::TemplateKinds kinds{carries("HealthItem"), carries("ParticleSystem")};
    try {
        for (auto _ : state) {
            auto save = game::readSaveFile(g.dir, g.content);
            game::checkSaveLimits(save, kinds);
            benchmark::DoNotOptimize(save);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void ParseJsonText(benchmark::State& state) {
    SavedGame g;
    game::GameData::saveGame(g.arena.h.world, *g.arena.player);
    const auto text = engine::readNrbfString(engine::readFileBounded(game::saveFilePath(g.dir), game::MaxSaveFileBytes));
    for (auto _ : state) {
        auto tree = engine::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
}

BENCHMARK(SaveGame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WriteJsonTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WriteJsonTreeAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadGame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ParseJsonText)->Unit(benchmark::kMillisecond)->UseRealTime();

const bench::AddRatio save("save_vs_json_write_and_read_back_cpu", "cpu:SaveGame/real_time",
                           "cpu:WriteJsonTreeAndReadBack/real_time", 1.3);
// In real time, fsync and all: for the record.
const bench::AddRatio saveWall("save_vs_json_write_and_read_back_wall", "SaveGame/real_time",
                               "WriteJsonTreeAndReadBack/real_time", 0);
// The save's read-back before it replaces the old file, against a write that does not check.
const bench::AddRatio saveUnchecked("save_vs_json_write_cpu", "cpu:SaveGame/real_time", "cpu:WriteJsonTree/real_time", 0);
const bench::AddRatio load("load_vs_json_parse", "LoadGame/real_time", "ParseJsonText/real_time", 1.3);

}  // namespace
