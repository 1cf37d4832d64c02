#pragma once
#include <cstdint>
#include <string>

namespace testing_support {

// A WAV file's bytes: a RIFF header, a format chunk as given and `dataBytes` of silence.
inline std::string wavBytes(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits = 16, std::uint16_t format = 1,
                            std::uint32_t dataBytes = 64) {
    std::string b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
    b += "RIFF";
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    b += "data";
    u32(dataBytes);
    return b + std::string(dataBytes, '\0');
}

// The first and last pages of an Ogg Vorbis file, enough for its header to be read: `frames`
// frames at `rate` in `channels`.
inline std::string vorbisHeader(std::uint32_t rate, std::uint8_t channels, std::uint64_t frames) {
    std::string b = std::string("OggS\0\x02", 6) + std::string(20, '\0') + std::string("\x01\x1e", 2);
    b += std::string("\x01vorbis", 7) + std::string(4, '\0') + static_cast<char>(channels);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(rate >> (8 * i)));
    b += std::string(15, '\0');
    b += std::string("OggS\0\x04", 6);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>(frames >> (8 * i)));
    return b + std::string(20, '\0');
}

}  // namespace testing_support
