// The real game opens on the title screen; "Start Game" begins play where it opened, Escape pauses
// and resumes it, and a new game from the pause menu plays on in the reloaded first room.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "tests/e2e/CliRun.h"

TEST(TitleScreen, StartGameThenEscapeTwice) {
    struct Case {
        const char* script;
        int gameState;
    };
    const Case cases[] = {
        {"", 3},
        {"10 click Start Game\n", 1},
        {"10 click Start Game\n40 press Escape\n", 4},
        {"10 click Start Game\n40 press Escape\n80 press Escape\n", 1},
        {"10 press Escape\n", 3},
        // A new game from the pause menu reloads the first room; play goes on there.
        {"10 click Start Game\n40 press Escape\n70 click Main Menu\n110 click Start Game\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto dir = e2e::scratch("title");
        std::ofstream(dir / "input.txt") << c.script;
        auto run = e2e::runGame({"--headless", "--frames", "200", "--data-dir", (dir / "data").string(), "--input",
                                 (dir / "input.txt").string(), "--report", (dir / "report.json").string()});
        ASSERT_EQ(run.exit, 0) << run.err;
        auto report = nlohmann::json::parse(e2e::readFile(dir / "report.json"));
        EXPECT_EQ(report["gameState"], c.gameState);
        EXPECT_EQ(run.err.find("missing object"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("not taken"), std::string::npos) << run.err;
    }
}
