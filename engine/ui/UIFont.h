#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct FontSearch {
    std::filesystem::path file;  // empty when no font was found
    std::string error;           // "<content font>: missing", naming every other place looked in
    bool ok() const { return !file.empty(); }
};

// Where the system keeps the font when the content has none: a Debian package depends on
// fonts-dejavu-core instead of shipping a second copy of it.
const std::vector<std::filesystem::path>& systemUiFonts();

// The one font every label and world text is set in: the content folder's own
// fonts/DejaVuSans.ttf when it holds one (the source tree, an install to a prefix), else the
// first of `systemFonts` that exists. A content copy that is there is taken even when it is
// broken, so that the content check reports it rather than play quietly using another.
FontSearch findUiFont(const std::filesystem::path& contentRoot,
                      const std::vector<std::filesystem::path>& systemFonts = systemUiFonts());

}  // namespace engine
