#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioSource;
}

namespace game {

// Brings the music up slowly from the moment it is created, a small step each frame, and leaves
// it alone once it is loud enough, or once someone else has set its volume.
class AudioFadeIn : public engine::Component {
public:
    static constexpr float targetVolume = 0.45f;
    static constexpr float stepPerFrame = 0.0005f;

    engine::Ref<engine::AudioSource> music;

    engine::Sequence FadeIn();

    void onCreate() override;
    static void describe(engine::Fields<AudioFadeIn>& f);
};

}  // namespace game
