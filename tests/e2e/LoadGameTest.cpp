// A saved game in the data folder: "Load Game" on the title screen ends in the checkpoint's room,
// with the player where the checkpoint was taken, at full health, and the file's rooms remembered.
// A damaged file leaves the player on the title menu, uncovered, the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "game/state/SaveFileFormat.h"
#include "tests/e2e/CliRun.h"
#include "tests/e2e/SavedGame.h"

namespace {

nlohmann::json play(const std::filesystem::path& dir, const std::string& script) {
    std::ofstream(dir / "input.txt") << script;
    auto run = e2e::runGame({"--headless", "--frames", "240", "--data-dir", (dir / "data").string(), "--input",
                             (dir / "input.txt").string(), "--report", (dir / "report.json").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    return nlohmann::json::parse(e2e::readFile(dir / "report.json"));
}

bool blackoutCovers(const nlohmann::json& report) {
    for (auto& o : report["objects"])
        if (o["name"] == "Blackout" && o["components"].contains("UIGroup"))
            return o["components"]["UIGroup"]["alpha"].get<float>() > 0;
    return false;
}

}  // namespace

TEST(LoadGame, ClickingLoadGameEndsInTheCheckpointsRoom) {
    auto dir = e2e::scratch("load");
    std::filesystem::create_directories(dir / "data");
    game::writeSaveFile(dir / "data", e2e::savedAtRoomOne());

    auto report = play(dir, "10 click Load Game\n");
    EXPECT_EQ(report["scene"], "Room 1");
    EXPECT_EQ(report["gameState"], 1);
    EXPECT_EQ(report["checkpointScene"], "Room 1");
    EXPECT_EQ(report["rooms"], nlohmann::json::array({"Room 1"}));
    EXPECT_NEAR(report["player"]["x"].get<float>(), 9.0f, 0.01f);
    EXPECT_NEAR(report["player"]["y"].get<float>(), -8.0f, 0.01f);
    EXPECT_EQ(report["player"]["hp"], report["player"]["hpMax"]);
}

// A player who wanted their saved game stays on the title, told, the file untouched, and chooses
// again: here the options.
TEST(LoadGame, ADamagedSaveKeepsTheTitleAndTheFileAndTheMenuChoosesAgain) {
    auto dir = e2e::scratch("damaged");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(game::saveFilePath(dir / "data"), std::ios::binary) << "not a save";

    std::ofstream(dir / "input.txt") << "10 click Load Game\n";
    auto run = e2e::runGame({"--headless", "--frames", "150", "--data-dir", (dir / "data").string(), "--input",
                             (dir / "input.txt").string(), "--report", (dir / "report.json").string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_NE((run.out + run.err).find("The saved game could not be read."), std::string::npos) << run.out << run.err;
    auto report = nlohmann::json::parse(e2e::readFile(dir / "report.json"));
    EXPECT_EQ(report["gameState"], 3) << "the title, not play in the first room";
    EXPECT_EQ(report["ui"]["selected"], "Load Game");
    EXPECT_TRUE(report["checkpointScene"].is_null());
    EXPECT_FALSE(blackoutCovers(report));
    EXPECT_EQ(e2e::readFile(game::saveFilePath(dir / "data")), "not a save");

    auto again = play(dir, "10 click Load Game\n120 click Options\n");
    EXPECT_EQ(again["gameState"], 5) << "the options menu";
    EXPECT_EQ(e2e::readFile(game::saveFilePath(dir / "data")), "not a save");
}

// Well-formed saves that crashed the game on "Load Game" (SDL called from the renderer, a smashed
// stack) before their values were checked against what the game holds.
TEST(LoadGame, ASaveBeyondWhatTheGameHoldsIsRefusedAndTheTitleStays) {
    struct Case { const char* name; std::function<void(game::Checkpoint&)> forge; const char* field; };
    game::enemySaveData slime;
    slime.enemyType = game::Enemy_Type::ENEMY1;
    slime.pos = {9, -10};
    slime.health = 20;
    slime.mass = 1;
    slime.color = {1, 1, 1, 1};
    const Case cases[] = {
        {"huge", [&](game::Checkpoint& cp) { slime.scalex = slime.scaley = 1e20f; cp.esa_list = {slime}; }, "esa_list[0].scalex"},
        {"far", [](game::Checkpoint& cp) { cp.psa.pos = {3e38f, 3e38f}; }, "psa.pos.x"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = e2e::scratch(std::string("beyond-") + c.name);
        std::filesystem::create_directories(dir / "data");
        auto save = e2e::savedAtRoomOne();
        c.forge(*save.playerData.checkpoint);
        game::writeSaveFile(dir / "data", save);
        const std::string bytes = e2e::readFile(game::saveFilePath(dir / "data"));

        std::ofstream(dir / "input.txt") << "10 click Load Game\n";
        auto run = e2e::runGame({"--headless", "--frames", "240", "--data-dir", (dir / "data").string(), "--input",
                                 (dir / "input.txt").string(), "--report", (dir / "report.json").string()});
        ASSERT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.field), std::string::npos) << run.err;
        auto report = nlohmann::json::parse(e2e::readFile(dir / "report.json"));
        EXPECT_EQ(report["gameState"], 3) << "still on the title";
        EXPECT_TRUE(report["checkpointScene"].is_null());
        EXPECT_FALSE(blackoutCovers(report));
        EXPECT_EQ(e2e::readFile(game::saveFilePath(dir / "data")), bytes);
    }
}

// A save whose room the content no longer plays (changed since the save was written) is refused
// like a damaged one, saying why: the title stays, uncovered, and the file as it was.
TEST(LoadGame, ASaveInARoomTheContentRefusesIsNotPlayedThere) {
    namespace fs = std::filesystem;
    auto dir = e2e::scratch("refused-load");
    const fs::path content = e2e::shippedContentWithOwnRooms(dir / "content");
    std::string room = e2e::readFile(content / "rooms" / "Room 2.tmj");
    room.replace(room.find("\"x\": 0,"), 7, "\"x\": 1e400,");
    std::ofstream(content / "rooms" / "Room 2.tmj") << room;
    fs::create_directories(dir / "data");
    auto save = e2e::savedAtRoomOne();
    save.playerData.checkpoint->psa.scene = "Room 2";
    save.playerData.checkpoint->psa.pos = {4, -5.5f};
    save.playerData.scene = "Room 2";
    game::writeSaveFile(dir / "data", save);
    const std::string before = e2e::readFile(game::saveFilePath(dir / "data"));

    std::ofstream(dir / "input.txt") << "10 click Load Game\n";
    auto run = e2e::runGame({"--headless", "--frames", "240", "--data-dir", (dir / "data").string(), "--input",
                             (dir / "input.txt").string(), "--report", (dir / "report.json").string(), "--content",
                             content.string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.err.find("could not load the saved game: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("its room 'Room 2' cannot be played: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("rooms/Room 2.tmj: field 'layers[0].x': 1e400 is too large a number"), std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    auto report = nlohmann::json::parse(e2e::readFile(dir / "report.json"));
    EXPECT_EQ(report["scene"], "Room 1");
    EXPECT_EQ(report["gameState"], 3) << "on the title, as after a damaged save";
    EXPECT_TRUE(report["checkpointScene"].is_null());
    EXPECT_FALSE(blackoutCovers(report));
    EXPECT_EQ(e2e::readFile(game::saveFilePath(dir / "data")), before);
}
