/*
 * Picks the font file by trying the content folder's copy and then the given system paths in
 * order, stopping at the first regular file. When none is found, the path stays empty and the
 * error lists each place tried.
 */
#include "engine/ui/UIFont.h"

namespace engine {

namespace fs = std::filesystem;

const std::vector<fs::path>& systemUiFonts() {
    static const std::vector<fs::path> fonts = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    return fonts;
}

FontSearch findUiFont(const fs::path& contentRoot, const std::vector<fs::path>& systemFonts) {
    std::vector<fs::path> candidates = {contentRoot / "fonts" / "DejaVuSans.ttf"};
    candidates.insert(candidates.end(), systemFonts.begin(), systemFonts.end());
    FontSearch search;
    // With an error code, a path that cannot be examined counts as not found instead of throwing.
    std::error_code ec;
    for (const fs::path& c : candidates)
        // A link counts by what it leads to: a dangling one is no font.
        if (fs::is_regular_file(c, ec)) {
            search.file = c;
            return search;
        }
    search.error = candidates.front().string() + ": missing";
    for (std::size_t i = 1; i < candidates.size(); ++i) search.error += (i == 1 ? ", and so is " : " and ") + candidates[i].string();
    search.error += "; every menu label needs it";
    if (!systemFonts.empty()) search.error += " (install fonts-dejavu-core)";
    return search;
}

}  // namespace engine
