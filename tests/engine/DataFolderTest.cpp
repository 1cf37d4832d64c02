// The data folder's lock and the outputs written on request: what is planted at their names is
// never followed or waited on, and a device or pipe is written, never replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolderLock.h"
#include "fuzz/SaveFileSupport.h"

namespace fs = std::filesystem;
using engine::DataFolderLock;
using testing_support::TempDir;

namespace {

// Reads to end of file. On a pipe the open waits for a writer and the read ends once the writer
// has closed; a file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataFolder, OneGameHoldsTheFolderUntilItEnds) {
    TempDir dir("lock");
    {
        DataFolderLock first(dir.path);
        ASSERT_TRUE(first.held()) << first.problem();
        DataFolderLock second(dir.path);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.problem(), "another Deepcave is using the data folder " + dir.path.string());
        // Moving hands the lock over without a gap: the next attempt on the folder still fails,
        // and the lock now lives as long as moved does.
        DataFolderLock moved = std::move(first);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(DataFolderLock(dir.path).held());
    }
    EXPECT_TRUE(DataFolderLock(dir.path).held()) << "released with its holder";
}

TEST(DataFolder, WhatIsPlantedAtTheLockIsNeitherFollowedNorWaitedOn) {
    TempDir dir("lock-planted");
    TempDir elsewhere("lock-planted-target");
    const auto lockFile = dir.path / DataFolderLock::fileName;
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    // A plain open for writing would wait on a pipe nobody reads, and a creating open would go
    // through the link and make the victim file outside the folder.
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0644), 0); }},
        {"a link out of the folder", [&] { fs::create_symlink(elsewhere.path / "victim", lockFile); }},
        {"a folder", [&] { fs::create_directory(lockFile); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case planted, and finds nothing in the first round. For the link it
        // removes the link itself, not where it leads.
        fs::remove_all(lockFile);
        c.plant();
        DataFolderLock lock(dir.path);
        EXPECT_FALSE(lock.held());
        EXPECT_NE(lock.problem().find("cannot lock the data folder " + dir.path.string()), std::string::npos) << lock.problem();
        EXPECT_FALSE(fs::exists(elsewhere.path / "victim"));
    }
}

// A link to a file replaces the file it leads to, a link to nothing makes it there, a device or a
// pipe is written; each link stays a link.
TEST(DataFolder, OutputsThroughLinksDevicesAndPipes) {
    TempDir dir("outputs");
    const auto real = dir.path / "real.json";
    std::ofstream(real) << "old";
    fs::create_symlink(real, dir.path / "to-file");
    // The target is relative, so it counts from the link's own folder: the file is made as
    // later.json in dir, not in the working directory.
    fs::create_symlink("later.json", dir.path / "to-nothing");
    fs::create_symlink("/dev/null", dir.path / "to-null");
    engine::writeOutputFile(dir.path / "to-file", "new");
    engine::writeOutputFile(dir.path / "to-nothing", "made");
    engine::writeOutputFile(dir.path / "to-null", "gone");
    EXPECT_EQ(slurp(real), "new");
    EXPECT_EQ(slurp(dir.path / "later.json"), "made");
    for (const char* link : {"to-file", "to-nothing", "to-null"}) EXPECT_TRUE(fs::is_symlink(dir.path / link)) << link;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const auto pipe = dir.path / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::string got;
    // Opening a pipe waits until both ends are open, so reading and writing on one thread would
    // hang. The join must come before got is looked at, since the thread writes it.
    std::thread reader([&] { got = slurp(pipe); });
    engine::writeOutputFile(pipe, "through the pipe");
    reader.join();
    EXPECT_EQ(got, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(pipe));

    // Each link leads to the other, so following them never reaches a file. The write has to give
    // up with an error instead of going round.
    fs::create_symlink(dir.path / "loop-b", dir.path / "loop-a");
    fs::create_symlink(dir.path / "loop-a", dir.path / "loop-b");
    EXPECT_THROW(engine::writeOutputFile(dir.path / "loop-a", "x"), std::system_error);
}

}  // namespace
