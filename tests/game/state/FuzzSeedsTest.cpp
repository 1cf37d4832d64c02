// The committed fuzz seeds are what their writers write today. They are real saves and the shipped
// rooms and templates; when the rooms, their tuning or the save format change, the seeds no longer
// start the fuzzers where play is, and nothing else would say so. `make fuzz-seeds` rewrites them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/EngineComponents.h"
#include "fuzz/GameSeeds.h"
#include "fuzz/SaveSeeds.h"
#include "game/GameComponents.h"

namespace {

using Files = std::map<std::string, std::string>;

const std::filesystem::path contentDir = DEEPCAVE_CONTENT_DIR;
const std::filesystem::path fuzzDir = contentDir.parent_path() / "fuzz";

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Files filesIn(const std::filesystem::path& dir) {
    Files files;
    for (auto& e : std::filesystem::directory_iterator(dir)) files[e.path().filename().string()] = bytesOf(e.path());
    return files;
}

// As the Makefile's fuzz-seeds writes them: a room is its map after a 0 byte, a template its file
// after a 1, each named by its file with spaces as dashes.
Files contentSeeds() {
    Files files;
    auto add = [&](const char* folder, const char* extension, const std::string& prefix, char tag) {
        for (auto& e : std::filesystem::directory_iterator(contentDir / folder)) {
            if (e.path().extension() != extension) continue;
            std::string name = e.path().stem().string();
            std::replace(name.begin(), name.end(), ' ', '-');
            files[prefix + name] = std::string(1, tag) + bytesOf(e.path());
        }
    };
    add("rooms", ".tmj", "room-", '\0');
    add("Prefabs", ".json", "template-", '\1');
    return files;
}

Files asFiles(const std::vector<std::pair<std::string, std::string>>& seeds) { return {seeds.begin(), seeds.end()}; }

}  // namespace

TEST(FuzzSeeds, TheCommittedSeedsAreWhatTheWritersWriteNow) {
    engine::registerEngineComponents();
    game::registerGameComponents();
    const struct {
        const char* folder;
        Files written;
    } cases[] = {
        {"corpus", asFiles(fuzzing::saveSeeds())},
        {"game-corpus", asFiles(fuzzing::gameSeeds(contentDir))},
        {"content-corpus", contentSeeds()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("fuzz/") + c.folder + " is stale: run `make fuzz-seeds` and commit it");
        const Files committed = filesIn(fuzzDir / c.folder);
        ASSERT_FALSE(c.written.empty());
        for (const auto& [name, bytes] : c.written) {
            auto it = committed.find(name);
            if (it == committed.end()) ADD_FAILURE() << name << " is not committed";
            else EXPECT_TRUE(it->second == bytes) << name << " differs from what is written now";
        }
        for (const auto& [name, bytes] : committed)
            EXPECT_TRUE(c.written.contains(name)) << name << " is committed but no longer written";
    }
}
