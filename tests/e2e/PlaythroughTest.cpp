#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/CliRun.h"

namespace {

// Every room after the first starts the player at its west spawn point in the hall, so holding Right
// walks it to the east door whatever happened in the room before.
std::string route() {
    std::ostringstream s;
    s << "1 click Start Game\n"
      << "10 hold Down\n"  // Room 1: down to the east door's row
      << "40 release Down\n"
      << "40 hold Right\n"
      << "228 release Right\n";  // Room 2: wait for the first enemy and cut it down
    for (int f = 243; f < 513; f += 12) s << f << " press J\n";
    s << "533 hold Right\n"      // on through the checkpoints of Room 6 and Room 8 to the boss
      << "3556 release Right\n"  // Room 9, after the cut scene: through the gap in the wall
      << "3556 hold Down\n";     // and stand in the boss's way until it kills us
    // The death menu's Continue, as soon as it is there (a click before finds nothing and says so).
    for (int f = 4200; f < 5400; f += 30) s << f << " click Continue\n";
    return s.str();
}

nlohmann::json run(const std::filesystem::path& dir, const std::string& name, const std::string& script, int frames) {
    std::ofstream(dir / (name + ".txt")) << script;
    auto r = e2e::runGame({"--headless", "--seed", "1", "--frames", std::to_string(frames), "--data-dir",
                           (dir / "data").string(), "--input", (dir / (name + ".txt")).string(), "--report",
                           (dir / (name + ".json")).string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    return nlohmann::json::parse(e2e::readFile(dir / (name + ".json")));
}

}  // namespace

TEST(Playthrough, FromTheTitleToTheBossDeathAndBackToTheCheckpoint) {
    auto dir = e2e::scratch("playthrough");
    const auto save = dir / "data" / "savefile.json";

    // Stopped in Room 2 once the enemy has fallen: its corpse lies in the hall.
    auto fight = run(dir, "fight", route(), 533);
    EXPECT_EQ(fight["scene"], "Room 2");
    int corpses = 0;
    for (auto& o : fight["objects"]) corpses += o["name"] == "Enemy1corpse";
    EXPECT_EQ(corpses, 1);
    EXPECT_FALSE(std::filesystem::exists(save)) << "no checkpoint yet";

    // Dead in the boss room, then Continue: back in Room 8, where the save was written, at full health.
    auto back = run(dir, "continue", route(), 5600);
    EXPECT_EQ(back["scene"], "Room 8");
    EXPECT_EQ(back["gameState"], 1);
    EXPECT_EQ(back["player"]["hp"], 100);
    EXPECT_FALSE(back["player"]["isDead"]);
    EXPECT_NEAR(back["player"]["x"].get<float>(), 15, 1.0f) << "where the statue was touched";
    EXPECT_EQ(back["checkpointScene"], "Room 8");
    EXPECT_EQ(back["rooms"], nlohmann::json({"Room 1", "Room 2", "Room 3", "Room 4", "Room 5", "Room 6", "Room 7",
                                             "Room 8"}));
    ASSERT_TRUE(std::filesystem::exists(save));

    // A second process loads the save and ends in the checkpoint's room with the rooms it remembered.
    auto loaded = run(dir, "load", "1 click Load Game\n", 120);
    EXPECT_EQ(loaded["scene"], "Room 8");
    EXPECT_EQ(loaded["gameState"], 1);
    EXPECT_EQ(loaded["checkpointScene"], "Room 8");
    // The respawn put the player on the statue again, which saved once more with every room so far.
    EXPECT_EQ(loaded["rooms"], back["rooms"]) << "each remembered room keeps its own name";
}
