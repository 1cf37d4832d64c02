#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/UIFont.h"

namespace engine {

struct ContentCheckResult {
    int rooms = 0;
    int templates = 0;
    std::vector<std::string> problems;  // one line each: file, object, field, what is wrong
};

// Loads every room (<root>/rooms/*.tmj) and every object template (<root>/Prefabs/**.json) in a
// scratch world, the way play would, then runs each component kind's own check. Nothing is kept.
// Components must be registered first. The font is looked for as play looks for it (UIFont.h),
// in the content and then in `systemFonts`.
ContentCheckResult checkContent(const std::filesystem::path& contentRoot,
                                const std::vector<std::filesystem::path>& systemFonts = systemUiFonts());

// `game --check-content`: the problems on stderr, a one-line summary on stdout; 0 when clean.
int runContentCheck(const std::filesystem::path& contentRoot);

}  // namespace engine
