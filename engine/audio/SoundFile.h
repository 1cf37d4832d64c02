#pragma once
#include <filesystem>
#include <string>

namespace engine {

// What a sound file says of itself, read from its header alone.
struct SoundFormat {
    int rate = 0;      // frames a second
    int channels = 0;
    double seconds = 0;
};

// Bounds of a sound the game will decode: the mixer converts every sound to its own rate and
// channels in memory, so a 256 KB file claiming 1 Hz asked for 46 GB.
inline constexpr int MinSoundRate = 8000;
inline constexpr int MaxSoundRate = 192000;
inline constexpr int MaxSoundChannels = 8;
inline constexpr double MaxSoundSeconds = 300;  // the longest shipped piece of music lasts 24 s

// Why the file at `file` may not be played ("sounds/a.wav: 1 Hz, outside 8000 to 192000"), or
// nothing. WAV (PCM or float samples) and Ogg Vorbis are read; the header and, for Vorbis, the
// last page are all it reads.
std::string soundFileProblem(const std::filesystem::path& file, SoundFormat* format = nullptr);

}  // namespace engine
