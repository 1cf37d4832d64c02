#include "engine/audio/AudioSource.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace engine {

Audio::Voice AudioSource::start(const AudioClip& c, float v, bool looping, bool oneShot) {
    if (c.empty()) return {};
    ++playCount_;
    lastPlayed_ = c;
    Audio::Play record;
    record.source = object().name;
    record.position = object().position();
    record.oneShot = oneShot;
    return Audio::of(world()).play(c, mute ? 0 : v, looping, record);
}

void AudioSource::play() {
    auto& audio = Audio::of(world());
    audio.stop(voice_);
    voice_ = start(clip, volume, loop, false);
    appliedVolume_ = mute ? 0 : volume;
    if (voice_.id != 0) rejoinFrameWalk();
}

void AudioSource::stop() { Audio::of(world()).stop(voice_); }

bool AudioSource::isPlaying() const {
    if (voice_.id == 0) return false;  // never started: no need to find the mixer
    auto* audio = world().service<Audio>();
    return audio && audio->playing(voice_);
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) { start(c, volume * volumeScale, false, true); }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    if (auto* audio = world().service<Audio>()) audio->stop(voice_);
}

void AudioSource::onFrame() {
    // A source whose sound has ended (or that never played) has nothing to follow until it plays
    // again: a crowd's thousands of silent sources leave the frame's walk. A voice that has ended
    // never plays again, and only play() starts a new one (one-shots are not followed).
    if (!isPlaying()) {
        leaveFrameWalk();
        return;
    }
    // Fades write the volume every frame; the channel follows.
    float wanted = mute ? 0 : volume;
    if (wanted != appliedVolume_) {
        Audio::of(world()).setVolume(voice_, wanted);
        appliedVolume_ = wanted;
    }
}

void AudioSource::describe(Fields<AudioSource>& f) {
    f.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute);
}

void playClipAtPoint(World& world, const AudioClip& clip, Vec3 position, float volume) {
    Audio::Play record;
    record.position = position;
    record.oneShot = true;
    Audio::of(world).play(clip, volume, false, record);
}

}  // namespace engine
