#include "engine/ui/UIButton.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace engine {

void UIButton::describe(Fields<UIButton>& f) { describeSelectable(f); }

void UIButton::click() {
    if (!isInteractable()) return;
    // Handlers may add handlers or destroy this button's menu; run the ones present now.
    auto handlers = onClick;
    for (auto& h : handlers)
        if (h) world().guarded(this, "click", h);
}

}  // namespace engine
