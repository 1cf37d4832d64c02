#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace engine {
class AudioSource;
}

namespace game {

// A figure standing in a room: it greets whatever walks up to it and shows its text while the
// player stands close (the text's fader reads `visible`).
class NPC : public engine::Component {
public:
    float FadeTime = 1;
    std::vector<engine::AudioClip> audioIndex;
    engine::AudioSource* a = nullptr;
    bool visible = false;

    void FadeIn() { visible = true; }
    void FadeOut() { visible = false; }

    void onStart() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    void onTriggerLeave(engine::SceneObject& other) override;
    static void describe(engine::Fields<NPC>& f);
};

}  // namespace game
