#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

nlohmann::json run(const std::string& name, const std::string& script, int frames) {
    auto dir = e2e::scratch("playthrough-" + name);
    std::ofstream(dir / "input.txt") << script;
    auto r = e2e::runGame({"--headless", "--seed", "1", "--frames", std::to_string(frames), "--data-dir",
                           (dir / "data").string(), "--input", (dir / "input.txt").string(), "--report",
                           (dir / "report.json").string()});
    EXPECT_EQ(r.exit, 0) << r.err;
    return nlohmann::json::parse(e2e::readFile(dir / "report.json"));
}

int named(const nlohmann::json& report, const std::string& name) {
    int n = 0;
    for (auto& o : report["objects"]) n += o["name"] == name;
    return n;
}

}  // namespace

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
        auto held = run(std::string("hold-") + key, toRoom2() + "240 hold " + key + "\n", 1500);
        EXPECT_EQ(held["scene"], "Room 2");
        EXPECT_EQ(held["rooms"], nlohmann::json({"Room 1"})) << "no other room was entered";
    }
}
