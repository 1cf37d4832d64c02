#include "engine/platform/CheckContent.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/ads/Advertising.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/formats/TiledScene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIFont.h"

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

// Decoded as play decodes it, so that an image which would draw nothing is found now. The size
// in the header is checked first: decoding is what a forged header makes expensive.
void checkImage(const fs::path& file, std::vector<std::string>& problems) {
    if (auto problem = imageHeaderProblem(file); !problem.empty()) return problems.push_back(problem);
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return problems.push_back(file.string() + ": cannot decode the image: " + IMG_GetError());
    SDL_FreeSurface(s);
}

// Opened and set once, as the first menu label will be.
void checkFont(const FontSearch& search, std::vector<std::string>& problems) {
    if (!search.ok()) return problems.push_back(search.error);
    const fs::path& file = search.file;
    if (!TTF_WasInit() && TTF_Init() != 0) return problems.push_back(std::string("cannot start the font library: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), 16);
    if (!font) return problems.push_back(file.string() + ": not a font: " + TTF_GetError());
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Load Game", SDL_Color{255, 255, 255, 255});
    if (!s) problems.push_back(file.string() + ": cannot set text: " + TTF_GetError());
    SDL_FreeSurface(s);
    TTF_CloseFont(font);
}

// Every image and sound under the folder (linked folders followed, as play follows them, each real
// folder once), every tile set's image wherever it lies, the font and the settings.
void checkAssets(const fs::path& root, const std::set<fs::path>& tileSetImages, const std::vector<fs::path>& systemFonts,
                 std::vector<std::string>& problems) {
    std::set<fs::path> images = tileSetImages, sounds;
    std::error_code ec;
    // Each real folder is entered once, however many links lead to it: a link back up the tree
    // (to "." or a parent) would otherwise be walked without end.
    std::set<std::pair<dev_t, ino_t>> entered;
    auto firstVisit = [&entered](const fs::path& dir) {
        struct stat st {};
        return ::stat(dir.c_str(), &st) == 0 && entered.insert({st.st_dev, st.st_ino}).second;
    };
    firstVisit(root);
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) {
            if (!firstVisit(it->path())) it.disable_recursion_pending();
        } else if (it->is_regular_file(ec)) {
            const auto extension = it->path().extension();
            if (extension == ".png") images.insert(it->path().lexically_normal());
            if (extension == ".wav" || extension == ".ogg") sounds.insert(it->path().lexically_normal());
        }
    }
    for (const auto& file : images) checkImage(file, problems);
    // Sounds as play checks them before it decodes one.
    for (const auto& file : sounds)
        if (auto problem = soundFileProblem(file); !problem.empty()) problems.push_back(problem);
    checkFont(findUiFont(root, systemFonts), problems);
    if (auto problem = settingsProblem(root); !problem.empty()) problems.push_back(problem);
}
}  // namespace

ContentCheckResult checkContent(const fs::path& contentRoot, const std::vector<fs::path>& systemFonts) {
    ContentCheckResult result;
    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) {
        result.problems.push_back(contentRoot.string() + ": no such content folder");
        return result;
    }
    const auto rooms = filesIn(contentRoot / "rooms", ".tmj", false);
    ContentCheck check = ContentCheck::forFolder(contentRoot);
    const std::set<std::string>& templatePaths = check.templates();

    std::set<fs::path> tileSetImages;
    if (rooms.empty()) check.problems.push_back((contentRoot / "rooms").string() + ": no rooms (*.tmj) to play");
    for (auto& file : rooms) {
        ++result.rooms;
        const std::string mapName = "rooms/" + file.filename().string();
        try {
            TiledMap map = loadRoomMap(contentRoot, mapName);
            for (const auto& ts : map.tilesets) tileSetImages.insert(fs::path(ts.image).lexically_normal());
            World scratch;
            scratch.templates().setContentRoot(contentRoot);
            scratch.scenes().setContentRoot(contentRoot);
            scratch.beginConstruction();
            buildTiledScene(scratch, map, mapName, &check.problems);
            checkRoots(scratch, check, mapName);
            check.checkRoom(scratch, file.stem().string(), mapName);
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
    check.checkFolder(contentRoot);
    checkAssets(contentRoot, tileSetImages, systemFonts, check.problems);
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
