// The game binary's command line: help, bad arguments, scripted input, headless screenshots and
// the one-line reports of what is missing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/e2e/CliRun.h"

namespace fs = std::filesystem;
using e2e::runGame;

namespace {

TEST(CommandLine, HelpListsEveryOption) {
    auto r = runGame({"--help"});
    EXPECT_EQ(r.exit, 0);
    for (const char* option : {"--help", "--headless", "--frames N", "--seed N", "--data-dir DIR", "--phone",
                               "--screenshot FILE", "--input FILE", "--report FILE", "--scene NAME"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(CommandLine, BadArgumentsPrintUsageAndExitWith2) {
    struct Case { std::vector<std::string> args; std::string named; };
    const Case cases[] = {
        {{"--frames"}, "--frames needs"},
        {{"--frames", "0"}, "'0'"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames=-3"}, "'-3'"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", "99999999999"}, "'99999999999'"},
        {{"--bogus"}, "'--bogus'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"Room 2"}, "'Room 2'"},
        {{"--headless", "--report"}, "--report needs"},
    };
    for (auto& c : cases) {
        auto r = runGame(c.args);
        EXPECT_EQ(r.exit, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CommandLine, MalformedInputScriptNamesTheLineAndNothingRuns) {
    auto dir = e2e::scratch("bad-script");
    std::ofstream(dir / "in.txt") << "# walk, then nonsense\n10 hold Right\n20 jump high\n";
    auto r = runGame({"--headless", "--frames", "5", "--input", (dir / "in.txt").string(), "--report",
                      (dir / "report.json").string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "report.json")) << "not a single frame ran";
    EXPECT_FALSE(fs::exists(dir / "data"));

    std::ofstream(dir / "keys.txt") << "1 press NoSuchKey\n";
    r = runGame({"--headless", "--input", (dir / "keys.txt").string()});
    EXPECT_EQ(r.exit, 2) << "keys are checked against the platform's key names";
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;

    r = runGame({"--headless", "--input", (dir / "missing.txt").string()});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
}

TEST(CommandLine, ScriptedQuitEndsTheRunAtItsFrame) {
    auto dir = e2e::scratch("quit");
    std::ofstream(dir / "in.txt") << "0 hold Right\n5 press Escape\n12 click Start Game\n20 touch 2\n30 quit\n";
    auto r = runGame({"--headless", "--frames", "1000", "--seed", "7", "--input", (dir / "in.txt").string(), "--report",
                      (dir / "report.json").string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    auto report = nlohmann::json::parse(e2e::readFile(dir / "report.json"));
    EXPECT_EQ(report["frame"], 30);
}

TEST(CommandLine, HeadlessRunDrawsTheFirstRoomIntoTheScreenshot) {
    auto dir = e2e::scratch("shot");
    const auto data = dir / "nested" / "data";
    auto r = runGame({"--headless", "--frames", "120", "--screenshot", (dir / "out.png").string(), "--data-dir", data.string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << "a clean headless run says nothing: " << r.err;
    EXPECT_TRUE(fs::is_directory(data)) << "the data folder is made when missing";

    SDL_Surface* loaded = IMG_Load((dir / "out.png").string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 720);
    std::set<Uint32> colours;
    for (int y = 0; y < shot->h; y += 3)
        for (int x = 0; x < shot->w; x += 3) colours.insert(static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x]);
    SDL_FreeSurface(shot);
    EXPECT_GT(colours.size(), 200u) << "a room of tiles and sprites, not a blank picture";
}

TEST(CommandLine, AWindowWithoutADisplayIsOneLineAndExit1) {
    auto dir = e2e::scratch("nodisplay");
    auto r = runGame({"--frames", "2", "--data-dir", (dir / "data").string()}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("no display available"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(CommandLine, UnknownFirstSceneIsAnError) {
    auto dir = e2e::scratch("noscene");
    auto r = runGame({"--headless", "--frames", "2", "--scene", "Room 404", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("'Room 404'"), std::string::npos) << r.err;
}

}  // namespace
