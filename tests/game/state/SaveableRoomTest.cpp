// The content check refuses a room the save cannot hold: a name that is not a room name, or a room
// whose save at its start "Load Game" would refuse; its neighbours inside the limits pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/platform/CheckContent.h"
#include "game/GameComponents.h"
#include "fuzz/SaveFileSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path shipped = DEEPCAVE_CONTENT_DIR;

// The shipped first room with `hearts` hearts in all, the added ones at `at` (Tiled pixels).
std::string firstRoomWithHearts(int hearts, double atX = 264, double atY = 344) {
    json doc = json::parse(std::ifstream(shipped / "rooms" / "Room 1.tmj"));
    for (auto& layer : doc["layers"]) {
        if (layer["type"] != "objectgroup") continue;
        auto& objects = layer["objects"];
        int have = 0, nextId = 1000;
        for (auto& o : objects) have += o["name"] == "Heart";
        for (; have < hearts; ++have)
            objects.push_back({{"id", nextId++}, {"name", "Heart"}, {"type", ""}, {"x", atX}, {"y", atY}, {"point", true},
                               {"properties", json::array({{{"name", "template"}, {"type", "string"}, {"value", "Prefabs/Heart"}}})}});
    }
    return doc.dump(1);
}

TEST(SaveableRooms, TheCheckRefusesARoomTheSaveCannotHold) {
    static const bool registered = (engine::registerEngineComponents(), game::registerGameComponents(), true);
    (void)registered;
    testing_support::TempDir dir("saveable-rooms");
    for (const auto& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "rooms") fs::create_symlink(e.path(), dir.path / e.path().filename());
    fs::create_directories(dir.path / "rooms");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.path / "rooms" / name) << text; };
    write("Room 1.tmj", firstRoomWithHearts(1));
    write("Room 2.tmj", firstRoomWithHearts(100));                 // at the limit: plays and saves
    // The room is drawn 12 units left of the map's origin: a heart 1,000 units out, then 1,001.
    write("Room 3.tmj", firstRoomWithHearts(2, 16 * 1012, 344));
    write("Room 4.tmj", firstRoomWithHearts(101));
    write("Room 5.tmj", firstRoomWithHearts(2, 16 * 1013, 344));
    write("Cave.tmj", firstRoomWithHearts(1));
    write("Room 007x.tmj", firstRoomWithHearts(1));

    auto r = engine::checkContent(dir.path);
    std::sort(r.problems.begin(), r.problems.end());
    const std::vector<std::string> expected = {
        "rooms/Cave.tmj: \"Cave\" is not a room name (\"Room \" and a number); the save cannot hold this room",
        "rooms/Room 007x.tmj: \"Room 007x\" is not a room name (\"Room \" and a number); the save cannot hold this room",
        "rooms/Room 4.tmj: a save taken in this room would be refused: playerData.checkpoint.healthItemSaveDatas: 101 "
        "records, more than 100",
        "rooms/Room 5.tmj: a save taken in this room would be refused: playerData.checkpoint.healthItemSaveDatas[1].pos.x: "
        "1001 is outside -1000 to 1000",
    };
    EXPECT_EQ(r.problems, expected);
}

}  // namespace
