#pragma once
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"

namespace engine {

class World;

// A sound player on a scene object: one clip at a time at its volume (times the master volume).
// A looping source is how music plays. Deactivating or destroying the object stops it.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    // Starts `clip` from its beginning, cutting off what this source was playing.
    void play();
    void stop();
    bool isPlaying() const;
    // Plays a clip over whatever this source plays, at volume × `volumeScale`; it is not stopped by play().
    void playOneShot(const AudioClip& clip, float volumeScale = 1);

    // Plays started by this source since it was created, and the clip of the last one.
    int playCount() const { return playCount_; }
    const AudioClip& lastPlayed() const { return lastPlayed_; }

    static void describe(Fields<AudioSource>& f);

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    Audio::Voice start(const AudioClip& clip, float volume, bool loop, bool oneShot);
    Audio::Voice voice_;
    float appliedVolume_ = -1;
    int playCount_ = 0;
    AudioClip lastPlayed_;
};

// Plays a clip once at a world position; the sound belongs to nobody, so it plays to its end
// whatever happens to the object that asked for it.
void playClipAtPoint(World& world, const AudioClip& clip, Vec3 position, float volume = 1);

}  // namespace engine
