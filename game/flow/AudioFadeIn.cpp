#include "game/flow/AudioFadeIn.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace game {

void AudioFadeIn::onCreate() {
    if (!music) throw engine::MissingObject("the music source of the fade on '" + object().name + "'");
    start(FadeIn());
}

engine::Sequence AudioFadeIn::FadeIn() {
    while (music && music->volume < targetVolume) {
        music->volume += stepPerFrame;
        const float set = music->volume;
        co_await engine::nextFrame();
        // A volume set by someone else meanwhile is the player's choice on the options menu:
        // raising it further would undo that choice.
        if (music && music->volume != set) co_return;
    }
}

void AudioFadeIn::describe(engine::Fields<AudioFadeIn>& f) { f.field("music", &AudioFadeIn::music); }

}  // namespace game
