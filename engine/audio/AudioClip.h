#pragma once
#include <string>
#include <string_view>

#include "engine/core/FieldsFwd.h"

namespace engine {

// A sound file under the content folder, by path: "sounds/swing1.wav". WAV and OGG play; the
// sound data is loaded by the audio service on first use and kept.
struct AudioClip {
    std::string path;

    bool empty() const { return path.empty(); }
    // The file name without folder and extension ("swing1"), for logs and tests.
    std::string name() const;
    bool operator==(const AudioClip&) const = default;
};

// Data files write a clip as its path, or null for none. A path that names no file is reported
// with the file, object and field, so a typo never turns into a silent sound.
template <>
struct FieldCodec<AudioClip> {
    static void read(const json& j, AudioClip& v, FieldContext& ctx);
    static json write(const AudioClip& v);
};

}  // namespace engine
