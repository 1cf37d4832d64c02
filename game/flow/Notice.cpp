/*
 * Shows a line of text, holds it, then fades it out. Every Show() raises shown_ and starts its own
 * showFor(), which leaves the alpha to a later showing once the count has moved past its own.
 */
#include "game/flow/Notice.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIText.h"

namespace game {

void Notice::onStart() {
    // A line asked for before the start is not hidden by it.
    if (shown_ == 0)
        if (auto* group = object().get<engine::UIGroup>()) group->alpha = 0;
}

void Notice::Show(const std::string& text) {
    auto* label = object().getInChildren<engine::UIText>(true);
    if (!label) throw engine::MissingObject("a text label under '" + object().name + "'");
    label->text = text;
    ++shown_;
    start(showFor(seconds));
}

void Notice::show(engine::World& world, const std::string& text) {
    engine::log(text);
    if (auto* notice = world.findFirst<Notice>()) notice->Show(text);
}

engine::Sequence Notice::showFor(float shown) {
    const int mine = shown_;
    auto* group = object().get<engine::UIGroup>();
    if (!group) co_return;
    group->alpha = 1;
    co_await engine::waitSeconds(shown);
    // With seconds at 3 and calls at 0 s and 1 s, the first showing wakes at 3 s, finds the count
    // at 2 against its 1 and skips the fade; the second fades from 4 s.
    for (float t = 0; t < 0.5f && mine == shown_; t += static_cast<float>(world().time.deltaTime)) {
        group->alpha = 1 - t / 0.5f;
        co_await engine::nextFrame();
    }
    // The last step of the loop leaves some alpha over, so the fade is finished here.
    if (mine == shown_) group->alpha = 0;
}

void Notice::describe(engine::Fields<Notice>& f) { f.field("seconds", &Notice::seconds); }

}  // namespace game
