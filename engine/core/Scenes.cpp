/*
 * Turns scene names into builder functions and swaps the World's contents with them. Names given
 * to define win over loaders, which are asked in the order they were added. Requests wait in a
 * queue until carryOutPending, while loadNow skips it. Either way the name is resolved before
 * anything is destroyed, so a refusal there leaves the current scene standing.
 */
#include "engine/core/Scenes.h"

#include <fstream>

#include "engine/core/ContentName.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/JsonText.h"

namespace engine {

Scenes::Scenes(World& world) : world_(world) {
#ifdef DEEPCAVE_CONTENT_DIR
    root_ = DEEPCAVE_CONTENT_DIR;
#endif
    // Scenes written as object lists: <content>/scenes/<name>.json = { "objects": [ ... ] }.
    addLoader([this](const std::string& name) -> std::optional<Builder> {
        // root_ is read on each call, so a later setContentRoot applies to this loader too.
        auto file = root_ / "scenes" / (name + ".json");
        std::error_code ec;
        // With the error code a file system error does not throw; the name just counts as unknown
        // here.
        if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
        std::ifstream in(file);
        json doc = parseContentJson<json>(in, file.string());
        // A bare array is accepted as well as an object holding one.
        const json* objects = doc.is_object() && doc.contains("objects") ? &doc["objects"] : &doc;
        if (!objects->is_array()) throw DataError(file.string() + ": expected { \"objects\": [ ... ] }");
        {  // check it whole before the current scene is thrown away
            World scratch;
            scratch.templates().setContentRoot(world_.templates().contentRoot());
            scratch.beginConstruction();
            ObjectBuilder b(scratch, file.string());
            for (auto& d : *objects) b.build(d, nullptr);
            b.finish();
        }
        auto fileName = file.string();
        // Captured by value because doc ends with this call; the file is not read again when
        // building.
        return Builder([list = *objects, fileName](World& w) {
            ObjectBuilder b(w, fileName);
            for (auto& d : list) b.build(d, nullptr);
            b.finish();
        });
    });
}

void Scenes::define(const std::string& name, Builder builder) { defined_[name] = std::move(builder); }

void Scenes::addLoader(Loader loader) { loaders_.push_back(std::move(loader)); }

std::optional<Scenes::Builder> Scenes::resolve(const std::string& name) const {
    if (auto it = defined_.find(name); it != defined_.end()) return it->second;
    if (!isSceneName(name)) return std::nullopt;  // never a path into or out of the content folder
    for (auto& l : loaders_)
        if (auto b = l(name)) return b;
    return std::nullopt;
}

bool Scenes::exists(const std::string& name) const {
    if (defined_.count(name)) return true;
    try {
        return resolve(name).has_value();
    } catch (const DataError&) {
        return true;  // it is there, only broken
    }
}

std::string Scenes::refusal(const std::string& name) const {
    if (defined_.count(name)) return {};
    try {
        resolve(name);
    } catch (const DataError& e) {
        return e.what();
    }
    return {};
}

LoadHandle Scenes::loadAsync(const std::string& name) {
    auto op = std::make_shared<LoadOperation>();
    op->name = name;
    // Shared with the caller, who can still read the outcome after the queue has let go.
    pending_.push_back(op);
    return op;
}

void Scenes::load(const std::string& name) { loadAsync(name); }

void Scenes::loadNow(const std::string& name) {
    LoadOperation op;
    op.name = name;
    carryOut(op);
}

void Scenes::carryOutPending(const std::function<void(const LoadOperation&)>& afterEach) {
    // Taken out first, so a load requested by a builder or by afterEach waits for the next call
    // instead of changing the list being walked.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& op : due) {
        carryOut(*op);
        if (afterEach) afterEach(*op);
    }
}

void Scenes::carryOut(LoadOperation& op) {
    std::optional<Builder> builder;
    try {
        builder = resolve(op.name);
        if (!builder) logError("no scene named '" + op.name + "'; staying in '" + active_ + "'");
    } catch (const std::exception& e) {
        logError(std::string(e.what()) + "; staying in '" + active_ + "'");
    }
    if (!builder) {
        op.failed = true;
        // A failed load is done too, so whoever waits on done must also look at failed.
        op.done = true;
        return;
    }
    // Collected first, because destroying changes the list of roots. A reference is tested again
    // before use, as an earlier destruction may have taken its object along.
    std::vector<ObjectRef> leaving;
    for (auto* r : world_.roots())
        if (!r->survivesSceneLoads) leaving.push_back(r);
    for (auto& r : leaving)
        if (r) world_.destroyNow(*r);
    active_ = op.name;
    world_.beginConstruction();
    try {
        (*builder)(world_);
    } catch (const std::exception& e) {
        // The old scene is gone by now, so the error is logged and construction is still ended
        // below.
        logError("scene '" + op.name + "': " + e.what());
    }
    world_.endConstruction();
    op.done = true;
}

}  // namespace engine
