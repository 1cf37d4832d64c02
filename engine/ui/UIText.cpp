/*
 * Describes the fields of both labels and ties a world label's drawing to its lifetime: creation
 * adds an overlay callback to the renderer, and destruction takes it away again.
 */
#include "engine/ui/UIText.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIDraw.h"

namespace engine {

void UIText::describe(Fields<UIText>& f) {
    f.field("text", &UIText::text)
        .field("fontSize", &UIText::fontSize)
        .field("color", &UIText::color)
        .field("alignment", &UIText::alignment)
        .field("raycastTarget", &UIText::raycastTarget);
}

void WorldText::onCreate() {
    if (auto* r = world().service<Renderer>())
        overlay_ = r->addOverlay(
            [this](World&, Renderer& renderer) {
                // The overlay stays registered while the label is inactive or disabled, so this is
                // tested at each draw.
                if (isActiveAndEnabled()) drawWorldText(*this, renderer);
            },
            50);
}

void WorldText::onDestroy() {
    // The callback captures a raw `this`, so it must not outlive the component; zero means no
    // overlay is held.
    if (overlay_)
        if (auto* r = world().service<Renderer>()) r->removeOverlay(overlay_);
    overlay_ = 0;
}

void WorldText::describe(Fields<WorldText>& f) {
    f.field("text", &WorldText::text).field("fontSize", &WorldText::fontSize).field("color", &WorldText::color);
}

}  // namespace engine
