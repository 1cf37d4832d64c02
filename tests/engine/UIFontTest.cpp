#include "engine/ui/UIFont.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A content folder and two system font places in a scratch folder; each case says which exist.
struct FontLookup : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("deepcave-font-" + std::to_string(getpid()));
    fs::path content = root / "content";
    fs::path own = content / "fonts" / "DejaVuSans.ttf";
    std::vector<fs::path> system = {root / "usr" / "a" / "DejaVuSans.ttf", root / "usr" / "b" / "DejaVuSans.ttf"};

    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    static void file(const fs::path& f) {
        fs::create_directories(f.parent_path());
        std::ofstream(f) << "font";
    }
};

TEST_F(FontLookup, TheContentsOwnFontComesFirstThenTheSystemsInOrder) {
    struct Case {
        const char* what;
        bool own, ownDangling, systemA, systemB;
        int expected;  // -1 the content's, else the index into `system`
    };
    const Case cases[] = {
        {"source tree: its own copy, though the system has one", true, false, true, true, -1},
        {"package: no copy, the system's", false, false, true, false, 0},
        {"the first system place missing", false, false, false, true, 1},
        // A link to a font package that is not installed leads nowhere.
        {"a dangling link in the content", false, true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        if (c.own) file(own);
        if (c.ownDangling) fs::create_directories(own.parent_path()), fs::create_symlink(root / "gone.ttf", own);
        if (c.systemA) file(system[0]);
        if (c.systemB) file(system[1]);
        const FontSearch found = findUiFont(content, system);
        ASSERT_TRUE(found.ok()) << found.error;
        EXPECT_EQ(found.file, c.expected < 0 ? own : system[c.expected]);
    }
}

TEST_F(FontLookup, NoFontAnywhereNamesEveryPlaceLookedIn) {
    const FontSearch found = findUiFont(content, system);
    EXPECT_FALSE(found.ok());
    EXPECT_EQ(found.error, own.string() + ": missing, and so is " + system[0].string() + " and " + system[1].string() +
                               "; every menu label needs it (install fonts-dejavu-core)");
    // Without system places (a test's content folder) only the content's own is named.
    EXPECT_EQ(findUiFont(content, {}).error, own.string() + ": missing; every menu label needs it");
}

TEST(SystemFont, IsWhereFontsDejavuCorePutsIt) {
    ASSERT_FALSE(systemUiFonts().empty());
    EXPECT_EQ(systemUiFonts().front(), fs::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
}

}  // namespace
