#include "engine/platform/Report.h"

#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {
Component* componentNamed(const SceneObject& o, std::string_view type) {
    for (auto& c : o.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

bool isUserInterface(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (componentNamed(*p, "Canvas")) return true;
    return false;
}

void listObjects(SceneObject& o, json& out) {
    if (!o.activeInHierarchy() || o.destroyPending() || isUserInterface(o)) return;
    json components = json::object();
    for (auto& c : o.components()) {
        auto type = c->typeName();
        if (type.empty() || isEngineComponent(type) || components.contains(std::string(type))) continue;
        components[std::string(type)] = fieldsToJson(*c);
    }
    Vec3 p = o.position();
    out.push_back({{"name", o.name}, {"tag", o.tag}, {"x", p.x}, {"y", p.y}, {"components", std::move(components)}});
    for (auto* child : o.children()) listObjects(*child, out);
}
}  // namespace

json buildReport(World& world) {
    json r = json::object();
    r["frame"] = world.time.frameCount;
    r["scene"] = world.scenes().activeName();

    json gameState = 0;
    for (auto* c : world.allComponents())
        if (c && c->typeName() == "GameManager") {
            json f = fieldsToJson(*c);
            if (f.contains("gameState") && f["gameState"].is_number_integer()) gameState = f["gameState"];
            break;
        }
    r["gameState"] = gameState;

    json player = nullptr;
    if (SceneObject* p = world.find("Player")) {
        Vec3 at = p->position();
        player = {{"x", at.x}, {"y", at.y}};
        if (Component* c = componentNamed(*p, "Player")) {
            json f = fieldsToJson(*c);
            for (const char* key : {"hp", "hpMax", "isDead"})
                if (f.contains(key)) player[key] = f[key];
        }
    }
    r["player"] = player;
    r["checkpointScene"] = nullptr;
    r["rooms"] = json::array();

    json objects = json::array();
    for (auto* root : std::vector<SceneObject*>(world.roots())) listObjects(*root, objects);
    r["objects"] = std::move(objects);
    return r;
}

bool writeReport(World& world, const std::filesystem::path& file, const ReportExtension& extend, std::string& error) {
    json r = buildReport(world);
    if (extend) {
        try {
            extend(world, r);
        } catch (const std::exception& e) {
            error = std::string("the game's report extension failed: ") + e.what();
            return false;
        }
    }
    // Through a temporary beside it, so a full disk leaves no partial report.
    try {
        writeOutputFile(file, r.dump(2) + '\n');
    } catch (const std::exception& e) {
        error = std::string("cannot write the report: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
