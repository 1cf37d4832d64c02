#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {
class UIGroup;
}

namespace game {

// Fades a UI group's alpha over a fixed time and reports when a fade ends. Fades are never
// cancelled: each call runs alongside the earlier ones, and `finished` tells of the last fade to
// start or end, whichever happened last.
class UIFader : public engine::Component {
public:
    engine::Ref<engine::UIGroup> uiElement;
    bool finished = false;
    float lerpTime = 2;

    void FadeIn();
    void FadeIn(float speed);
    void FadeOut();
    void FadeOut(float speed);

    static void describe(engine::Fields<UIFader>& f);

private:
    engine::UIGroup& group();
    engine::Sequence fade(engine::Ref<engine::UIGroup> cg, float start, float end, float speed);
};

}  // namespace game
