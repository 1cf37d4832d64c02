// libFuzzer target for the whole load path: the input is the save file of a headless game in the
// shipped first room, and "Load Game" runs as the main menu calls it: the reader, the bounds, the
// checkpoint and room memory replaced, the enemy factory, the checkpoint's room loaded and rebuilt,
// then frames stepped and drawn. A sanitizer report, an uncaught exception or a hang is a find.
// Each input gets a fresh game, so that a find replays alone.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/formats/TiledScene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "fuzz/JsonInStreamMutator.h"
#include "fuzz/ShippedContent.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/state/GameData.h"
#include "game/state/SaveFileFormat.h"

namespace {

// The reload behind "Blackout" takes about ten frames; the rest is play in the rebuilt room.
constexpr int FramesAfterLoading = 30;

const std::filesystem::path& dataDir() {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("deepcave-loadgame-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        fuzzing::removeAtExit(d);
        engine::registerEngineComponents();
        game::registerGameComponents();
        return d;
    }();
    return dir;
}

void playLoadedGame(std::string_view saveBytes) {
    engine::writeFileAtomically(game::saveFilePath(dataDir()), saveBytes);
    engine::SoftwareTarget target(320, 180);
    if (!target.ok()) std::abort();
    engine::World world;
    world.templates().setContentRoot(fuzzing::shippedContentRoot());
    world.scenes().setContentRoot(fuzzing::shippedContentRoot());
    auto display = std::make_shared<engine::Display>();
    display->headless = true;
    display->persistentDataPath = dataDir();
    world.setService<engine::Display>(display);
    world.setService<engine::Input>(std::make_shared<engine::Input>());
    engine::PhysicsWorld::install(world);
    auto renderer = std::make_shared<engine::Renderer>(target.renderer(), world.templates().contentRoot());
    world.setService<engine::Renderer>(renderer);
    world.addSystem(renderer.get());
    game::setUpCollisionLayers(world);
    engine::addTiledSceneLoader(world);
    world.scenes().loadNow("Room 1");
    if (world.scenes().activeName() != "Room 1") std::abort();
    world.step(1.0 / 60);
    game::GameData::loadGame(world);
    for (int i = 0; i < FramesAfterLoading; ++i) world.step(1.0 / 60);
    world.removeSystem(renderer.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // refusals and the game's own lines are expected output
    playLoadedGame(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    return fuzzing::mutateJsonInStream(data, size, maxSize, seed);
}
