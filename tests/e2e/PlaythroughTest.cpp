#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "tests/e2e/CliRun.h"

namespace {

// From the title through the first room to its east door: the player arrives in Room 2 at SP12,
// (3.5, -5.5), in a small cave whose only way on is a gap low in its east wall.
std::string toRoom2() {
    return "1 click Start Game\n"
           "10 hold Down\n"  // Room 1: down to the east door's row
           "40 release Down\n"
           "40 hold Right\n"
           "228 release Right\n";
}

// Runs the game in `dir`, whose data folder (and save) the next run in the same folder finds again.
nlohmann::json runIn(const std::filesystem::path& dir, const std::string& script, int frames, int seed = 1) {
    std::ofstream(dir / "input.txt") << script;
    auto r = e2e::runGame({"--headless", "--seed", std::to_string(seed), "--frames", std::to_string(frames), "--data-dir",
                           (dir / "data").string(), "--input", (dir / "input.txt").string(), "--report",
                           (dir / "report.json").string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    return nlohmann::json::parse(e2e::readFile(dir / "report.json"));
}

nlohmann::json run(const std::string& name, const std::string& script, int frames, int seed = 1) {
    return runIn(e2e::scratch("playthrough-" + name), script, frames, seed);
}

int named(const nlohmann::json& report, const std::string& name) {
    int n = 0;
    for (auto& o : report["objects"]) n += o["name"] == name;
    return n;
}

// The play bot's way through the shipped rooms (tools/playbot writes it again after the rooms
// change), the seed it played with (its first line names it), and the frames of its last command
// and of its click on the death menu's Continue.
struct Route {
    std::string script;
    int seed = 1, last = 0, continued = 0;
};

Route playedRoute() {
    Route r;
    r.script = e2e::readFile(DEEPCAVE_FIXTURE_DIR "/playthrough.txt");
    std::istringstream lines(r.script);
    for (std::string line; std::getline(lines, line);) {
        if (auto at = line.find("--seed "); line.starts_with("#") && at != std::string::npos)
            r.seed = std::stoi(line.substr(at + 7));
        if (line.empty() || line[0] == '#') continue;
        r.last = std::stoi(line);
        if (line.find(" click Continue") != std::string::npos) r.continued = r.last;
    }
    return r;
}

const nlohmann::json everyRoomBeforeTheBoss = {"Room 1", "Room 2", "Room 3", "Room 4",
                                               "Room 5", "Room 6", "Room 7", "Room 8"};

}  // namespace

// Title, nine rooms, three locks, a death and a continue, the boss, and the ending that hands the
// player to the main menu: played with keys and clicks only, no teleport and no change to anyone's
// health. The ending takes about 20 s after the fall.
TEST(Playthrough, FromTheTitleToTheBossDeathAndTheEnding) {
    const Route route = playedRoute();
    ASSERT_GT(route.last, 1000);
    auto end = run("boss", route.script, route.last + 1500, route.seed);
    EXPECT_EQ(end["scene"], "Room 9");
    EXPECT_EQ(end["gameState"], 3) << "the ending is over and the main menu is up";
    EXPECT_EQ(named(end, "Luminary"), 0);
    EXPECT_EQ(named(end, "LuminaryCorpse"), 1);
    EXPECT_FALSE(end["player"]["isDead"]);
    EXPECT_EQ(end["checkpointScene"], "Room 8") << "the last statue before the boss";
    EXPECT_EQ(end["rooms"], everyRoomBeforeTheBoss);
    EXPECT_EQ(named(end, "EnemyLock"), 0);
}

// The death on the way: Continue puts the player back at Room 8's statue at full health, the save
// holds every room so far, and a second process loads it there.
TEST(Playthrough, ADeathContinuesAtTheLastStatueAndTheSaveLoadsThere) {
    const Route route = playedRoute();
    ASSERT_GT(route.continued, 0) << "the route dies once";
    auto dir = e2e::scratch("playthrough-continue");
    auto back = runIn(dir, route.script, route.continued + 30, route.seed);
    EXPECT_EQ(back["scene"], "Room 8");
    EXPECT_EQ(back["gameState"], 1);
    EXPECT_EQ(back["player"]["hp"], 100);
    EXPECT_FALSE(back["player"]["isDead"]);
    EXPECT_EQ(back["checkpointScene"], "Room 8");
    EXPECT_EQ(back["rooms"], everyRoomBeforeTheBoss) << "the boss room is forgotten";
    EXPECT_EQ(named(back, "Luminary"), 0) << "in Room 8, the boss waits fresh";

    auto loaded = runIn(dir, "1 click Load Game\n", 120);
    EXPECT_EQ(loaded["scene"], "Room 8");
    EXPECT_EQ(loaded["gameState"], 1);
    EXPECT_EQ(loaded["checkpointScene"], "Room 8");
    EXPECT_EQ(loaded["rooms"], everyRoomBeforeTheBoss);
}

// The slime waiting by the first cave's way out wakes as the player walks in and meets the sword.
TEST(Playthrough, TheFirstSlimeOfRoom2FallsToASwordHeldReady) {
    std::ostringstream s;
    s << toRoom2();
    for (int f = 240; f < 600; f += 12) s << f << " press J\n";
    auto fight = run("fight", s.str(), 620);
    EXPECT_EQ(fight["scene"], "Room 2");
    EXPECT_EQ(named(fight, "Enemy1corpse"), 1);
    EXPECT_EQ(named(fight, "Enemy1"), 3) << "the big cave's slimes sleep on";
    EXPECT_EQ(fight["player"]["hp"], 100);
}

// Walls stand across every straight line from the arrival point: holding one direction never
// walks the player on to the next room, let alone to the boss.
TEST(Playthrough, HoldingOneDirectionFromRoom2StaysInRoom2) {
    for (const char* key : {"Right", "Down"}) {
        SCOPED_TRACE(key);
        auto held = run(std::string("hold-") + key, toRoom2() + "240 hold " + key + "\n", 1000);
        EXPECT_EQ(held["scene"], "Room 2");
        EXPECT_EQ(held["rooms"], nlohmann::json({"Room 1"})) << "no other room was entered";
    }
}
