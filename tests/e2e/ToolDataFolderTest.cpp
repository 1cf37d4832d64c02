// The soak and the play bot play the real game with a data folder of their own, under the system's
// temporary folder: two runs at once must not share one (the bot used to take one fixed name and
// empty it at start and end, deleting the save of a bot running beside it), and a run leaves
// nothing behind.
#include <gtest/gtest.h>

#include <set>

#include "tests/e2e/CliRun.h"

namespace {

std::set<std::string> entries(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(ToolDataFolder, EachRunHasItsOwnAndLeavesNothingBehind) {
    struct Case {
        const char* tool;
        std::string binary;
        std::vector<std::string> args;
        const char* sharedName;  // the fixed folder a run once took; here it holds another run's save
    };
    const auto soakContent = std::filesystem::path(DEEPCAVE_FIXTURE_DIR) / "soak";
    const auto dir = e2e::scratch("tool-data-folder");
    const Case cases[] = {
        {"playbot", DEEPCAVE_PLAYBOT_BINARY, {"--frames", "60", "--out", (dir / "script.txt").string()}, "deepcave-playbot"},
        {"soak", DEEPCAVE_SOAK_BINARY, {"--frames", "60", "--content", soakContent.string(), "--max-growth-kib", "-1"},
         "deepcave-soak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const auto tmp = dir / c.tool;
        const auto other = tmp / c.sharedName;
        std::filesystem::create_directories(other);
        std::ofstream(other / "savefile.json") << "another run's save";

        auto r = e2e::runBinary(c.binary, c.args, "TMPDIR=" + e2e::quoted(tmp.string()));
        EXPECT_NE(r.exit, 2) << r.out << r.err;
        EXPECT_EQ(e2e::readFile(other / "savefile.json"), "another run's save");
        EXPECT_EQ(entries(tmp), std::set<std::string>{c.sharedName}) << "a run left its folder behind";
    }
}
