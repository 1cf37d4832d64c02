#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Decodes a sound file into the mixer's sample format on a thread of its own, a piece at a time:
// a long piece of music neither holds up the first frame nor the game's exit, which stops it at
// the next piece.
class ClipDecoder {
public:
    ClipDecoder(std::filesystem::path file, int frequency, std::uint16_t format, int channels);
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // Once done: the chunk to play, whose samples this decoder keeps for as long as it lives;
    // null, with error(), when the file could not be read.
    Mix_Chunk* chunk() const { return chunk_; }
    const std::string& error() const { return error_; }

private:
    void decode();
    bool convert(const std::uint8_t* data, std::uint32_t bytes, std::uint16_t fromFormat, int fromChannels, int fromRate);

    std::filesystem::path file_;
    int frequency_, channels_;
    std::uint16_t format_;
    std::vector<std::uint8_t> samples_;
    Mix_Chunk* chunk_ = nullptr;
    std::string error_;
    std::atomic<bool> stop_{false}, done_{false};
    std::thread thread_;
};

}  // namespace engine
