// libFuzzer target for play itself: the input is a Tiled map (first byte even) or a template
// (odd), and it is played, not only checked: a map becomes the active room, a template is made
// beside the player in the shipped first room; then frames run with physics, sound (SDL's dummy
// audio driver, so clips are really decoded and mixed) and drawing into a software surface.
// Content errors are expected (play refuses the file with one line); a sanitizer report, an
// abort, an uncaught exception or a hang is a find. Each input gets a fresh world.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/formats/TiledMap.h"
#include "engine/formats/TiledScene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Display.h"
#include "engine/render/MotionInterpolation.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "fuzz/ShippedContent.h"
#include "game/CollisionLayers.h"
#include "game/GameComponents.h"
#include "game/player/Player.h"

namespace {

// Two seconds: enough for spawns, first attacks, particles and sounds to start.
constexpr int FramesPlayed = 120;
constexpr const char* FuzzRoom = "Room 90";  // a room name the save can hold
constexpr const char* FuzzTemplate = "Prefabs/Fuzz";

void startOnce() {
    static const bool started = [] {
        engine::registerEngineComponents();
        game::registerGameComponents();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "no dummy audio device: %s\n", SDL_GetError());
            std::abort();
        }
        return true;
    }();
    (void)started;
}

struct PlayWorld {
    engine::SoftwareTarget target{320, 180};
    engine::World world;
    std::shared_ptr<engine::Renderer> renderer;

    PlayWorld() {
        if (!target.ok()) std::abort();
        world.templates().setContentRoot(fuzzing::shippedContentRoot());
        world.scenes().setContentRoot(fuzzing::shippedContentRoot());
        auto display = std::make_shared<engine::Display>();
        display->headless = true;
        display->audioAvailable = true;
        world.setService<engine::Display>(display);
        world.setService<engine::Input>(std::make_shared<engine::Input>());
        engine::PhysicsWorld::install(world);
        engine::MotionInterpolation::install(world);
        renderer = std::make_shared<engine::Renderer>(target.renderer(), world.templates().contentRoot());
        world.setService<engine::Renderer>(renderer);
        world.addSystem(renderer.get());
        engine::Audio::of(world);
        game::setUpCollisionLayers(world);
        engine::addTiledSceneLoader(world);
    }
    ~PlayWorld() { world.removeSystem(renderer.get()); }
};

void play(bool isMap, std::string_view text) {
    PlayWorld p;
    engine::World& world = p.world;
    if (isMap) {
        // Parsed as the room loader parses a file; a refused map is a refused room.
        const auto file = fuzzing::shippedContentRoot() / "rooms" / (std::string(FuzzRoom) + ".tmj");
        auto map = std::make_shared<engine::TiledMap>(engine::parseTiledMap(text, file));
        world.scenes().define(FuzzRoom, [map](engine::World& w) {
            engine::buildTiledScene(w, *map, std::string("rooms/") + FuzzRoom + ".tmj", nullptr);
        });
        world.scenes().loadNow(FuzzRoom);
    } else {
        world.scenes().loadNow("Room 1");
        if (world.scenes().activeName() != "Room 1") std::abort();
        world.step(1.0 / 60);
        world.templates().define(FuzzTemplate, engine::json::parse(text));
        engine::Vec3 at{0, 0, 0};
        if (auto* player = world.findFirst<game::Player>()) at = player->object().position() + engine::Vec3{1.5f, 0, 0};
        world.templates().instantiate(FuzzTemplate, at);
    }
    auto& input = world.requireService<engine::Input>();
    for (int i = 0; i < FramesPlayed; ++i) {
        // The player swings now and then, so attacks, hits and their sounds are reached.
        if (i % 20 == 10) input.keyDown("J");
        if (i % 20 == 12) input.keyUp("J");
        world.step(1.0 / 60);
        input.endFrame();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    startOnce();
    const engine::LogCapture quiet;  // refusals and the game's own lines are expected output
    try {
        play(data[0] % 2 == 0, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    } catch (const engine::DataError&) {
        // Play refuses the file with one line; that is the sound outcome.
    } catch (const engine::json::exception&) {
        // Not JSON at all: the room or template file would be refused the same way.
    }
    return 0;
}
