// libFuzzer target for play itself: the input is a Tiled map (first byte even) or a template
// (odd), and it is played, not only checked. Both reach the game the way content does: written
// into a content folder that is the shipped one but for them, then opened by the real room loader
// (a map as the room "Room 90"; a template placed beside the player in "Room 91", the shipped first
// room with one more object). Then frames run with physics, sound (SDL's dummy audio driver, so
// clips are really decoded and mixed) and drawing into a software surface. A refused room or
// template is the sound outcome; a sanitizer report, an abort, an exception escaping the frame
// loop or a hang is a find. Each input gets a fresh world.
#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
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

namespace {

namespace fs = std::filesystem;

// Two seconds: enough for spawns, first attacks, particles and sounds to start.
constexpr int FramesPlayed = 120;
constexpr const char* FuzzRoom = "Room 90";      // the fuzzed map
constexpr const char* TemplateRoom = "Room 91";  // the first room and the fuzzed template

// Links each entry of `from` into `to`, but for the folders made for the fuzzed files.
void linkEach(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().filename() != "rooms" && e.path().filename() != "Prefabs")
            fs::create_symlink(e.path(), to / e.path().filename());
}

// The shipped content but for rooms/ and Prefabs/, whose files are linked one by one beside the
// fuzzed ones; made once per process.
const fs::path& contentRoot() {
    static const fs::path root = [] {
        engine::registerEngineComponents();
        game::registerGameComponents();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "no dummy audio device: %s\n", SDL_GetError());
            std::abort();
        }
        const fs::path& shipped = fuzzing::shippedContentRoot();
        const fs::path dir = fs::temp_directory_path() / ("deepcave-play-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        linkEach(shipped, dir);
        linkEach(shipped / "rooms", dir / "rooms");
        linkEach(shipped / "Prefabs", dir / "Prefabs");
        // The fuzzed template stands two units right of the player.
        auto room = nlohmann::ordered_json::parse(std::ifstream(shipped / "rooms" / "Room 1.tmj"));
        for (auto& layer : room["layers"]) {
            if (layer["type"] != "objectgroup") continue;
            double x = 0, y = 0;
            for (auto& o : layer["objects"])
                if (o["name"] == "Player") x = o["x"].get<double>() + 32, y = o["y"].get<double>();
            layer["objects"].push_back({{"id", 9000}, {"name", "Fuzz"}, {"type", ""}, {"x", x}, {"y", y}, {"point", true},
                                        {"properties", {{{"name", "template"}, {"type", "string"}, {"value", "Prefabs/Fuzz"}}}}});
        }
        std::ofstream(dir / "rooms" / (std::string(TemplateRoom) + ".tmj")) << room.dump(1);
        fuzzing::removeAtExit(dir);
        return dir;
    }();
    return root;
}

struct PlayWorld {
    engine::SoftwareTarget target{320, 180};
    engine::World world;
    std::shared_ptr<engine::Renderer> renderer;

    PlayWorld() {
        if (!target.ok()) std::abort();
        world.templates().setContentRoot(contentRoot());
        world.scenes().setContentRoot(contentRoot());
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
    const fs::path file = isMap ? contentRoot() / "rooms" / (std::string(FuzzRoom) + ".tmj") : contentRoot() / "Prefabs" / "Fuzz.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    PlayWorld p;
    engine::World& world = p.world;
    // Refused, the load leaves the world empty, as play keeps the scene it had.
    world.scenes().loadNow(isMap ? FuzzRoom : TemplateRoom);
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
    contentRoot();
    const engine::LogCapture quiet;  // refusals and the game's own lines are expected output
    play(data[0] % 2 == 0, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
