#pragma once
// Sample saves and known content, shared by the save-file tests, the save-file fuzzer and its seeds.
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include <unistd.h>

#include "game/state/RoomNumber.h"
#include "game/state/SaveFileFormat.h"

namespace testing_support {

// The rooms and templates a loaded file may name in these tests.
inline game::SaveFileContent knownContent() {
    return {[](std::string_view s) { auto n = game::roomNumber(s); return n && *n >= 1 && *n <= 12; },
            [](std::string_view p) {
                static const std::set<std::string, std::less<>> known = {"Prefabs/Heart", "Prefabs/Heart Sparkle",
                                                                         "Prefabs/Statue Shards"};
                return known.contains(p);
            }};
}

// A game in the middle: a checkpoint in room 3 with a bit of everything, two rooms remembered.
inline game::SaveFile sampleSave() {
    using namespace game;
    SaveFile s{"Room 3"};
    s.playerData.pos = {12.5f, -3.25f};
    s.playerData.scene = "Room 3";
    auto cp = std::make_shared<Checkpoint>();
    cp->psa.pos = {11, -3};
    cp->psa.scene = "Room 3";
    enemySaveData e;
    e.pos = {0.1f, -7.3f};
    e.enemyType = Enemy_Type::ENEMY2;
    e.hasKey = true;
    e.health = 42.5f;
    e.dashRandCD = 1e-30f;
    e.shootSpeed = std::numeric_limits<float>::max();
    e.canDie = true;
    e.randPLimit = std::numeric_limits<int>::min();
    e.pBase = std::numeric_limits<int>::max();
    e.mass = 2;
    e.color = {1, 0.5f, 0.25f, 1};
    e.scalex = -1;
    e.scaley = 1;
    e.scalez = 1;
    cp->esa_list = {e};
    cp->rock_list = {{30, 30, 0, {4, 4}}};
    cp->healthItemSaveDatas = {{20, {1, 2}}};
    cp->spikeBall_list = {{10, 5, 3, {7, 8}, NoColor, {}}};
    cp->cpsd_list = {{{2, 2}, true, true}};
    cp->idsd_list = {{Dropper::BROWNSTATUE, {"Prefabs/Heart"}, {}, {5, 5}}};
    s.playerData.checkpoint = cp;

    roomSaveData r1;
    r1.roomID = "Room 1";
    enemySaveData corpse;
    corpse.enemyType = Enemy_Type::ENEMY1_CORPSE;
    corpse.pos = {3, 3};
    r1.esa_list = {corpse};
    r1.spikeBall_list = {{10, 5, 3, {7, 8}, {1, 1, 1, 1}, {1, 1, 1}}};
    r1.idsd_list = {{Dropper::BROWNSTATUE, {"Prefabs/Heart"}, {"Prefabs/Heart Sparkle"}, {6, 6}}};
    roomSaveData r2;
    r2.roomID = "Room 2";
    r2.cpsd_list = {{{1, 1}, false, true}};
    s.rooms = {r1, r2};
    return s;
}

// A fresh folder per test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("deepcave-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace testing_support
