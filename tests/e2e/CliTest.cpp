// The game binary's command line: help, bad arguments, scripted input, headless screenshots and
// the one-line reports of what is missing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "engine/core/Fields.h"
#include "engine/platform/DataFolderLock.h"
#include "tests/e2e/CliRun.h"

namespace fs = std::filesystem;
using e2e::runGame;

namespace {

// The strings are looked for together with their value names, such as "--frames N", so the help
// has to show what an option takes. A failure prints the one that was not found.
TEST(CommandLine, HelpListsEveryOption) {
    auto r = runGame({"--help"});
    EXPECT_EQ(r.exit, 0);
    for (const char* option : {"--help", "--headless", "--frames N", "--seed N", "--data-dir DIR", "--phone",
                               "--screenshot FILE", "--input FILE", "--report FILE", "--scene NAME"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(CommandLine, BadArgumentsPrintUsageAndExitWith2) {
    // `named` is the piece of the error output that shows which argument was refused: the
    // offending value in quotes, or the option and what is wrong with it.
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
        {{"--scene", "../rooms/Room 1"}, "'../rooms/Room 1' is not a scene name"},
        {{"--scene=rooms/Room 1"}, "not a scene name"},
        {{"--scene", "/etc/passwd"}, "not a scene name"},
    };
    for (auto& c : cases) {
        auto r = runGame(c.args);
        EXPECT_EQ(r.exit, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
        // Usage after a bad argument belongs on the error stream, so a caller that pipes the
        // normal output gets nothing from a refused command.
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
    // The data folder is named on the command line but must not have been made, so the script has
    // to be refused before the folder is touched.
    EXPECT_FALSE(fs::exists(dir / "data"));

    // Here the command is known and the key is not, which must also be found when the script is
    // read.
    std::ofstream(dir / "keys.txt") << "1 press NoSuchKey\n";
    r = runGame({"--headless", "--input", (dir / "keys.txt").string()});
    EXPECT_EQ(r.exit, 2) << "keys are checked against the platform's key names";
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;

    r = runGame({"--headless", "--input", (dir / "missing.txt").string()});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
}

TEST(CommandLine, WhatIsNoInputScriptIsRefusedQuotingAShortPrintableExcerpt) {
    auto dir = e2e::scratch("not-a-script");
    // Eight characters of command and 300 of name make 308, over the 256 a line may have.
    std::ofstream(dir / "long.txt") << "1 click " << std::string(300, 'x') << "\n";
    // The length is given because a plain char pointer would stop at the embedded NUL. It counts
    // the 17 characters written here and the literal's own terminator, 18 in all.
    std::ofstream(dir / "nul.txt") << std::string("1 jump\0 and more\n", 18);
    // With 208 characters this line is under the limit of 256, so it is the name that gets
    // reported and not the length.
    std::ofstream(dir / "click.txt") << "1 click " << std::string(200, 'y') << "\n";
    {
        // The inner block closes the stream, so the whole script is on disk before the game reads
        // it. Each line has 46 bytes, and 40000 of them make 1840000, above the limit of 1048576.
        std::ofstream big(dir / "big.txt");
        for (int i = 0; i < 40000; ++i) big << "# a comment line that makes the script larger\n";
    }
    struct Case { fs::path script; std::string named; };
    // /dev/urandom has no end and no useful file size, so the limit has to work on the bytes
    // actually read; a reader that waits for the end would hang here.
    const Case cases[] = {
        {dir, "a folder, not an input script"},
        {"/dev/urandom", "larger than 1048576 bytes"},
        {dir / "big.txt", "larger than 1048576 bytes"},
        {dir / "long.txt", "line 1: longer than 256 characters: '1 click xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
        {dir / "nul.txt", "unknown command 'jump\\x00'"},
    };
    for (auto& c : cases) {
        auto r = runGame({"--headless", "--frames", "5", "--input", c.script.string(), "--data-dir", (dir / "data").string()});
        EXPECT_EQ(r.exit, 2) << c.script;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // The bound covers the whole error output. Quoting the 300-character name in full would
        // break it, so this shows that the excerpt is really cut.
        EXPECT_LT(r.err.size(), 200u) << r.err;
        EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran";
    }
    // A click name that fits on a line but names nothing is quoted cut short too.
    auto r = runGame({"--headless", "--frames", "3", "--input", (dir / "click.txt").string(), "--data-dir", (dir / "data").string()});
    EXPECT_NE(r.err.find("nothing called 'yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...'"), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 200u) << r.err;
}

// A report or screenshot that cannot be written whole is an error, and leaves no file behind.
TEST(CommandLine, AFailedReportOrScreenshotIsExit1AndLeavesNoPartialFile) {
    auto dir = e2e::scratch("outputs");
    // A folder already standing at the report's path is one of the failures below: it cannot be
    // written as a file.
    fs::create_directories(dir / "a folder");
    // A file size limit of two 512-byte blocks stands in for a full disk.
    const std::string fullDisk = "sh -c 'ulimit -f 2; trap \"\" XFSZ; exec \"$0\" \"$@\"'";
    // `env` goes in front of the quoted command, so with `fullDisk` the binary becomes $0 of the
    // small shell script and its arguments become $@. The ignored XFSZ signal is inherited through
    // exec; a write past the size limit then fails with an error the game can report instead of
    // killing it.
    struct Case { const char* option; fs::path file; std::string env; };
    // Each target fails at a different point: /dev/full opens but refuses the bytes, the folder
    // "missing" does not exist, "a folder" is a directory, and the last two run out of room at
    // 1024 bytes.
    const Case cases[] = {
        {"--screenshot", "/dev/full", ""},
        {"--report", "/dev/full", ""},
        {"--screenshot", dir / "missing" / "shot.png", ""},
        {"--report", dir / "a folder", ""},
        {"--screenshot", dir / "shot.png", fullDisk},
        {"--report", dir / "report.json", fullDisk},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.file.string() + (c.env.empty() ? "" : " on a full disk"));
        auto r = runGame({"--headless", "--frames", "3", c.option, c.file.string(), "--data-dir", (dir / "data").string()}, c.env);
        EXPECT_EQ(r.exit, 1);
        EXPECT_NE(r.err.find("cannot"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.file.filename().string()), std::string::npos) << r.err;
        // Only the two size-limited cases get here, as theirs are the plain files directly in the
        // scratch folder. Neither the target nor a ".tmp" beside it may remain.
        if (c.file.parent_path() == dir && !fs::is_directory(c.file)) {
            EXPECT_FALSE(fs::exists(c.file));
            EXPECT_FALSE(fs::exists(c.file.string() + ".tmp"));
        }
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device is written to, never replaced";
}

// `--report /dev/stdout > out.json`: the game's own output, a link elsewhere, a pipe; each written
// through, never replaced (the test runs as root on CI machines, where replacing would succeed).
TEST(CommandLine, AReportOrScreenshotToAStreamOrPipeIsWrittenThrough) {
    auto dir = e2e::scratch("streams");
    const auto data = (dir / "data").string();
    // Runs three frames with one output option, so a report that arrives whole has "frame" equal
    // to 3.
    auto headless = [&](const char* option, const std::string& file, const std::string& env = "") {
        return runGame({"--headless", "--frames", "3", option, file, "--data-dir", data}, env);
    };
    // runBinary sends the game's output to a file, so /dev/stdout leads to that file here. Parsing
    // all of it as JSON also proves that nothing else was printed around the report.
    auto r = headless("--report", "/dev/stdout");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 3);
    r = headless("--report", "/dev/stderr");
    ASSERT_EQ(r.exit, 0) << r.err;
    // This one is searched and not parsed, so other messages on the error stream would not fail
    // it.
    EXPECT_NE(r.err.find("\"frame\": 3"), std::string::npos) << r.err;
    r = headless("--screenshot", "/dev/stdout");
    ASSERT_EQ(r.exit, 0) << r.err;
    // The first four bytes of the PNG signature. The hex escape ends before the P, which is no hex
    // digit, so the literal is four bytes long.
    EXPECT_EQ(r.out.substr(0, 4), "\x89PNG");
    EXPECT_TRUE(fs::is_symlink("/dev/stdout") && fs::is_symlink("/dev/stderr"));
    // Changing to another user id needs root and the setpriv tool; elsewhere this part is skipped.
    if (::geteuid() == 0 && fs::exists("/usr/bin/setpriv")) {
        // And as a user who may not write in /dev at all.
        const auto open = dir / "open";
        fs::create_directories(open);
        // The permissions are set after creation because the umask limits what create_directories
        // gives. The other user must be able to make its data folder in here.
        fs::permissions(open, fs::perms::all);
        r = runGame({"--headless", "--frames", "3", "--report", "/dev/stdout", "--data-dir", (open / "data").string()},
                    "setpriv --reuid=65534 --regid=65534 --clear-groups");
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 3);
    }

    const auto pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const auto got = dir / "got.json";
    // Opening a pipe for writing waits until someone reads it, so `cat` is started in the
    // background first. `exec` then puts the game in the shell's place, and the exit code tested
    // below is the game's own.
    r = headless("--report", pipe.string(), "sh -c 'cat " + e2e::quoted(pipe.string()) + " > " + e2e::quoted(got.string()) +
                                               " & exec \"$0\" \"$@\"'");
    ASSERT_EQ(r.exit, 0) << r.err;
    // `cat` may still be copying when the game has ended. Wait for a closing brace, at most 200
    // times 10 ms, which is 2 seconds, before parsing.
    for (int i = 0; i < 200 && e2e::readFile(got).find('}') == std::string::npos; ++i) ::usleep(10000);
    EXPECT_EQ(nlohmann::json::parse(e2e::readFile(got))["frame"], 3);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// A second game on one data folder says so once and plays on without saving; the first is untouched.
TEST(CommandLine, ASecondGameOnTheDataFolderSaysItPlaysWithoutSaving) {
    auto dir = e2e::scratch("second");
    const auto data = dir / "data";
    fs::create_directories(data);
    auto run = [&] { return runGame({"--headless", "--frames", "3", "--data-dir", data.string()}); };
    {
        // The test process plays the first game by holding the lock itself. It is destroyed at the
        // end of the block, and the run after that expects the folder to be free.
        engine::DataFolderLock first(data);
        ASSERT_TRUE(first.held()) << first.problem();
        auto r = run();
        EXPECT_EQ(r.exit, 0) << r.err;
        // Comparing the whole error output, not searching it, is what proves the message comes
        // once and alone.
        EXPECT_EQ(r.err, "deepcave: another Deepcave is using the data folder " + data.string() +
                             "; this game plays without saving\n");
    }
    auto r = run();
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err.find("another Deepcave"), std::string::npos) << r.err;
}

TEST(CommandLine, ScriptedQuitEndsTheRunAtItsFrame) {
    auto dir = e2e::scratch("quit");
    // The script mixes held keys, a press, a click and a touch before the quit, so the run also
    // shows that these are accepted together.
    std::ofstream(dir / "in.txt") << "0 hold Right\n5 press Escape\n12 click Start Game\n20 touch 2\n30 quit\n";
    auto r = runGame({"--headless", "--frames", "1000", "--seed", "7", "--input", (dir / "in.txt").string(), "--report",
                      (dir / "report.json").string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    auto report = nlohmann::json::parse(e2e::readFile(dir / "report.json"));
    // The quit at frame 30 wins over the 1000 frames asked for, and the report is still written.
    EXPECT_EQ(report["frame"], 30);
}

TEST(CommandLine, HeadlessRunDrawsTheFirstRoomIntoTheScreenshot) {
    auto dir = e2e::scratch("shot");
    // Neither "nested" nor "data" exists yet, so the game has to make both levels.
    const auto data = dir / "nested" / "data";
    auto r = runGame({"--headless", "--frames", "120", "--screenshot", (dir / "out.png").string(), "--data-dir", data.string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << "a clean headless run says nothing: " << r.err;
    EXPECT_TRUE(fs::is_directory(data)) << "the data folder is made when missing";

    SDL_Surface* loaded = IMG_Load((dir / "out.png").string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to a known 32-bit format lets the loop below read pixels as Uint32, whatever
    // layout the PNG was loaded with.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 720);
    std::set<Uint32> colours;
    // Every third pixel in both directions is enough: 427 columns by 240 rows, or 102480 samples.
    // `pitch` is the row length in bytes, so it is divided by 4 to step in Uint32 units.
    for (int y = 0; y < shot->h; y += 3)
        for (int x = 0; x < shot->w; x += 3) colours.insert(static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x]);
    SDL_FreeSurface(shot);
    EXPECT_GT(colours.size(), 200u) << "a room of tiles and sprites, not a blank picture";
}

TEST(CommandLine, AWindowWithoutADisplayIsOneLineAndExit1) {
    auto dir = e2e::scratch("nodisplay");
    // Leaving out --headless asks for a real window, and both display variables are removed so
    // that a desktop running the tests does not provide one.
    auto r = runGame({"--frames", "2", "--data-dir", (dir / "data").string()}, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("no display available"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// "Room 404" is well formed as a scene name, so it passes the argument check and fails later with
// 1, unlike the malformed names above that end with 2.
TEST(CommandLine, UnknownFirstSceneIsAnError) {
    auto dir = e2e::scratch("noscene");
    auto r = runGame({"--headless", "--frames", "2", "--scene", "Room 404", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("'Room 404'"), std::string::npos) << r.err;
}

}  // namespace
