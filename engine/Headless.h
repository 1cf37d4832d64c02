#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace engine {

class PhysicsWorld;
class Input;
class Display;

// A World with real physics, input and display services and no window: what behaviour tests
// and headless runs drive, one fixed-length frame at a time.
class Headless {
public:
    Headless();
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    World world;
    PhysicsWorld& physics;
    Input& input;
    Display& display;
    double frameTime = 1.0 / 60.0;

    void step(int frames = 1);
    // Steps until `done` holds or `maxFrames` have run; returns whether it held.
    template <class Pred>
    bool stepUntil(Pred done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // Loads a scene file (an object list) from anywhere, as the active scene.
    void loadSceneFile(const std::filesystem::path& file, const std::string& sceneName = "Fixture");
};

}  // namespace engine
