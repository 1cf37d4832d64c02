#pragma once
// The seed saves of fuzz/game-corpus: for each shipped room, the save a checkpoint taken on
// entering it would write, with the rooms before it remembered as their doors left them. Written
// by make-game-seeds; the suite writes them again and compares, so a change to the rooms or their
// tuning that leaves the committed seeds stale is noticed.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "engine/formats/TiledScene.h"
#include "game/CollisionLayers.h"
#include "game/player/Player.h"
#include "game/state/Checkpoints.h"
#include "game/state/RoomMemory.h"
#include "game/state/SaveFileFormat.h"

namespace fuzzing {

// File name and bytes of each seed, in room order. The components must be registered.
inline std::vector<std::pair<std::string, std::string>> gameSeeds(const std::filesystem::path& content) {
    engine::Headless h;
    h.world.templates().setContentRoot(content);
    h.world.scenes().setContentRoot(content);
    game::setUpCollisionLayers(h.world);
    engine::addTiledSceneLoader(h.world);
    const engine::LogCapture quiet;

    std::vector<std::pair<std::string, std::string>> seeds;
    std::vector<game::roomSaveData> left;
    for (int n = 1; n <= 9; ++n) {
        const std::string room = "Room " + std::to_string(n);
        h.world.scenes().loadNow(room);
        if (h.world.scenes().activeName() != room) throw std::runtime_error("cannot load " + room);
        h.step(2);
        auto& player = h.world.requireFirst<game::Player>().object();
        auto checkpoint = std::make_shared<game::Checkpoint>();
        game::createCheckPoint(checkpoint, player, false);
        game::SaveFile save{room};
        save.playerData.scene = room;
        save.playerData.checkpoint = checkpoint;
        save.rooms = left;
        seeds.emplace_back("room-" + std::to_string(n), game::encodeSaveFile(save));

        game::roomSaveData snapshot;
        snapshot.roomID = room;
        game::captureRoom(h.world, snapshot, game::Memory::RoomSnapshot);
        left.push_back(std::move(snapshot));
    }
    return seeds;
}

}  // namespace fuzzing
