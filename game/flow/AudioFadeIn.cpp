#include "game/flow/AudioFadeIn.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace game {

void AudioFadeIn::onCreate() {
    if (!music) throw engine::MissingObject("the music source of the fade on '" + object().name + "'");
    start(FadeIn());
}

engine::Sequence AudioFadeIn::FadeIn() {
    while (music && music->volume < targetVolume) {
        music->volume += stepPerFrame;
        co_await engine::nextFrame();
    }
}

void AudioFadeIn::describe(engine::Fields<AudioFadeIn>& f) { f.field("music", &AudioFadeIn::music); }

}  // namespace game
