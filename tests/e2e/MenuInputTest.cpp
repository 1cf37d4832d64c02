// The real game driven by the keyboard alone and by a controller alone (the platform's virtual
// controller, plugged in by the input script): every menu item reached, every option changed, play
// started, paused and resumed, the main menu reached from play and left, a saved game loaded, and a saved game never lost to Return.
// The controller's B goes back in menus as Escape does, and its left stick steps through them.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "game/state/SaveFileFormat.h"
#include "tests/e2e/CliRun.h"
#include "tests/e2e/SavedGame.h"

namespace {

using nlohmann::json;

enum class Via { Keys, Controller };

// One player action, as each kind of input gives it.
std::string command(Via via, const std::string& action) {
    static const std::map<std::string, std::pair<std::string, std::string>> actions{
        {"up", {"press Up", "pad press Up"}},
        {"down", {"press S", "pad press Down"}},
        {"next", {"press Tab", "pad press Down"}},
        {"left", {"press Left", "pad press Left"}},
        {"right", {"press Right", "pad press Right"}},
        {"submit", {"press Return", "pad press A"}},
        {"back", {"press Escape", "pad press Start"}},
        {"cancel", {"press Escape", "pad press B"}},
        {"walk", {"hold D", "pad stick 1 0"}},
        {"stop", {"release D", "pad stick 0 0"}},
        {"attack", {"press J", "pad press X"}},
        {"roll", {"press K", "pad press A"}},
    };
    auto& both = actions.at(action);
    return via == Via::Keys ? both.first : both.second;
}

std::string script(Via via, const std::vector<std::pair<int, std::string>>& steps) {
    std::string s = via == Via::Controller ? "1 pad connect\n" : "";
    for (auto& [frame, action] : steps) s += std::to_string(frame) + " " + command(via, action) + "\n";
    return s;
}

struct Played {
    json report;
    std::string out;
};

Played play(const std::filesystem::path& dir, const std::string& input, int frames) {
    std::ofstream(dir / "input.txt") << input;
    auto run = e2e::runGame({"--headless", "--frames", std::to_string(frames), "--data-dir", (dir / "data").string(),
                             "--input", (dir / "input.txt").string(), "--report", (dir / "report.json").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "") << "nothing goes wrong on the way";
    return {json::parse(e2e::readFile(dir / "report.json")), run.out};
}

const char* name(Via via) { return via == Via::Keys ? "keys" : "controller"; }

float playerField(const json& report, const char* field) {
    for (auto& o : report["objects"])
        if (o["name"] == "Player") return o["components"]["Player"][field].get<float>();
    ADD_FAILURE() << "no player in the report";
    return 0;
}

// A scratch folder whose data folder holds a saved game.
std::filesystem::path scratchWithSave(const std::string& name) {
    auto dir = e2e::scratch(name);
    std::filesystem::create_directories(dir / "data");
    game::writeSaveFile(dir / "data", e2e::savedAtRoomOne());
    return dir;
}

}  // namespace

TEST(MenuInput, EveryOptionPlayAndPauseByKeysAloneAndByControllerAlone) {
    for (Via via : {Via::Keys, Via::Controller}) {
        SCOPED_TRACE(name(via));
        auto dir = e2e::scratch(std::string("menus-") + name(via));
        constexpr int frames = 580, attackAt = 310, rollAt = 330;
        auto played = play(dir,
                           script(via, {{10, "down"},    // "Load Game": no save, it cannot be used
                                        {20, "down"},    // "Options"
                                        {30, "submit"},  // the options menu, on the music slider
                                        {50, "left"},    // music down, twice
                                        {55, "left"},
                                        {60, "down"},    // master volume
                                        {70, "left"},
                                        {80, "left"},
                                        {90, "next"},    // full screen
                                        {100, "submit"},
                                        {110, "down"},   // quality
                                        {120, "submit"}, // opens the list
                                        {130, "up"},     // "Beautiful"
                                        {140, "submit"}, // closes it
                                        {150, "down"},   // "Back"
                                        {160, "submit"}, // the title, on "Options" again
                                        {190, "up"},
                                        {200, "up"},     // "Start Game"
                                        {210, "submit"},
                                        {240, "walk"},
                                        {300, "stop"},
                                        {attackAt, "attack"},
                                        {rollAt, "roll"},
                                        {360, "back"},   // paused, on "Resume"
                                        {380, "down"},
                                        {390, "down"},   // "Options"
                                        {400, "submit"},
                                        {420, "down"},   // master volume
                                        {425, "right"},  // up again
                                        {430, "back"},   // the pause menu, on "Options"
                                        {450, "up"},
                                        {460, "up"},     // "Resume"
                                        {470, "submit"},
                                        {490, "back"},   // paused again
                                        {500, "down"},   // "Main Menu"
                                        {510, "submit"}, // the main menu, on "Return"
                                        {530, "down"},   // "New Game"
                                        {535, "up"},     // back to "Return"
                                        {540, "submit"}}),
                           frames);
        const json& r = played.report;
        EXPECT_EQ(r["gameState"], 1) << "back in play";
        EXPECT_LT(r["ui"]["controls"]["Music Slider"]["value"].get<float>(), 0.85f) << "two steps down from at most full";
        EXPECT_NEAR(r["ui"]["controls"]["Master Slider"]["value"].get<float>(), 0.9f, 1e-4);
        EXPECT_NEAR(r["display"]["masterVolume"].get<float>(), 0.9f, 1e-4);
        EXPECT_EQ(r["display"]["fullScreen"], true);
        EXPECT_EQ(r["display"]["qualityLevel"], 4);
        EXPECT_NE(played.out.find("Quality settings set to 'Beautiful'"), std::string::npos) << played.out;
        EXPECT_EQ(r["ui"]["selected"], "Return") << "the last choice made";
        EXPECT_GT(r["player"]["x"].get<float>(), 14.0f) << "walked right from x = 12";
        // Counted down since each started: 0.3 s after the attack, 0.5 s after the roll. The A that
        // resumes play is the menu's and rolls nobody.
        EXPECT_NEAR(playerField(r, "cooldown"), 0.3f - (frames - attackAt) / 60.0f, 0.05f);
        EXPECT_NEAR(playerField(r, "rollCD"), 0.5f - (frames - rollAt) / 60.0f, 0.05f);
    }
}

TEST(MenuInput, ASavedGameLoadsByKeysAloneAndByControllerAlone) {
    for (Via via : {Via::Keys, Via::Controller}) {
        SCOPED_TRACE(name(via));
        auto dir = scratchWithSave(std::string("load-") + name(via));
        auto r = play(dir, script(via, {{10, "down"}, {20, "submit"}}), 240).report;
        EXPECT_EQ(r["gameState"], 1);
        EXPECT_EQ(r["checkpointScene"], "Room 1");
        EXPECT_NEAR(r["player"]["x"].get<float>(), 9.0f, 0.01f);
        EXPECT_NEAR(r["player"]["y"].get<float>(), -8.0f, 0.01f);
    }
}

TEST(MenuInput, ReturnOnTheTitleWithASaveAsksAndKeepsTheSave) {
    for (Via via : {Via::Keys, Via::Controller}) {
        SCOPED_TRACE(name(via));
        auto dir = scratchWithSave(std::string("keep-") + name(via));
        const std::string saved = e2e::readFile(game::saveFilePath(dir / "data"));
        auto asked = play(dir, script(via, {{10, "submit"}}), 30).report;
        EXPECT_EQ(asked["ui"]["selected"], "Cancel New Game");
        EXPECT_EQ(e2e::readFile(game::saveFilePath(dir / "data")), saved) << "asked, not yet replaced";

        auto r = play(dir, script(via, {{10, "submit"}, {20, "submit"}}), 60).report;
        EXPECT_EQ(r["gameState"], 3) << "still on the title";
        EXPECT_EQ(r["ui"]["selected"], "Start Game");
        EXPECT_EQ(e2e::readFile(game::saveFilePath(dir / "data")), saved);
    }
}

TEST(MenuInput, QuitFromTheTitleAndFromThePauseMenuByKeysAloneAndByControllerAlone) {
    for (Via via : {Via::Keys, Via::Controller}) {
        SCOPED_TRACE(name(via));
        auto dir = e2e::scratch(std::string("quit-") + name(via));
        auto title = play(dir, script(via, {{10, "down"}, {15, "down"}, {20, "down"}, {30, "submit"}}), 120).report;
        EXPECT_EQ(title["frame"], 30) << "the game ended on the press";
        auto paused = play(dir,
                           script(via, {{10, "submit"}, {40, "back"}, {50, "down"}, {55, "down"}, {60, "down"},
                                        {70, "submit"}}),
                           120)
                          .report;
        EXPECT_EQ(paused["frame"], 70);
    }
}

// B on a controller does in menus what Escape does: one press closes the open list keeping its
// choice and goes no further, the next leaves the options for the title; it answers no to the
// new-game question, and resumes from pause. Each run stops at a point to look at.
TEST(MenuInput, BackInMenusByEscapeAndByControllerB) {
    for (Via via : {Via::Keys, Via::Controller}) {
        SCOPED_TRACE(name(via));
        auto dir = e2e::scratch(std::string("cancel-") + name(via));
        const std::string input = script(via, {{10, "down"},    // "Load Game", unused
                                               {20, "down"},    // "Options"
                                               {30, "submit"},  // music
                                               {40, "down"},    // master volume
                                               {50, "next"},    // full screen
                                               {60, "down"},    // quality
                                               {70, "submit"},  // the list opens
                                               {80, "up"},      // its cursor on another choice
                                               {90, "cancel"},  // closed, the old choice kept
                                               {110, "cancel"}, // the title
                                               {150, "up"},
                                               {160, "up"},     // "Start Game"
                                               {170, "submit"},
                                               {200, "back"},   // paused
                                               {230, "cancel"}});
        auto list = play(dir, input, 100).report;
        EXPECT_EQ(list["gameState"], 5) << "still in the options";
        EXPECT_EQ(list["ui"]["selected"], "Quality Dropdown");
        EXPECT_EQ(list["display"]["qualityLevel"], 5);
        auto title = play(dir, input, 140).report;
        EXPECT_EQ(title["gameState"], 3);
        EXPECT_EQ(title["ui"]["selected"], "Options");
        EXPECT_EQ(title["display"]["qualityLevel"], 5);
        EXPECT_EQ(play(dir, input, 225).report["gameState"], 4);
        EXPECT_EQ(play(dir, input, 260).report["gameState"], 1) << "resumed";

        auto asked = scratchWithSave(std::string("cancel-question-") + name(via));
        const std::string saved = e2e::readFile(game::saveFilePath(asked / "data"));
        auto r = play(asked, script(via, {{10, "submit"}, {20, "cancel"}}), 40).report;
        EXPECT_EQ(r["gameState"], 3);
        EXPECT_EQ(r["ui"]["selected"], "Start Game") << "the question answered no";
        EXPECT_EQ(e2e::readFile(game::saveFilePath(asked / "data")), saved);
    }
}

// In play B is no menu key: it neither pauses nor rolls (the roll is A).
TEST(MenuInput, ControllerBInPlayDoesNothing) {
    auto dir = e2e::scratch("b-in-play");
    auto r = play(dir, "1 pad connect\n10 pad press A\n60 pad press B\n", 80).report;
    EXPECT_EQ(r["gameState"], 1);
    EXPECT_LT(playerField(r, "rollCD"), 0) << "no roll begun";
}

// The left stick steps through menus as the d-pad does: once on a push past half way, again after
// 0.4 s held and then every 0.12 s, never a step a frame. In play it walks, and a push that began
// in play moves no menu opened over it until it is let go.
TEST(MenuInput, TheLeftStickStepsThroughMenusAndWalksInPlay) {
    auto dir = e2e::scratch("stick");
    const std::string input =
        "1 pad connect\n"
        "10 pad stick 0 -1\n12 pad stick 0 0\n20 pad stick 0 -1\n22 pad stick 0 0\n"  // "Options"
        "30 pad press A\n"
        "50 pad stick 0 -1\n52 pad stick 0 0\n"  // master volume
        "60 pad stick -1 0\n90 pad stick 0 0\n"  // held half a second: two steps down
        "100 pad press B\n"
        "110 pad stick 0 1\n112 pad stick 0 0\n116 pad stick 0 1\n118 pad stick 0 0\n"  // "Start Game"
        "130 pad press A\n"
        "150 pad stick 1 0\n"  // walks, and holds on
        "190 pad press Start\n"
        "230 pad press B\n";
    auto options = play(dir, input, 105).report;
    EXPECT_EQ(options["gameState"], 3);
    EXPECT_EQ(options["ui"]["selected"], "Options");
    EXPECT_NEAR(options["display"]["masterVolume"].get<float>(), 0.8f, 1e-4);
    auto paused = play(dir, input, 225).report;
    EXPECT_EQ(paused["gameState"], 4);
    EXPECT_EQ(paused["ui"]["selected"], "Resume") << "the stick held from play moves no cursor";
    EXPECT_GT(paused["player"]["x"].get<float>(), 14.0f) << "walked right from x = 12";
    auto resumed = play(dir, input, 245).report;
    EXPECT_EQ(resumed["gameState"], 1);
    EXPECT_GT(resumed["player"]["x"].get<float>(), paused["player"]["x"].get<float>() + 0.5f) << "walking on";
}
