/*
 * Runs a World without a window. The constructor installs physics, input and display into it, step
 * advances it by fixed-length frames, and loadSceneFile turns a JSON object list into a scene and
 * loads it at once.
 */
#include "engine/Headless.h"

#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Display.h"
#include "engine/render/MotionInterpolation.h"
#include "engine/core/JsonText.h"

namespace engine {

namespace {
// Runs as the first service initialiser, so component names are registered before any scene can be
// loaded.
PhysicsWorld& installPhysics(World& w) {
    registerEngineComponents();
    PhysicsWorld& physics = PhysicsWorld::install(w);
    MotionInterpolation::install(w);
    return physics;
}
template <class S>
S& installService(World& w) {
    auto s = std::make_shared<S>();
    w.setService<S>(s);
    return *s;
}
}  // namespace

Headless::Headless()
    : physics(installPhysics(world)), input(installService<Input>(world)), display(installService<Display>(world)) {}

Headless::~Headless() = default;

void Headless::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world.step(frameTime);
        input.endFrame();
    }
}

void Headless::loadSceneFile(const std::filesystem::path& file, const std::string& sceneName) {
    std::ifstream in(file);
    if (!in) throw DataError(file.string() + ": cannot open");
    json doc = parseContentJson<json>(in, file.string());
    // Accepts both {"objects": [...]} and a bare [...].
    json objects = doc.is_object() && doc.contains("objects") ? doc["objects"] : doc;
    auto name = file.string();
    // Captured by value because the scene's definition outlives this call; loading the scene again
    // rebuilds it without rereading the file.
    world.scenes().define(sceneName, [objects, name](World& w) {
        ObjectBuilder b(w, name);
        for (auto& d : objects) b.build(d, nullptr);
        b.finish();
    });
    world.scenes().loadNow(sceneName);
}

}  // namespace engine
