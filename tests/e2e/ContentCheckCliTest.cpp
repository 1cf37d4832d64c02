/*
 * Runs the binary's content check on the shipped content and on a deliberately broken folder, then
 * plays from a folder given with --content. Success is one summary line on the normal output;
 * failure puts the problems and their count on the error stream and exits with 1. The tests read
 * both streams and share a helper that splits them into lines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/CliRun.h"

namespace {

// A final newline adds no empty entry, and empty text gives no lines, so the sizes compared below
// are counts of printed lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(ContentCheckCli, ShippedContentIsClean) {
    auto r = e2e::runGame({"--check-content"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind("content ok: ", 0), 0u) << r.out;
    EXPECT_EQ(linesOf(r.out).size(), 1u) << r.out;
}

TEST(ContentCheckCli, EachProblemOnItsOwnLineThenASummaryAndFailure) {
    auto dir = e2e::scratch("broken-content");
    std::filesystem::create_directories(dir / "rooms");
    std::filesystem::create_directories(dir / "Prefabs");
    std::ofstream(dir / "rooms" / "Room 1.tmj") << "{ not json";
    std::ofstream(dir / "Prefabs" / "Bad.json") << R"({"name": "Bad", "components": [{"type": "Nope"}]})";
    // A missing font would be taken from the system's fonts; a broken one is reported.
    std::filesystem::create_directories(dir / "fonts");
    std::ofstream(dir / "fonts" / "DejaVuSans.ttf") << "not a font";
    auto r = e2e::runGame({"--check-content", "--content", dir.string()});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "");
    auto lines = linesOf(r.err);
    // Four problems and the summary. The order is fixed too: the room, the template, the enemy
    // kinds, then the font.
    ASSERT_EQ(lines.size(), 5u) << r.err;
    EXPECT_NE(lines[0].find("Room 1.tmj"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Bad.json: object 'Bad': unknown component 'Nope'"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Prefabs: no enemy templates; the enemy kinds are made from 'Prefabs/Enemy1corpse', "),
              std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find("fonts/DejaVuSans.ttf: not a font"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("4 problems"), std::string::npos) << lines[4];
}

TEST(ContentCheckCli, ContentFolderServesPlay) {
    auto data = e2e::scratch("content-data");
    // The soak fixtures are a smaller world of their own that the check passes.
    auto r = e2e::runGame({"--headless", "--frames", "2", "--data-dir", data.string(), "--content",
                           DEEPCAVE_FIXTURE_DIR "/soak", "--scene", "Room 3"});
    EXPECT_EQ(r.exit, 0) << r.err;
    // "nowhere" is never created, so this must fail over the content folder itself.
    auto missing = e2e::runGame({"--headless", "--frames", "2", "--data-dir", data.string(), "--content",
                                 (data / "nowhere").string()});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_NE(missing.err.find("no content folder"), std::string::npos) << missing.err;
}

}  // namespace
