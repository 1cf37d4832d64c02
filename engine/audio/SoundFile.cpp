/*
 * Checks a sound file before it is decoded by reading a few headers. soundFileProblem() picks the
 * WAV or Ogg Vorbis reader by the first twelve bytes; the reader fills a SoundFormat and returns
 * an empty string or the reason for refusal. Rate and channels are tested before the length is
 * computed, and the length limit is applied to both kinds at the end.
 */
#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {
// The top byte is made unsigned before its shift, as a value of 128 or more would not fit a signed
// int. Bytes 40 1F 00 00 give 0x1F40 = 8000.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint64_t le64(const unsigned char* p) { return le32(p) | static_cast<std::uint64_t>(le32(p + 4)) << 32; }

std::string wavProblem(std::ifstream& in, std::uint64_t fileSize, SoundFormat& f) {
    unsigned char chunk[8];
    bool haveFormat = false;
    int bits = 0;
    // Chunks follow the 12-byte RIFF header; a file with hundreds of them is no sound of ours.
    std::uint64_t at = 12;
    for (int n = 0; n < 64 && at + 8 <= fileSize; ++n) {
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const std::uint64_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            // At most 40 bytes are read; those a shorter chunk lacks stay zero.
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), static_cast<std::streamsize>(size < 40 ? size : 40)))
                return "a WAV format chunk of " + std::to_string(size) + " bytes";
            int tag = le16(fmt);
            if (tag == 0xFFFE && size >= 26) tag = le16(fmt + 24);  // extensible: the sub-format's first two bytes
            f.channels = le16(fmt + 2);
            // Capped at 2^30 so the value fits an int; a capped rate is still far above
            // MaxSoundRate and is refused.
            f.rate = static_cast<int>(le32(fmt + 4) > 1u << 30 ? 1u << 30 : le32(fmt + 4));
            bits = le16(fmt + 14);
            const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool real = tag == 3 && bits == 32;
            if (!pcm && !real)
                return "WAV format " + std::to_string(tag) + " with " + std::to_string(bits) +
                       "-bit samples; only 8, 16, 24 or 32-bit PCM and 32-bit float play";
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return "WAV samples before their format";
            if (f.rate < MinSoundRate || f.rate > MaxSoundRate)
                return std::to_string(f.rate) + " Hz, outside " + std::to_string(MinSoundRate) + " to " + std::to_string(MaxSoundRate);
            if (f.channels < 1 || f.channels > MaxSoundChannels)
                return std::to_string(f.channels) + " channels, outside 1 to " + std::to_string(MaxSoundChannels);
            // A header may claim more bytes than the file holds, so only those present count:
            // 176400 bytes of 16-bit stereo at 44100 Hz are 176400 / 4 / 44100 = 1 s.
            const std::uint64_t present = std::min(size, fileSize - at - 8);
            f.seconds = static_cast<double>(present) / (bits / 8 * f.channels) / f.rate;
            return "";
        }
        // Skips the 8-byte chunk header, the body and the pad byte after an odd size: a 16-byte
        // chunk at 12 puts the next at 36.
        at += 8 + size + (size & 1);
    }
    return haveFormat ? "no WAV samples" : "no WAV format chunk";
}

// The identification header on the first page gives rate and channels; the last page's granule
// position is the number of frames.
std::string vorbisProblem(std::ifstream& in, std::uint64_t fileSize, SoundFormat& f) {
    unsigned char head[58];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return "an Ogg file too short for a Vorbis header";
    const unsigned char* id = head + 28;  // after a first page header with one segment
    if (head[26] != 1 || std::memcmp(id, "\x01vorbis", 7) != 0) return "an Ogg file that is not Vorbis";
    f.channels = id[11];
    f.rate = static_cast<int>(le32(id + 12) > 1u << 30 ? 1u << 30 : le32(id + 12));
    if (f.rate < MinSoundRate || f.rate > MaxSoundRate)
        return std::to_string(f.rate) + " Hz, outside " + std::to_string(MinSoundRate) + " to " + std::to_string(MaxSoundRate);
    if (f.channels < 1 || f.channels > MaxSoundChannels)
        return std::to_string(f.channels) + " channels, outside 1 to " + std::to_string(MaxSoundChannels);
    // An Ogg page is at most 65307 bytes long, so 64 KiB from the end can hold the whole last
    // page.
    const std::uint64_t tail = std::min<std::uint64_t>(fileSize, 65536);
    std::vector<unsigned char> end(tail);
    in.seekg(static_cast<std::streamoff>(fileSize - tail));
    if (!in.read(reinterpret_cast<char*>(end.data()), static_cast<std::streamsize>(tail))) return "an unreadable Ogg file";
    // Searches backwards so that the last page is found first. It starts 14 bytes before the end
    // because the granule position takes bytes 6 to 13 of the page header; 96000 frames at 48000
    // Hz give 2 s.
    for (std::size_t i = tail >= 14 ? tail - 14 : 0;; --i) {
        if (std::memcmp(&end[i], "OggS", 4) == 0) {
            f.seconds = static_cast<double>(le64(&end[i + 6])) / f.rate;
            return "";
        }
        if (i == 0) break;
    }
    return "an Ogg file without a last page";
}
}  // namespace

std::string soundFileProblem(const std::filesystem::path& file, SoundFormat* format) {
    SoundFormat f;
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    unsigned char magic[12] = {};
    std::string problem;
    if (ec || !in || !in.read(reinterpret_cast<char*>(magic), sizeof magic)) problem = "not a readable sound file";
    else if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) problem = wavProblem(in, size, f);
    else if (std::memcmp(magic, "OggS", 4) == 0) problem = vorbisProblem(in, size, f);
    else problem = "neither a WAV nor an Ogg Vorbis file";
    // Written as a negation so that a NaN length would be refused too.
    if (problem.empty() && !(f.seconds <= MaxSoundSeconds))
        problem = std::to_string(static_cast<long long>(f.seconds)) + " s long, more than " +
                  std::to_string(static_cast<int>(MaxSoundSeconds)) + " s";
    // Filled in for a refused file too, with zeros for what was not read.
    if (format) *format = f;
    return problem.empty() ? problem : file.string() + ": " + problem;
}

}  // namespace engine
