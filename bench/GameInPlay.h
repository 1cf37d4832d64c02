#pragma once
// The real game as a player has it: the first room loaded with the persistent objects, a new game
// started from the main menu, drawn at 1280 x 720 on the software renderer.
#include <memory>
#include <string>

#include "bench/SoftwareDrawing.h"
#include "engine/EngineComponents.h"
#include "engine/formats/TiledScene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Display.h"
#include "engine/ui/PointerClick.h"
#include "game/GameComponents.h"
#include "game/rooms/SceneController.h"
#include "game/rooms/SpawnPoint.h"

namespace bench {

// A new game; `enter` takes it to a room and places the player at the room's first spawn point.
struct GameInPlay {
    bench::SoftwareDrawing drawing;
    engine::World world;
    std::string error;

    GameInPlay() {
        drawing.install(world);
        engine::registerEngineComponents();
        game::registerGameComponents();
        auto display = std::make_shared<engine::Display>();
        display->headless = true;
        world.setService<engine::Display>(display);
        world.setService<engine::Input>(std::make_shared<engine::Input>());
        engine::PhysicsWorld::install(world);
        engine::addTiledSceneLoader(world);
        world.scenes().loadNow("Room 1");
        world.stepFrames(10);
        if (engine::ui::click(world, "Start Game") != engine::ui::ClickResult::Handled) error = "cannot start a game";
        world.stepFrames(60);
    }

    void enter(const std::string& room) {
        world.scenes().loadNow(room);
        if (world.scenes().activeName() != room) {
            error = "cannot load " + room;
            return;
        }
        auto* controller = world.findFirst<game::SceneController>();
        auto points = world.findAll<game::SpawnPoint>();
        if (controller && !points.empty()) {
            controller->spawnID = points.front()->object().name;
            controller->FindSpawnPoints();
        }
        world.stepFrames(90);  // the cover lifts, the camera settles, particles fill in
    }

    int drawn() {
        drawing.draw();
        auto s = drawing.renderer().lastFrameStats();
        return s.tiles + s.sprites + s.particles + s.shadows;
    }
};

}  // namespace bench
