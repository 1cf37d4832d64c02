#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"

namespace engine {
class AudioSource;
}

namespace game {

// Lights the checkpoint statue while its checkpoint is used, with an effect and a chime played
// once per statue object: a statue rebuilt for a used checkpoint lights and chimes again.
class StatueAnimator : public engine::Component {
public:
    engine::TemplateRef particles;
    std::vector<engine::AudioClip> audioIndex;
    engine::AudioSource* a = nullptr;
    bool clipPlayed = false;

    // A random light-up clip as a one-shot sound at the statue.
    void PlaySound();

    void onStart() override;
    void onFrame() override;
    static void describe(engine::Fields<StatueAnimator>& f);
};

}  // namespace game
