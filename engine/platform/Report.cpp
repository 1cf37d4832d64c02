/*
 * Turns the state of a world into JSON and writes it to a file. buildReport walks the object tree
 * from the roots, then adds the menu controls and display settings; writeReport lets the game's
 * extension edit that result before it is saved. The order matters, since the extension replaces
 * placeholders that buildReport has put in. Standard exceptions from the extension or the writing
 * become a false return with the reason in error.
 */
#include "engine/platform/Report.h"

#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIToggle.h"

namespace engine {

namespace {
// Returns the first component whose type name matches exactly, or null; the object still owns it.
Component* componentNamed(const SceneObject& o, std::string_view type) {
    for (auto& c : o.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

// Starts at the object itself, so the one carrying the Canvas counts too.
bool isUserInterface(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (componentNamed(*p, "Canvas")) return true;
    return false;
}

void listObjects(SceneObject& o, json& out) {
    // Returning here skips the whole subtree, so children of an object about to be destroyed are
    // left out with it.
    if (!o.activeInHierarchy() || o.destroyPending() || isUserInterface(o)) return;
    json components = json::object();
    for (auto& c : o.components()) {
        auto type = c->typeName();
        // Components are keyed by type name, so when an object has two of one type only the first
        // is reported.
        if (type.empty() || isEngineComponent(type) || components.contains(std::string(type))) continue;
        components[std::string(type)] = fieldsToJson(*c);
    }
    Vec3 p = o.position();
    out.push_back({{"name", o.name}, {"tag", o.tag}, {"x", p.x}, {"y", p.y}, {"components", std::move(components)}});
    for (auto* child : o.children()) listObjects(*child, out);
}
// What a player sees of the menus: the selected control and each control's value.
json userInterface(World& world) {
    json controls = json::object();
    for (auto* c : world.allComponents()) {
        auto* control = dynamic_cast<UISelectable*>(c);
        // Controls are keyed by object name, and the first one found keeps the name. Hidden
        // controls are listed too, with "shown" false.
        if (!control || controls.contains(control->object().name)) continue;
        json v = {{"shown", control->object().activeInHierarchy()}, {"interactable", control->interactable}};
        // A control that is none of these three types gets no value entry.
        if (auto* s = dynamic_cast<UISlider*>(c)) v["value"] = s->value;
        else if (auto* t = dynamic_cast<UIToggle*>(c)) v["isOn"] = t->isOn;
        else if (auto* d = dynamic_cast<UIDropdown*>(c)) v["value"] = d->value;
        controls[control->object().name] = std::move(v);
    }
    auto* events = world.service<EventSystem>();
    SceneObject* selected = events ? events->selected() : nullptr;
    return {{"selected", selected ? json(selected->name) : json(nullptr)}, {"controls", std::move(controls)}};
}

json displayState(World& world) {
    json d = json::object();
    // Without a Display service the two settings are absent. This assignment replaces the whole
    // object, so the volume has to be added after it.
    if (auto* display = world.service<Display>())
        d = {{"fullScreen", display->fullScreen}, {"qualityLevel", display->qualityLevel}};
    d["masterVolume"] = Audio::of(world).masterVolume();
    return d;
}
}  // namespace

json buildReport(World& world) {
    json r = json::object();
    r["frame"] = world.time.frameCount;
    r["scene"] = world.scenes().activeName();

    // The game's own state, filled in by its report extension.
    r["gameState"] = 0;
    r["player"] = nullptr;
    r["checkpointScene"] = nullptr;
    r["rooms"] = json::array();

    json objects = json::array();
    // Loops over a copy of the root list, so the loop does not depend on the world's own list
    // staying unchanged.
    for (auto* root : std::vector<SceneObject*>(world.roots())) listObjects(*root, objects);
    r["objects"] = std::move(objects);
    r["ui"] = userInterface(world);
    r["display"] = displayState(world);
    return r;
}

bool writeReport(World& world, const std::filesystem::path& file, const ReportExtension& extend, std::string& error) {
    json r = buildReport(world);
    // An empty std::function tests false here; calling it would throw.
    if (extend) {
        try {
            extend(world, r);
        } catch (const std::exception& e) {
            // Returns before any writing, so a report already at that path is left as it was.
            error = std::string("the game's report extension failed: ") + e.what();
            return false;
        }
    }
    // Through a temporary beside it, so a full disk leaves no partial report.
    try {
        // The dump belongs inside the try as well, because it throws on a string that is not valid
        // UTF-8. It is evaluated before the call, so in that case no writing starts.
        writeOutputFile(file, r.dump(2) + '\n');
    } catch (const std::exception& e) {
        error = std::string("cannot write the report: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
