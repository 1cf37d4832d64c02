// `--scene NAME` starts play in that room as a loaded game would, so a developer or a test can
// begin anywhere: the first room's persistent cast, the player at the room's first spawn point.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "tests/e2e/CliRun.h"

namespace {

struct Place {
    float x, y;
};

// The first spawn point a room's map places, in world units.
std::optional<Place> firstSpawnPoint(const std::filesystem::path& map) {
    auto doc = nlohmann::json::parse(e2e::readFile(map));
    // A map's "origin" property puts its top-left corner somewhere other than world (0, 0).
    Place origin{0, 0};
    for (auto& p : doc.value("properties", nlohmann::json::array()))
        if (p["name"] == "origin") {
            auto at = nlohmann::json::parse(p["value"].get<std::string>());
            origin = {at[0].get<float>(), at[1].get<float>()};
        }
    for (auto& layer : doc["layers"])
        for (auto& o : layer.value("objects", nlohmann::json::array()))
            for (auto& p : o.value("properties", nlohmann::json::array()))
                if (p["name"] == "template" && p["value"] == "Prefabs/Spawn Point")
                    return Place{origin.x + o["x"].get<float>() / 16, origin.y - o["y"].get<float>() / 16};
    return std::nullopt;
}

}  // namespace

TEST(SceneJump, EveryRoomStartsInPlayAtItsFirstSpawnPoint) {
    auto dir = e2e::scratch("scene-jump");
    int rooms = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DEEPCAVE_CONTENT_DIR) / "rooms")) {
        const std::string room = entry.path().stem().string();
        ++rooms;  // the first room too: asked for, it is played, not left under the title
        auto spawn = firstSpawnPoint(entry.path());
        ASSERT_TRUE(spawn) << room;
        const auto report = dir / (room + ".json");
        auto r = e2e::runGame({"--headless", "--frames", "20", "--scene", room, "--data-dir", (dir / "data").string(),
                               "--report", report.string()});
        EXPECT_EQ(r.exit, 0) << room << "\n" << r.err;
        EXPECT_EQ(r.err, "") << room << ": every piece of the room finds the player, camera and managers";
        auto j = nlohmann::json::parse(e2e::readFile(report));
        EXPECT_EQ(j["scene"], room);
        EXPECT_EQ(j["gameState"], 1) << room << " is in play";
        EXPECT_FALSE(j["player"]["isDead"]);
        EXPECT_NEAR(j["player"]["x"].get<float>(), spawn->x, 0.3f) << room;
        EXPECT_NEAR(j["player"]["y"].get<float>(), spawn->y, 0.3f) << room;
    }
    EXPECT_GE(rooms, 9);
}

// A number no double holds once escaped the room loader as the JSON library's own exception and
// aborted the run; in a room or in a template it is one line naming the room, the file and the
// field, and the room is not played.
TEST(SceneJump, ANumberPastADoubleInARoomOrTemplateIsOneLineAndTheRoomIsRefused) {
    namespace fs = std::filesystem;
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* named;
    };
    const Case cases[] = {
        {"rooms/Room 2.tmj", "\"x\": 0,", "\"x\": 1e400,", "rooms/Room 2.tmj: field 'layers[0].x': 1e400 is too large a number"},
        {"Prefabs/Rock.json", "\"hpMax\": 100", "\"hpMax\": -1e400", "Rock.json: field 'components[3].hpMax': -1e400 is too large a number"},
    };
    const fs::path shipped = DEEPCAVE_CONTENT_DIR;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto dir = e2e::scratch("huge-number");
        const fs::path content = dir / "content";
        fs::copy(shipped, content, fs::copy_options::recursive);
        std::string text = e2e::readFile(content / c.file);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(content / c.file) << text;
        const auto report = dir / "report.json";
        auto r = e2e::runGame({"--headless", "--frames", "10", "--scene", "Room 2", "--content", content.string(),
                               "--data-dir", (dir / "data").string(), "--report", report.string()});
        EXPECT_EQ(r.exit, 1) << r.err;
        EXPECT_NE(r.err.find("cannot play the scene 'Room 2': "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(report)) << "no run, no report";
    }
}

// A room the content check refuses is not played from the command line either: one line naming
// the room and the check's reason, and a failing exit, with no save written.
TEST(SceneJump, ARoomTheCheckRefusesIsNotPlayed) {
    namespace fs = std::filesystem;
    auto dir = e2e::scratch("refused-scene");
    const fs::path content = e2e::shippedContentWithOwnRooms(dir / "content");
    fs::copy_file(content / "rooms" / "Room 2.tmj", content / "rooms" / "Cave.tmj");
    auto r = e2e::runGame({"--headless", "--frames", "10", "--scene", "Cave", "--content", content.string(),
                           "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exit, 1) << r.err;
    EXPECT_NE(r.err.find("cannot play the scene 'Cave': "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("rooms/Cave.tmj: \"Cave\" is not a room name (\"Room \" and a number); the save cannot "
                         "hold this room"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "savefile.json"));
}
