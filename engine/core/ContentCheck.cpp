/*
 * Gathers mistakes in a content folder as lines in problems. forFolder() collects the scene and
 * template names that checks look up; checkTree() runs the hook of each registered component kind
 * that has one, while room and folder checks come from lists filled by addRoomCheck() and
 * addFolderCheck(). A standard exception from a check becomes a problem line, so the remaining
 * checks still run.
 */
#include "engine/core/ContentCheck.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace engine {

ContentCheck ContentCheck::forFolder(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::set<std::string> scenes, templates;
    // With an error code a missing folder yields an empty walk instead of an exception, so it adds
    // no names.
    std::error_code ec;
    for (auto [dir, extension] : {std::pair{"rooms", ".tmj"}, std::pair{"scenes", ".json"}})
        for (auto& e : fs::directory_iterator(root / dir, ec))
            if (e.is_regular_file() && e.path().extension() == extension) scenes.insert(e.path().stem().string());
    // Prefabs/Rock.json under the root is stored as "Prefabs/Rock", with forward slashes on every
    // platform.
    for (auto& e : fs::recursive_directory_iterator(root / "Prefabs", ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            templates.insert(e.path().lexically_relative(root).replace_extension("").generic_string());
    return ContentCheck(std::move(scenes), std::move(templates));
}

namespace {
std::vector<ContentCheck::RoomCheck>& roomChecks() {
    // Built on first use, so a registration that runs during static initialisation finds the list
    // ready.
    static std::vector<ContentCheck::RoomCheck> checks;
    return checks;
}

std::vector<ContentCheck::FolderCheck>& folderChecks() {
    static std::vector<ContentCheck::FolderCheck> checks;
    return checks;
}
}  // namespace

void ContentCheck::addRoomCheck(RoomCheck roomCheck) {
    auto& checks = roomChecks();
    // Registering the same function again changes nothing.
    if (std::find(checks.begin(), checks.end(), roomCheck) == checks.end()) checks.push_back(roomCheck);
}

void ContentCheck::checkRoom(World& room, const std::string& sceneName, const std::string& file) {
    for (RoomCheck c : roomChecks()) {
        try {
            c(room, sceneName, *this, file);
        } catch (const std::exception& e) {
            problems.push_back(file + ": check failed: " + e.what());
        }
    }
}

void ContentCheck::addFolderCheck(FolderCheck folderCheck) {
    auto& checks = folderChecks();
    if (std::find(checks.begin(), checks.end(), folderCheck) == checks.end()) checks.push_back(folderCheck);
}

void ContentCheck::checkFolder(const std::filesystem::path& contentRoot) {
    for (FolderCheck c : folderChecks()) {
        try {
            c(contentRoot, *this);
        } catch (const std::exception& e) {
            problems.push_back(contentRoot.string() + ": check failed: " + e.what());
        }
    }
}

void ContentCheck::problem(std::string_view field, std::string_view what) {
    // Reads, for example: rooms/a.tmj: object 'Hall/Door', field 'Door.goToScene': no room 'b'.
    // With an empty field the middle part is left out.
    std::string line = file_ + ": object '" + objectPath_ + "'";
    if (!field.empty()) line += ", field '" + kind_ + "." + std::string(field) + "'";
    problems.push_back(line + ": " + std::string(what));
}

void ContentCheck::checkTree(const SceneObject& object, const std::string& file) {
    std::string path = object.name;
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name + "/" + path;
    for (auto& c : object.components()) {
        const Component& component = *c;
        const ComponentType* t = ComponentRegistry::instance().find(std::type_index(typeid(component)));
        if (!t || !t->check) continue;
        // problem() takes its file, object and kind from these members, so they are set before
        // each hook runs.
        file_ = file;
        objectPath_ = path;
        kind_ = t->name;
        try {
            t->check(*c, *this);
        } catch (const std::exception& e) {
            problem("", std::string("check failed: ") + e.what());
        }
    }
    for (const SceneObject* child : object.children()) checkTree(*child, file);
}

}  // namespace engine
