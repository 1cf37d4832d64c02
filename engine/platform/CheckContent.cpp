#include "engine/platform/CheckContent.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/formats/TiledScene.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Sorted, so that the report reads the same on every machine.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& extension, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path());
    };
    if (recursive)
        for (auto& e : fs::recursive_directory_iterator(dir, ec)) take(e);
    else
        for (auto& e : fs::directory_iterator(dir, ec)) take(e);
    std::sort(out.begin(), out.end());
    return out;
}

void checkRoots(World& world, ContentCheck& check, const std::string& file) {
    for (auto* r : world.roots()) check.checkTree(*r, file);
}
}  // namespace

ContentCheckResult checkContent(const fs::path& contentRoot) {
    ContentCheckResult result;
    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) {
        result.problems.push_back(contentRoot.string() + ": no such content folder");
        return result;
    }
    const auto rooms = filesIn(contentRoot / "rooms", ".tmj", false);
    ContentCheck check = ContentCheck::forFolder(contentRoot);
    const std::set<std::string>& templatePaths = check.templates();

    if (rooms.empty()) check.problems.push_back((contentRoot / "rooms").string() + ": no rooms (*.tmj) to play");
    for (auto& file : rooms) {
        ++result.rooms;
        const std::string mapName = "rooms/" + file.filename().string();
        try {
            TiledMap map = loadRoomMap(contentRoot, mapName);
            World scratch;
            scratch.templates().setContentRoot(contentRoot);
            scratch.scenes().setContentRoot(contentRoot);
            scratch.beginConstruction();
            buildTiledScene(scratch, map, mapName, &check.problems);
            checkRoots(scratch, check, mapName);
        } catch (const std::exception& e) {
            check.problems.push_back(e.what());
        }
    }
    for (auto& path : templatePaths) {
        ++result.templates;
        const std::string file = (contentRoot / (path + ".json")).string();
        try {
            // A fresh world each, so no template is taken as read because another used it.
            World scratch;
            scratch.templates().setContentRoot(contentRoot);
            scratch.scenes().setContentRoot(contentRoot);
            const json& description = scratch.templates().load(path);
            scratch.beginConstruction();
            ObjectBuilder b(scratch, file);
            b.build(description, nullptr);
            b.finish();
            checkRoots(scratch, check, file);
        } catch (const std::exception& e) {
            check.problems.push_back(e.what());
        }
    }
    // A broken template used by several rooms is one problem, said once.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (auto& p : check.problems)
        if (seen.insert(p).second) unique.push_back(p);
    result.problems = std::move(unique);
    return result;
}

int runContentCheck(const fs::path& contentRoot) {
    ContentCheckResult r = checkContent(contentRoot);
    for (auto& p : r.problems) std::fprintf(stderr, "%s\n", p.c_str());
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    const std::string counts = count(r.rooms, "room") + " and " + count(r.templates, "template") + " in " + contentRoot.string();
    if (r.problems.empty()) {
        std::printf("content ok: %s\n", counts.c_str());
        return 0;
    }
    std::fprintf(stderr, "content check: %zu problem%s in %s\n", r.problems.size(), r.problems.size() == 1 ? "" : "s",
                 counts.c_str());
    return 1;
}

}  // namespace engine
