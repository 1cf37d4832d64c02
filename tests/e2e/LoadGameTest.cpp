// A saved game in the data folder: "Load Game" on the title screen ends in the checkpoint's room,
// with the player where the checkpoint was taken, at full health, and the file's rooms remembered.
// A damaged file leaves play going where it was, uncovered.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

TEST(LoadGame, ADamagedSaveLeavesPlayGoingAndTheFileAsItWas) {
    auto dir = e2e::scratch("damaged");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(game::saveFilePath(dir / "data"), std::ios::binary) << "not a save";

    auto report = play(dir, "10 click Load Game\n");
    EXPECT_EQ(report["gameState"], 1);
    EXPECT_TRUE(report["checkpointScene"].is_null());
    EXPECT_EQ(e2e::readFile(game::saveFilePath(dir / "data")), "not a save");
    bool covered = false;
    for (auto& o : report["objects"])
        if (o["name"] == "Blackout" && o["components"].contains("UIGroup"))
            covered = o["components"]["UIGroup"]["alpha"].get<float>() > 0;
    EXPECT_FALSE(covered);
}
