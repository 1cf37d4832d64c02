#pragma once
// The content the game itself would play, found as the game finds it; a fuzz run without it
// would test nothing, so it stops at once.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/ContentFolder.h"

namespace fuzzing {

inline const std::filesystem::path& shippedContentRoot() {
    static const std::filesystem::path root = [] {
        auto found = engine::findContentFolder();
        if (!found.ok()) {
            std::fprintf(stderr, "%s\n", found.error.c_str());
            std::abort();
        }
        return found.folder;
    }();
    return root;
}

// A scratch folder of this process, removed when it exits (fork mode starts a process per job, and
// each would leave its folder behind). The path is kept where no static destructor reaches it.
inline void removeAtExit(const std::filesystem::path& dir) {
    static const std::filesystem::path* kept = nullptr;
    kept = new std::filesystem::path(dir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(*kept, ec);
    });
}

}  // namespace fuzzing
