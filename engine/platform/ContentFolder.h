#pragma once
#include <filesystem>
#include <string>

namespace engine {

struct ContentSearch {
    std::filesystem::path folder;  // empty when nothing was found
    std::string error;             // names every place looked in
    bool ok() const { return !folder.empty(); }
};

// The content folder when no --content is given. First the installed layouts beside the executable
// (<prefix>/bin/deepcave reads <prefix>/share/deepcave; the Debian package's /usr/games/deepcave
// reads /usr/share/games/deepcave), so an installed, unpacked or moved game runs from anywhere;
// then `sourceTree` (empty to skip), for development builds run from the build folder. A folder
// counts only when it holds rooms.
ContentSearch findContentFolder(const std::filesystem::path& executableFolder,
                                const std::filesystem::path& sourceTree);

// The same for the running game: its own folder, and the source tree when the build knows one.
ContentSearch findContentFolder();

}  // namespace engine
