#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/AtomicFile.h"
#include "fuzz/SaveFileSupport.h"

namespace {

using namespace game;

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A save killed at any moment leaves the file holding one whole save: the one before, or one of
// those being written. Never a mix, never a cut one.
TEST(SaveFileCrash, KilledWhileSavingLeavesOneWholeSave) {
    testing_support::TempDir dir("savefile-kill");
    SaveFile small = testing_support::sampleSave(), big = small, first = small;
    first.rooms.clear();
    for (int i = 0; i < 100; ++i) big.playerData.checkpoint->esa_list.push_back(big.playerData.checkpoint->esa_list[0]);
    small.rooms.pop_back();
    const std::string original = encodeSaveFile(first), a = encodeSaveFile(small), b = encodeSaveFile(big);
    writeSaveFile(dir.path, first);

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    std::map<std::string, int> seen;
    for (int round = 0; round < 200; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                // Encoded beforehand so that the kills land in the file work, where the danger is.
                for (;;) {
                    engine::writeFileAtomically(saveFilePath(dir.path), a);
                    engine::writeFileAtomically(saveFilePath(dir.path), b);
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself in round " << round;

        const auto now = slurp(saveFilePath(dir.path));
        const char* which = now == original ? "original" : now == a ? "small" : now == b ? "big" : nullptr;
        ASSERT_NE(which, nullptr) << "round " << round << ": the file holds " << now.size() << " bytes of no whole save";
        ++seen[which];
    }
    EXPECT_NO_THROW(readSaveFile(dir.path, testing_support::knownContent()));
    // Finished saves were caught too, so the kills landed while saving was under way.
    EXPECT_GT(seen["small"] + seen["big"], 0) << "no kill came after a save finished";
}

}  // namespace
