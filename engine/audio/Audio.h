#pragma once
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

struct Mix_Chunk;

namespace engine {

class World;
class ClipDecoder;

// The mixer behind every sound source: clips, channels, the master volume, and a short record of
// what was played (tests read it; a silent run keeps it the same way). Without an audio device
// everything works and nothing is heard; it says so once. A looping clip (music) is decoded in the
// background the first time it plays and starts sounding once it is ready, a frame or two later;
// until then it counts as playing.
class Audio : public System {
public:
    // The World's audio service, installed on first use.
    static Audio& of(World& world);

    explicit Audio(World& world);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool silent() const { return !device_; }

    // 0 to 1; values outside are clamped.
    float masterVolume() const { return master_; }
    void setMasterVolume(float volume);

    // What was played, newest last: the last `recordSize` plays and a count of all of them.
    struct Play {
        std::string clip;    // the clip's path
        std::string source;  // name of the object whose source played it; "" for one-shot sounds
        Vec3 position;
        float volume = 1;
        bool oneShot = false;
        long long frame = 0;
    };
    static constexpr std::size_t recordSize = 64;
    const std::deque<Play>& recentPlays() const { return recent_; }
    long long playCount() const { return playCount_; }
    // Plays of this clip (by path or by name, "swing1") among the recent ones.
    int recentPlaysOf(std::string_view clip) const;
    void clearRecord() { recent_.clear(); playCount_ = 0; }

    // Seconds; 0 when the file cannot be read.
    float clipLength(const AudioClip& clip);

    // A started sound, for the sound source that asked for it. `id` tells a sound from a later
    // one that reused its channel.
    struct Voice {
        int channel = -1;
        long long id = 0;
        double endsAt = 0;  // game time; a looping sound never ends on its own
        bool loop = false;
    };
    Voice play(const AudioClip& clip, float volume, bool loop, const Play& record);
    bool playing(const Voice& voice) const;
    void stop(Voice& voice);
    void setVolume(const Voice& voice, float volume);

    // Starts the loops whose clips have finished decoding.
    void beginFrame(World&) override;

private:
    Mix_Chunk* chunk(const AudioClip& clip);
    void decodeInBackground(const AudioClip& clip);
    int start(Mix_Chunk* chunk, bool loop, float volume, long long id);
    int channelOf(const Voice& voice) const;
    Play& nextRecord();  // the record's newest entry, to be filled in

    World& world_;
    bool device_ = false;
    float master_ = 1;
    std::filesystem::path root_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, float> lengths_;
    std::map<std::string, std::unique_ptr<ClipDecoder>> decoders_;  // by clip path; each owns its chunk
    struct Waiting {
        long long id;
        std::string clip;
        float volume;
    };
    std::vector<Waiting> waiting_;         // loops asked for before their clip was decoded
    std::map<long long, int> lateChannels_;  // the channels those got, by voice id
    std::vector<long long> channelOwner_;
    long long nextId_ = 1;
    std::deque<Play> recent_;
    long long playCount_ = 0;
};

}  // namespace engine
