#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class World;

// What a component's own content check sees: the scenes and templates the content folder holds,
// and where to report. A kind opts in with `void checkContent(ContentCheck&) const`, e.g.
//   void Door::checkContent(engine::ContentCheck& check) const {
//       if (!check.sceneExists(goToScene)) check.problem("goToScene", "no room '" + goToScene + "'");
//   }
class ContentCheck {
public:
    ContentCheck(std::set<std::string> scenes, std::set<std::string> templates)
        : scenes_(std::move(scenes)), templates_(std::move(templates)) {}
    // Knows the rooms (rooms/*.tmj), scene files (scenes/*.json) and templates (Prefabs/**.json)
    // of a content folder.
    static ContentCheck forFolder(const std::filesystem::path& contentRoot);

    bool sceneExists(std::string_view name) const { return scenes_.count(std::string(name)) > 0; }
    // A resource path such as "Prefabs/Rock".
    bool templateExists(std::string_view path) const { return templates_.count(std::string(path)) > 0; }
    const std::set<std::string>& scenes() const { return scenes_; }
    const std::set<std::string>& templates() const { return templates_; }

    // One line naming the file, the object and "Kind.field" of the component being checked.
    void problem(std::string_view field, std::string_view what);

    // Runs the kind's check hook of every component on `object` and its subtree, inactive ones
    // included; `file` names the room or template they were built from.
    void checkTree(const SceneObject& object, const std::string& file);

    // What no single component sees (the room's name, what the room holds together): a check of a
    // whole room as built, registered once like a component kind and run on every room.
    using RoomCheck = void (*)(World& room, const std::string& sceneName, ContentCheck& check, const std::string& file);
    static void addRoomCheck(RoomCheck roomCheck);
    void checkRoom(World& room, const std::string& sceneName, const std::string& file);

    // What only the folder as a whole shows (a table in code naming templates the folder must
    // hold): registered once, run once per check, after the rooms and templates.
    using FolderCheck = void (*)(const std::filesystem::path& contentRoot, ContentCheck& check);
    static void addFolderCheck(FolderCheck folderCheck);
    void checkFolder(const std::filesystem::path& contentRoot);

    std::vector<std::string> problems;

private:
    std::set<std::string> scenes_, templates_;
    std::string file_, objectPath_, kind_;
};

}  // namespace engine
