// Writes the seed saves of fuzz/game-corpus: for each shipped room, the save a checkpoint taken
// on entering it would write, with the rooms before it remembered as their doors left them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/EngineComponents.h"
#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "engine/formats/TiledScene.h"
#include "fuzz/ShippedContent.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/player/Player.h"
#include "game/state/Checkpoints.h"
#include "game/state/RoomMemory.h"
#include "game/state/SaveFileFormat.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    engine::registerEngineComponents();
    game::registerGameComponents();
    engine::Headless h;
    h.world.templates().setContentRoot(fuzzing::shippedContentRoot());
    h.world.scenes().setContentRoot(fuzzing::shippedContentRoot());
    game::setUpCollisionLayers(h.world);
    engine::addTiledSceneLoader(h.world);
    const engine::LogCapture quiet;

    std::vector<game::roomSaveData> left;
    for (int n = 1; n <= 9; ++n) {
        const std::string room = "Room " + std::to_string(n);
        h.world.scenes().loadNow(room);
        if (h.world.scenes().activeName() != room) {
            std::fprintf(stderr, "cannot load %s\n", room.c_str());
            return 1;
        }
        h.step(2);
        auto& player = h.world.requireFirst<game::Player>().object();
        auto checkpoint = std::make_shared<game::Checkpoint>();
        game::createCheckPoint(checkpoint, player, false);
        game::SaveFile save{room};
        save.playerData.scene = room;
        save.playerData.checkpoint = checkpoint;
        save.rooms = left;
        std::ofstream(dir / ("room-" + std::to_string(n)), std::ios::binary) << game::encodeSaveFile(save);

        game::roomSaveData snapshot;
        snapshot.roomID = room;
        game::captureRoom(h.world, snapshot, game::Memory::RoomSnapshot);
        left.push_back(std::move(snapshot));
    }
    return 0;
}
