/*
 * Keeps a switch's value and its visuals in step. A click passes through setIsOn, which stores and
 * shows the new value before it tells the handlers.
 */
#include "engine/ui/UIToggle.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UIImage.h"

namespace engine {

void UIToggle::showState() {
    if (auto* image = object().get<UIImage>()) {
        const Sprite& s = isOn ? onSprite : offSprite;
        // An unset sprite leaves the image's current one in place.
        if (!s.empty()) image->sprite = s;
    }
    if (SceneObject* g = graphic.get()) g->setActive(isOn);
}

void UIToggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showState();
}

void UIToggle::setIsOn(bool on) {
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    // Walks a copy, so a handler that adds or removes entries in onValueChanged does not
    // invalidate the loop.
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) world().guarded(this, "value changed", [&] { h(on); });
}

void UIToggle::click() {
    if (isInteractable()) setIsOn(!isOn);
}

void UIToggle::describe(Fields<UIToggle>& f) {
    describeSelectable(f);
    f.field("isOn", &UIToggle::isOn)
        .field("onSprite", &UIToggle::onSprite)
        .field("offSprite", &UIToggle::offSprite)
        .field("graphic", &UIToggle::graphic);
}

}  // namespace engine
