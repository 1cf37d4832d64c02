#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace engine {
class Animator;
}

namespace game {

// A character's text: shown while its character is `visible`, hidden otherwise. The fade itself
// is the text's animation, chosen by its "IsTriggered" parameter.
class TextFader : public engine::Component {
public:
    engine::Animator* myAnimator = nullptr;

    void FadeIn();
    void FadeOut();

    void onStart() override;
    void onFrame() override;
    static void describe(engine::Fields<TextFader>& f);
};

}  // namespace game
