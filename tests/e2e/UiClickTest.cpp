// Scripted clicks in the real game: they reach a shown button, not one of a menu that is fading out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "tests/e2e/CliRun.h"

namespace {

struct Played {
    nlohmann::json report;
    std::string err;
};

Played play(const std::string& script, int frames) {
    auto dir = e2e::scratch("ui-click");
    // The game opens on the title screen; play begins with its first button.
    std::ofstream(dir / "input.txt") << "1 click Start Game\n" << script;
    auto run = e2e::runGame({"--headless", "--frames", std::to_string(frames), "--data-dir", (dir / "data").string(),
                             "--input", (dir / "input.txt").string(), "--report", (dir / "report.json").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    return {nlohmann::json::parse(e2e::readFile(dir / "report.json")), run.err};
}

}  // namespace

TEST(UiClick, AShownButtonTakesTheClick) {
    auto p = play("10 press Escape\n40 click Resume\n", 50);  // the pause menu, fully shown
    EXPECT_EQ(p.err.find("Resume"), std::string::npos) << p.err;
}

TEST(UiClick, AClosedMenuHasNothingToClick) {
    auto p = play("10 click Resume\n", 20);
    EXPECT_NE(p.err.find("nothing called 'Resume'"), std::string::npos) << p.err;
}

TEST(UiClick, AButtonOfAMenuFadingOutTakesNoClick) {
    // Once play has begun, Escape opens the pause menu, "Resume" closes it, and a second click
    // comes while it still fades out (0.5 s).
    auto p = play("10 press Escape\n"
                  "50 click Resume\n"
                  "60 click Resume\n",
                  80);
    EXPECT_EQ(p.err.find("frame 50"), std::string::npos) << "open: the click is taken\n" << p.err;
    EXPECT_NE(p.err.find("frame 60: the click on 'Resume' was not taken"), std::string::npos) << p.err;
    EXPECT_EQ(p.report["gameState"], 1);
}
