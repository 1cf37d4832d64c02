#include "game/flow/UIFader.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UIGroup.h"

namespace game {

engine::UIGroup& UIFader::group() {
    if (!uiElement) throw engine::MissingObject("the UI group of the fader on '" + object().name + "'");
    return *uiElement.get();
}

void UIFader::FadeIn() { FadeIn(lerpTime); }

void UIFader::FadeIn(float speed) {
    auto& cg = group();
    cg.interactable = true;
    cg.blocksPointer = true;
    start(fade(&cg, 0, 1, speed));
}

void UIFader::FadeOut() { FadeOut(lerpTime); }

void UIFader::FadeOut(float speed) {
    auto& cg = group();
    cg.interactable = false;
    cg.blocksPointer = false;
    start(fade(&cg, 1, 0, speed));
}

engine::Sequence UIFader::fade(engine::Ref<engine::UIGroup> cg, float start, float end, float speed) {
    const double startTime = world().time.time;
    finished = false;
    for (;;) {
        const double elapsed = world().time.time - startTime;
        // A duration of zero or less ends at once instead of dividing by it; the tolerance keeps
        // a 0.3 s fade from missing the frame at 0.3 s by the rounding of 0.3f.
        const bool done = speed <= 0 || elapsed + 1e-6 >= speed;
        const float t = done ? 1.0f : static_cast<float>(elapsed / speed);
        if (!cg) co_return;  // the group went with its object: nothing left to fade
        cg->alpha = start + (end - start) * engine::clamp01(t);
        if (done) {
            finished = true;
            co_return;
        }
        co_await engine::endOfFrame();
    }
}

void UIFader::describe(engine::Fields<UIFader>& f) {
    f.field("uiElement", &UIFader::uiElement).field("finished", &UIFader::finished).field("lerpTime", &UIFader::lerpTime);
}

}  // namespace game
