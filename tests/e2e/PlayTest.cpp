#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "tests/e2e/CliRun.h"

namespace {

// Plays the real game headless with a script and returns its exit report.
nlohmann::json play(const std::string& script, int frames) {
    auto dir = e2e::scratch("play");
    // The game opens on the title screen; play begins with its first button.
    std::ofstream(dir / "input.txt") << "1 click Start Game\n" << script;
    auto run = e2e::runGame({"--headless", "--frames", std::to_string(frames), "--data-dir", (dir / "data").string(),
                             "--input", (dir / "input.txt").string(), "--report", (dir / "report.json").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    return nlohmann::json::parse(e2e::readFile(dir / "report.json"));
}

}  // namespace

TEST(Play, HoldingRightWalksThePlayerRight) {
    auto still = play("", 150);
    auto walked = play("10 hold Right\n"
                       "130 release Right\n",
                       150);
    ASSERT_TRUE(walked["player"].is_object());
    EXPECT_EQ(walked["gameState"], 1);
    float moved = walked["player"]["x"].get<float>() - still["player"]["x"].get<float>();
    EXPECT_GT(moved, 3.0f);  // two seconds at 4 units a second, less whatever wall is in the way
    EXPECT_NEAR(walked["player"]["y"].get<float>(), still["player"]["y"].get<float>(), 0.01f);
    EXPECT_EQ(walked["player"]["hp"], 100);
}

TEST(Play, EscapeInPlayOpensThePauseMenu) {
    auto report = play("30 press Escape\n", 60);
    EXPECT_EQ(report["gameState"], 4);
}
