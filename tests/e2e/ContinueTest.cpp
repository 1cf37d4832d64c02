// Dying among enemies and continuing, with each kind of input a player has: the game comes back
// alive, whole and somewhere safe, and stays so.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "tests/e2e/CliRun.h"

namespace {

// Room 2's first slime pins a player who only holds Right against the wall and kills it within
// about 2100 frames (it knocks the player back between touches); the death menu is up and taking
// input well before frame 2400.
const char* const dieAmongSlimes =
    "1 pad connect\n"
    "5 hold Right\n"
    "2300 release Right\n";
constexpr int continueAt = 2400;

}  // namespace

TEST(Continue, ADeathAmongSlimesContinuedByKeyboardControllerOrMouseIsAliveThreeSecondsLater) {
    struct Case {
        const char* by;
        std::string command;
    };
    const Case cases[] = {
        {"keyboard", "press Return"},
        {"controller", "pad press A"},
        {"mouse", "click Continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by);
        auto dir = e2e::scratch(std::string("continue-") + c.by);
        std::ofstream(dir / "input.txt") << dieAmongSlimes << continueAt << " " << c.command << "\n";
        auto check = [&](int frames) {
            auto r = e2e::runGame({"--headless", "--frames", std::to_string(frames), "--scene", "Room 2", "--data-dir",
                                   (dir / "data").string(), "--input", (dir / "input.txt").string(), "--report",
                                   (dir / "report.json").string()});
            EXPECT_EQ(r.exit, 0) << r.err;
            return nlohmann::json::parse(e2e::readFile(dir / "report.json"));
        };
        if (&c == &cases[0]) {
            auto dead = check(continueAt - 1);
            ASSERT_EQ(dead["gameState"], 6) << "dead, the death menu up";
            EXPECT_EQ(dead["player"]["hp"], 0);
        }

        auto after = check(continueAt + 180);  // three seconds on
        EXPECT_EQ(after["gameState"], 1);
        EXPECT_FALSE(after["player"]["isDead"]);
        EXPECT_EQ(after["player"]["hp"], 100);
        EXPECT_EQ(after["scene"], "Room 1") << "no statue taken: back at the start, away from the slimes";
    }
}
