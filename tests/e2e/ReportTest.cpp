// The JSON report a headless run leaves behind: its shape, and that it describes the first room.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tests/e2e/CliRun.h"

using nlohmann::ordered_json;

namespace {

// No input script is passed, so the run stays on the title screen for all its frames. A bad exit
// is recorded without stopping the test, so a report that is not valid JSON then throws from the
// parse.
ordered_json headlessReport(int frames) {
    auto dir = e2e::scratch("report");
    auto r = e2e::runGame({"--headless", "--frames", std::to_string(frames), "--report", (dir / "report.json").string(),
                           "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    return ordered_json::parse(e2e::readFile(dir / "report.json"));
}

TEST(Report, HasTheDocumentedShape) {
    auto report = headlessReport(30);
    std::vector<std::string> keys;
    for (auto& [k, v] : report.items()) keys.push_back(k);
    // Comparing vectors checks order as well as names. This works because ordered_json keeps the
    // keys as the file has them; plain json would sort them and put "checkpointScene" first.
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "scene", "gameState", "player", "checkpointScene", "rooms", "objects", "ui", "display"}));
    EXPECT_EQ(report["ui"]["selected"], "Start Game") << "the title's selected button";
    EXPECT_EQ(report["ui"]["controls"]["Load Game"]["interactable"], false) << "no save in a fresh data folder";
    EXPECT_TRUE(report["ui"]["controls"]["Music Slider"]["value"].is_number());
    EXPECT_TRUE(report["display"]["fullScreen"].is_boolean());
    EXPECT_TRUE(report["display"]["masterVolume"].is_number());
    EXPECT_EQ(report["frame"], 30);
    EXPECT_EQ(report["scene"], "Room 1");
    EXPECT_TRUE(report["gameState"].is_number_integer());
    EXPECT_TRUE(report["checkpointScene"].is_null() || report["checkpointScene"].is_string());
    EXPECT_TRUE(report["rooms"].is_array());

    const auto& player = report["player"];
    ASSERT_TRUE(player.is_object()) << "the first room holds the player";
    for (const char* k : {"x", "y"}) EXPECT_TRUE(player[k].is_number()) << k;
    // Health fields may be absent, and their type is checked only when they are there. The
    // contains test has to come first, since a const json must not be indexed by a missing key.
    for (const char* k : {"hp", "hpMax"}) {
        if (player.contains(k)) {
            EXPECT_TRUE(player[k].is_number()) << k;
        }
    }
    if (player.contains("isDead")) {
        EXPECT_TRUE(player["isDead"].is_boolean());
    }

    ASSERT_TRUE(report["objects"].is_array());
    // This pointer and `player` both refer into `report`, so no top-level key may be added to it
    // from here on: ordered_json stores its members in a vector, which can move them as it grows.
    const ordered_json* playerObject = nullptr;
    for (auto& o : report["objects"]) {
        for (const char* k : {"name", "tag"}) EXPECT_TRUE(o[k].is_string()) << o.dump();
        for (const char* k : {"x", "y"}) EXPECT_TRUE(o[k].is_number()) << o.dump();
        ASSERT_TRUE(o["components"].is_object()) << o.dump();
        for (auto& [type, fields] : o["components"].items()) {
            EXPECT_TRUE(fields.is_object()) << type;
            for (const char* engineType : {"SpriteRenderer", "Animator", "Camera", "RigidBody", "CircleCollider", "TileMap",
                                           "TileMapCollider", "ParticleSystem"})
                EXPECT_NE(type, engineType) << "engine components stay out of the report";
        }
        if (o["name"] == "Player") playerObject = &o;
    }
    ASSERT_NE(playerObject, nullptr);
    EXPECT_EQ((*playerObject)["tag"], "Player");
    // Compared exactly, with no tolerance: the summary and the object list must give the same
    // position, written with the same rounding.
    EXPECT_EQ((*playerObject)["x"], player["x"]);
    EXPECT_EQ((*playerObject)["y"], player["y"]);
}

TEST(Report, ListsTheRoomAndItsPersistentObjects) {
    auto report = headlessReport(2);
    std::vector<std::string> names;
    for (auto& o : report["objects"]) names.push_back(o["name"]);
    // Only presence is checked, so other objects, duplicates and any order pass.
    for (const char* expected : {"Tilemap", "Player", "Player Sprite", "Main Camera"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

}  // namespace
