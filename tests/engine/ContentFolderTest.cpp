#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/platform/ContentFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An installed prefix (bin/ and share/deepcave/) and a source tree, side by side in a scratch folder.
struct ContentLookup : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("deepcave-content-folder-" + std::to_string(getpid()));
    fs::path bin = root / "prefix" / "bin";
    fs::path installed = root / "prefix" / "share" / "deepcave";
    fs::path source = root / "source" / "content";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(bin);
    }
    void TearDown() override { fs::remove_all(root); }
    static void withRooms(const fs::path& folder) { fs::create_directories(folder / "rooms"); }
};

TEST_F(ContentLookup, InstalledContentBesideTheExecutableComesBeforeTheSourceTree) {
    withRooms(installed);
    withRooms(source);
    auto found = findContentFolder(bin, source);
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.folder, installed);
    // SDL gives the executable's folder with a trailing separator.
    EXPECT_EQ(findContentFolder(bin.string() + "/", source).folder, installed);
}

TEST_F(ContentLookup, DevelopmentBuildReadsTheSourceTree) {
    withRooms(source);
    EXPECT_EQ(findContentFolder(bin, source).folder, source);
    // A share/deepcave without rooms is some other thing, not the game's content.
    fs::create_directories(installed / "Prefabs");
    EXPECT_EQ(findContentFolder(bin, source).folder, source);
}

TEST_F(ContentLookup, NoContentAnywhereNamesEveryPlaceLookedIn) {
    auto found = findContentFolder(bin, source);
    EXPECT_FALSE(found.ok());
    EXPECT_NE(found.error.find(installed.string()), std::string::npos) << found.error;
    EXPECT_NE(found.error.find((root / "prefix" / "share" / "games" / "deepcave").string()), std::string::npos) << found.error;
    EXPECT_NE(found.error.find(source.string()), std::string::npos) << found.error;
    EXPECT_NE(found.error.find("--content"), std::string::npos) << found.error;
    // A packaged game knows no source tree.
    EXPECT_FALSE(findContentFolder(bin, {}).ok());
}

// The Debian package puts the game in /usr/games and its content in /usr/share/games/deepcave.
TEST_F(ContentLookup, TheDebianLayoutIsFoundBesideGames) {
    const fs::path games = root / "prefix" / "games", debian = root / "prefix" / "share" / "games" / "deepcave";
    fs::create_directories(games);
    withRooms(debian);
    withRooms(source);
    EXPECT_EQ(findContentFolder(games, source).folder, debian);
    EXPECT_EQ(findContentFolder(games.string() + "/", {}).folder, debian);
    fs::remove_all(debian);
    const auto missing = findContentFolder(games, {});
    EXPECT_NE(missing.error.find(debian.string()), std::string::npos) << missing.error;
}

TEST_F(ContentLookup, TheBuiltGameFindsThisSourceTree) {
    auto found = findContentFolder();
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.folder, fs::path(DEEPCAVE_CONTENT_DIR));
}

}  // namespace
