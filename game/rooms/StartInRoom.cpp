/*
 * Opens a room without a door, then aims the scene controller at whichever spawn point is found
 * first.
 */
#include "game/rooms/StartInRoom.h"

#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "game/menus/MainMenu.h"
#include "game/player/Player.h"
#include "game/rooms/SceneController.h"
#include "game/rooms/SpawnPoint.h"

namespace game {

namespace {

engine::Sequence playFrom(engine::World& world, std::string room) {
    world.requireFirst<MainMenu>().enableGame();
    auto load = world.scenes().loadAsync(room);
    co_await engine::until(load);
    // A failed load skips the placing, but play still begins below.
    if (!load->failed) {
        if (auto* first = world.findFirst<SpawnPoint>()) {
            auto& controller = world.requireFirst<SceneController>();
            // Searches made while the room was loading used the old `spawnID`, so it is changed
            // and the search run again.
            controller.spawnID = first->object().name;
            controller.FindSpawnPoints();
        }
    }
    world.requireFirst<GameManager>().gameState = GameState::InGame;
}

}  // namespace

void startPlayIn(engine::World& world, const std::string& room) {
    // Run by the player, which outlives the load.
    auto& player = world.requireFirst<Player>();
    player.start(playFrom(world, room));
}

}  // namespace game
