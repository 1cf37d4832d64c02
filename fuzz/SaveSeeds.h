#pragma once
// The seed saves of fuzz/corpus: saves as the game writes them, from a fresh game to a long one.
// Written by make-seeds; the suite writes them again and compares with the committed ones.
#include <string>
#include <utility>
#include <vector>

#include "fuzz/SaveFileSupport.h"

namespace fuzzing {

inline std::vector<std::pair<std::string, std::string>> saveSeeds() {
    using namespace game;
    std::vector<std::pair<std::string, std::string>> seeds;
    auto put = [&](const char* name, const SaveFile& s) { seeds.emplace_back(name, encodeSaveFile(s)); };

    SaveFile first{"Room 1"};
    first.playerData.scene = "Room 1";
    first.playerData.checkpoint = std::make_shared<Checkpoint>();
    first.playerData.checkpoint->psa.scene = "Room 1";
    first.playerData.checkpoint->cpsd_list = {{{3, -4}, true, true}};
    put("first-checkpoint", first);

    put("mid-game", testing_support::sampleSave());

    auto late = testing_support::sampleSave();
    for (int room = 1; room <= 12; ++room) {
        roomSaveData r = late.rooms[0];
        r.roomID = "Room " + std::to_string(room);
        for (int kind = room; kind <= 19; kind += 12) {  // every kind once over the rooms
            enemySaveData e = r.esa_list[0];
            e.enemyType = static_cast<Enemy_Type>(kind);
            e.pos = {kind * 1.5f, room * -2.25f};
            r.esa_list.push_back(e);
        }
        late.rooms.push_back(r);
    }
    late.rooms.erase(late.rooms.begin(), late.rooms.begin() + 2);
    late.currentScene = "Room 12";
    late.playerData.checkpoint->psa.scene = "Room 12";
    put("late-game", late);
    return seeds;
}

}  // namespace fuzzing
