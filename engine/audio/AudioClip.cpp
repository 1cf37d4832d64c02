/*
 * Converts sound clips to and from their data-file form, a path or null, and derives a clip's
 * short name from its path.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace engine {

std::string AudioClip::name() const { return std::filesystem::path(path).stem().string(); }

json FieldCodec<AudioClip>::write(const AudioClip& v) { return v.empty() ? json(nullptr) : json(v.path); }

void FieldCodec<AudioClip>::read(const json& j, AudioClip& v, FieldContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) ctx.fail("expected a sound path such as \"sounds/swing1.wav\", got " + excerptOf(j));
    std::string path = j.get<std::string>();
    // Without a World there is no content root to check against, so the path is taken as written;
    // an empty string skips the check too and gives an empty clip.
    if (ctx.world && !path.empty()) {
        std::error_code ec;
        auto file = ctx.world->templates().contentRoot() / path;
        if (!std::filesystem::is_regular_file(file, ec)) ctx.fail("no sound file '" + path + "'");
    }
    v.path = std::move(path);
}

}  // namespace engine
