/*
 * Builds an ordered list of candidate folders and returns the first one that passes the check for
 * content. The overload without arguments gets its inputs from SDL and the build's macro and hands
 * them to the other, which works on whatever paths it is given. A failed search comes back as an
 * empty folder with an error text.
 */
#include "engine/platform/ContentFolder.h"

#include <SDL.h>

#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {
bool holdsContent(const fs::path& folder) {
    std::error_code ec;
    // With the error_code overload a missing or unreadable folder counts as "no" instead of
    // throwing, so the search moves on.
    return fs::is_directory(folder / "rooms", ec);
}

fs::path runningExecutableFolder() {
    // SDL asks the system (on Linux /proc/self/exe), so links and the working folder do not matter.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path folder = base;
    SDL_free(base);
    return folder;
}
}  // namespace

ContentSearch findContentFolder(const fs::path& executableFolder, const fs::path& sourceTree) {
    std::vector<fs::path> candidates;
    if (!executableFolder.empty()) {
        // From /usr/games/ this gives /usr/share/deepcave, and the next line
        // /usr/share/games/deepcave.
        candidates.push_back((executableFolder / ".." / "share" / "deepcave").lexically_normal());
        candidates.push_back((executableFolder / ".." / "share" / "games" / "deepcave").lexically_normal());
    }
    if (!sourceTree.empty()) candidates.push_back(sourceTree);

    ContentSearch search;
    for (auto& c : candidates)
        if (holdsContent(c)) {
            search.folder = c;
            return search;
        }
    search.error = "no content folder found";
    for (size_t i = 0; i < candidates.size(); ++i) search.error += (i ? ", " : "; looked in ") + candidates[i].string();
    search.error += "; pass one with --content DIR";
    return search;
}

ContentSearch findContentFolder() {
#ifdef DEEPCAVE_CONTENT_DIR
    const fs::path sourceTree = DEEPCAVE_CONTENT_DIR;
#else
    const fs::path sourceTree;
#endif
    return findContentFolder(runningExecutableFolder(), sourceTree);
}

}  // namespace engine
