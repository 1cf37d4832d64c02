#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
}

namespace game {

// Chooses what the music plays: the title theme on the title and through the ending, the cave
// theme in play, carried from room to room without starting over, and the boss theme while a
// boss lives in the room. Menus over play keep whatever was playing. It changes the clip of the
// one music source and never its volume, which belongs to the fade-in and the options menu.
class MusicPlayer : public engine::Component {
public:
    // A room rebuilt from memory shows its authored cast (its boss too) for a frame before the
    // rebuild: a change waits this long, so that a frame's glimpse never restarts the music.
    static constexpr double settleSeconds = 0.1;

    engine::Ref<engine::AudioSource> music;
    engine::AudioClip titleTheme;
    engine::AudioClip caveTheme;
    engine::AudioClip bossTheme;

    // The clip for this moment; the one playing when nothing calls for a change.
    engine::AudioClip wanted() const;

    void onFrame() override;
    static void describe(engine::Fields<MusicPlayer>& f);

private:
    engine::AudioClip calledFor_;
    double calledSince_ = 0;
};

}  // namespace game
