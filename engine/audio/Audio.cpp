#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/audio/ClipDecoder.h"
#include "engine/audio/MixBus.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"

namespace engine {

namespace {
constexpr int channelCount = 32;

bool mixerOpen() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

int mixVolume(float v) { return static_cast<int>(clamp01(v) * MIX_MAX_VOLUME + 0.5f); }
// A channel's volume as the mixer sums it: with room left for the others (engine/audio/MixBus.h).
int channelVolume(float v) { return mixVolume(clamp01(v) * mixbus::channelGain); }

// On the audio thread, after the channels are summed: the bus's limiter over the whole buffer.
// `format` carries the device's sample format, read when the device opened.
void limitMix(void* format, Uint8* stream, int bytes) {
    if (bytes <= 0) return;
    const auto n = static_cast<std::size_t>(bytes);
    const auto f = static_cast<Uint16>(reinterpret_cast<std::uintptr_t>(format));
    if (f == AUDIO_S16SYS) mixbus::limitS16(reinterpret_cast<std::int16_t*>(stream), n / 2);
    else if (f == AUDIO_F32SYS) mixbus::limitF32(reinterpret_cast<float*>(stream), n / 4);
}
}  // namespace

Audio& Audio::of(World& world) {
    if (auto* a = world.service<Audio>()) return *a;
    auto a = std::make_shared<Audio>(world);
    world.setService<Audio>(a);
    return *a;
}

Audio::Audio(World& world) : world_(world), device_(mixerOpen()), root_(world.templates().contentRoot()) {
    if (device_) {
        world.addSystem(this);
        Mix_AllocateChannels(channelCount);
        channelOwner_.assign(channelCount, 0);
        Mix_MasterVolume(mixVolume(master_));
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        Mix_SetPostMix(limitMix, reinterpret_cast<void*>(static_cast<std::uintptr_t>(format)));
        return;
    }
    // A windowed run whose device failed has already said so when it tried to open it, and a
    // headless run asked for no sound.
    auto* display = world.service<Display>();
    static bool announced = false;
    if (!announced && !display) {
        announced = true;
        logError("audio: no device, running silent");
    }
}

Audio::~Audio() {
    if (device_) world_.removeSystem(this);
    if (device_ && mixerOpen()) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
    }
    for (auto& [path, c] : chunks_)
        if (c && !decoders_.contains(path)) Mix_FreeChunk(c);
    decoders_.clear();  // each stops at its next piece
}

void Audio::setMasterVolume(float volume) {
    master_ = clamp01(volume);
    if (device_) Mix_MasterVolume(mixVolume(master_));
}

int Audio::recentPlaysOf(std::string_view clip) const {
    return static_cast<int>(std::count_if(recent_.begin(), recent_.end(), [&](const Play& p) {
        return p.clip == clip || AudioClip{p.clip}.name() == clip;
    }));
}

Mix_Chunk* Audio::chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    if (auto d = decoders_.find(clip.path); d != decoders_.end()) {
        if (!d->second->done()) return nullptr;
        // A broken file is reported once, here, and then stays silent.
        if (!d->second->chunk()) logError("audio: cannot load '" + clip.path + "': " + d->second->error());
        return chunks_[clip.path] = d->second->chunk();
    }
    // Checked from its header first: the mixer converts the whole file in memory.
    Mix_Chunk* c = nullptr;
    if (auto problem = soundFileProblem(root_ / clip.path); !problem.empty()) {
        logError("audio: cannot load '" + clip.path + "': " + problem);
    } else {
        c = Mix_LoadWAV((root_ / clip.path).string().c_str());
        if (!c) logError("audio: cannot load '" + clip.path + "': " + Mix_GetError());
    }
    chunks_[clip.path] = c;  // a broken file is reported once, then stays silent
    return c;
}

float Audio::clipLength(const AudioClip& clip) {
    if (clip.empty()) return 0;
    if (auto it = lengths_.find(clip.path); it != lengths_.end()) return it->second;
    float seconds = 0;
    // A clip still decoding is measured from its file, as without a device.
    const bool decoding = decoders_.contains(clip.path) && !decoders_.at(clip.path)->done();
    if (device_ && !decoding) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        if (Mix_Chunk* c = chunk(clip); c && frequency > 0 && channels > 0)
            seconds = static_cast<float>(c->alen) /
                      static_cast<float>(frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    } else {
        // Without a device the length still matters: a source reports playing for that long.
        // (A file that is not WAV has no length here.)
        // Read from the header: a file that would not play has no length.
        SoundFormat format;
        if (soundFileProblem(root_ / clip.path, &format).empty()) seconds = static_cast<float>(format.seconds);
    }
    lengths_[clip.path] = seconds;
    return seconds;
}

// A crowd bumping into itself plays a sound at every new touch: once the record is full, the
// oldest entry's strings are reused for the newest instead of freeing one and making another.
Audio::Play& Audio::nextRecord() {
    ++playCount_;
    if (recent_.size() < recordSize) {
        recent_.emplace_back();
    } else {
        Play oldest = std::move(recent_.front());
        recent_.pop_front();
        recent_.push_back(std::move(oldest));
    }
    recent_.back().frame = world_.time.frameCount;
    return recent_.back();
}

void Audio::decodeInBackground(const AudioClip& clip) {
    if (chunks_.contains(clip.path) || decoders_.contains(clip.path)) return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    decoders_[clip.path] = std::make_unique<ClipDecoder>(root_ / clip.path, frequency, format, channels);
}

int Audio::start(Mix_Chunk* c, bool loop, float volume, long long id) {
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelOwner_.size())) return -1;  // every channel busy
    Mix_Volume(channel, channelVolume(volume));
    channelOwner_[static_cast<std::size_t>(channel)] = id;
    return channel;
}

Audio::Voice Audio::play(const AudioClip& clip, float volume, bool loop, const Play& record) {
    Voice v;
    if (clip.empty()) return v;
    Play& r = nextRecord();
    r.clip.assign(clip.path);
    r.source.assign(record.source);
    r.position = record.position;
    r.oneShot = record.oneShot;
    r.volume = volume;
    v.id = nextId_++;
    v.loop = loop;
    // A loop never ends on its own, so its length is not needed (and would mean decoding it now).
    v.endsAt = loop ? 0 : world_.time.time + clipLength(clip);
    if (!device_) return v;
    if (loop && !chunks_.contains(clip.path)) {
        decodeInBackground(clip);
        if (Mix_Chunk* c = chunk(clip)) v.channel = start(c, true, volume, v.id);
        else if (!decoders_.at(clip.path)->done()) waiting_.push_back({v.id, clip.path, volume});
        return v;
    }
    if (Mix_Chunk* c = chunk(clip)) v.channel = start(c, loop, volume, v.id);
    return v;
}

void Audio::beginFrame(World&) {
    for (auto w = waiting_.begin(); w != waiting_.end();) {
        if (!decoders_.at(w->clip)->done()) {
            ++w;
            continue;
        }
        if (Mix_Chunk* c = chunk({w->clip})) lateChannels_[w->id] = start(c, true, w->volume, w->id);
        w = waiting_.erase(w);
    }
}

int Audio::channelOf(const Voice& v) const {
    if (v.channel >= 0) return v.channel;
    auto it = lateChannels_.find(v.id);
    return it == lateChannels_.end() ? -1 : it->second;
}

bool Audio::playing(const Voice& v) const {
    if (v.id == 0) return false;
    if (!device_) return v.loop || world_.time.time < v.endsAt;
    for (const auto& w : waiting_)
        if (w.id == v.id) return true;
    const int channel = channelOf(v);
    return channel >= 0 && channelOwner_[static_cast<std::size_t>(channel)] == v.id && Mix_Playing(channel);
}

void Audio::stop(Voice& v) {
    std::erase_if(waiting_, [&](const Waiting& w) { return w.id == v.id; });
    if (device_ && playing(v)) Mix_HaltChannel(channelOf(v));
    lateChannels_.erase(v.id);
    v = {};
}

void Audio::setVolume(const Voice& v, float volume) {
    for (auto& w : waiting_)
        if (w.id == v.id) w.volume = volume;
    if (device_ && playing(v) && channelOf(v) >= 0) Mix_Volume(channelOf(v), channelVolume(volume));
}

}  // namespace engine
