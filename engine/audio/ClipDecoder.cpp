/*
 * Turns one sound file into a mixer chunk on a worker thread that the constructor starts. The
 * worker first lets soundFileProblem() refuse the file, then loads a WAV through SDL and converts
 * it piece by piece into samples_, or hands a file SDL cannot load as WAV to Mix_LoadWAV. It sets
 * done_ last, and chunk() and error() are to be read only after done() returns true. The
 * destructor asks the worker to stop, joins it and then frees the chunk.
 */
#include "engine/audio/ClipDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/SoundFile.h"

namespace engine {

namespace {
constexpr std::uint32_t PieceBytes = 64 * 1024;  // a fraction of a millisecond of work each
}

ClipDecoder::ClipDecoder(std::filesystem::path file, int frequency, std::uint16_t format, int channels)
    : file_(std::move(file)), frequency_(frequency), channels_(channels), format_(format) {
    thread_ = std::thread([this] { decode(); });
}

ClipDecoder::~ClipDecoder() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (chunk_) Mix_FreeChunk(chunk_);  // frees only the chunk when the samples are ours
}

void ClipDecoder::decode() {
    if (auto problem = soundFileProblem(file_); !problem.empty()) {
        error_ = problem;
        done_.store(true, std::memory_order_release);
        return;
    }
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(file_.string().c_str(), &wav, &data, &bytes)) {
        const bool converted = convert(data, bytes, wav.format, wav.channels, wav.freq);
        SDL_FreeWAV(data);
        // The chunk points into samples_ instead of copying it, so samples_ must not change from
        // here on.
        if (converted) chunk_ = Mix_QuickLoad_RAW(samples_.data(), static_cast<Uint32>(samples_.size()));
        if (converted && !chunk_) error_ = Mix_GetError();
    } else if (!stop_) {
        // Not a WAV file: the mixer reads the other formats it knows itself, all at once.
        chunk_ = Mix_LoadWAV(file_.string().c_str());
        if (!chunk_) error_ = Mix_GetError();
    }
    // The release store pairs with the acquire in done(): a reader that sees true also sees chunk_
    // and error_ as written above.
    done_.store(true, std::memory_order_release);
}

bool ClipDecoder::convert(const std::uint8_t* data, std::uint32_t bytes, std::uint16_t fromFormat, int fromChannels,
                          int fromRate) {
    SDL_AudioStream* stream = SDL_NewAudioStream(fromFormat, static_cast<Uint8>(fromChannels), fromRate, format_,
                                                 static_cast<Uint8>(channels_), frequency_);
    if (!stream) {
        error_ = SDL_GetError();
        return false;
    }
    const std::uint32_t frameBytes = SDL_AUDIO_BITSIZE(fromFormat) / 8 * static_cast<std::uint32_t>(fromChannels);
    bytes -= frameBytes ? bytes % frameBytes : 0;  // a torn last frame is dropped
    // Output bytes per input byte: 22050 Hz mono to 44100 Hz stereo at the same sample size gives
    // 2 × 2 × 1 = 4, so 1000 bytes reserve 4000 + 4096.
    const double growth = static_cast<double>(frequency_) / fromRate * channels_ / fromChannels *
                          static_cast<double>(SDL_AUDIO_BITSIZE(format_)) / SDL_AUDIO_BITSIZE(fromFormat);
    samples_.reserve(static_cast<std::size_t>(bytes * growth) + 4096);
    auto drain = [&] {
        const int ready = SDL_AudioStreamAvailable(stream);
        if (ready <= 0) return;
        const std::size_t had = samples_.size();
        samples_.resize(had + static_cast<std::size_t>(ready));
        const int got = SDL_AudioStreamGet(stream, samples_.data() + had, ready);
        samples_.resize(had + static_cast<std::size_t>(std::max(0, got)));
    };
    bool ok = true;
    for (std::uint32_t at = 0; ok && at < bytes && !stop_; at += PieceBytes) {
        ok = SDL_AudioStreamPut(stream, data + at, static_cast<int>(std::min(PieceBytes, bytes - at))) == 0;
        if (ok) drain();
    }
    if (ok && !stop_) {
        // The stream holds back some samples while resampling; the flush releases them, so the end
        // of the sound is not lost.
        ok = SDL_AudioStreamFlush(stream) == 0;
        if (ok) drain();
    }
    if (!ok) error_ = SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok && !stop_ && !samples_.empty();
}

}  // namespace engine
