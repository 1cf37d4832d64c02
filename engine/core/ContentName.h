#pragma once
#include <string_view>

namespace engine {

// Names that content, saves and the command line give for templates ("Prefabs/Rock") and scenes
// ("Room 1") are looked up under the content folder; a name must never climb out of it or point
// elsewhere. Steps are separated by '/', none empty, "." or "..", and no control characters,
// backslashes or drive colons anywhere.
inline bool isContentName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = name.find('/', from);
        const std::string_view step = name.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
        if (step.empty() || step == "." || step == "..") return false;
        for (unsigned char c : step)
            if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
        if (to == std::string_view::npos) return true;
        from = to + 1;
    }
}

// A scene is a single step: "Room 1", never "rooms/Room 1".
inline bool isSceneName(std::string_view name) {
    return isContentName(name) && name.find('/') == std::string_view::npos;
}

}  // namespace engine
