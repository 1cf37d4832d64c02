#include "engine/ui/UISelectable.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

bool UISelectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && UIGroup::interactableAt(object());
}

namespace {
// A neighbour that is hidden is no neighbour: selecting it would put the selection out of sight.
UISelectable* selectableOn(const ObjectRef& ref) {
    SceneObject* o = ref.get();
    auto* s = o && o->activeInHierarchy() ? o->get<UISelectable>() : nullptr;
    return s && s->enabled() ? s : nullptr;
}
}  // namespace

// A neighbour written on the control wins over the one its row in a layout group gives.
UISelectable* UISelectable::findSelectableOnUp() const {
    return selectOnUp ? selectableOn(selectOnUp) : VerticalLayoutGroup::neighbour(object(), -1);
}
UISelectable* UISelectable::findSelectableOnDown() const {
    return selectOnDown ? selectableOn(selectOnDown) : VerticalLayoutGroup::neighbour(object(), +1);
}

bool UISelectable::isSelected() const {
    auto* es = world().service<EventSystem>();
    return es && es->selected() == &object();
}

void UISelectable::select() { EventSystem::of(world()).setSelected(&object()); }

Sprite UISelectable::displayedSprite(const Sprite& base) const {
    if (pressed_ && !pressedSprite.empty()) return pressedSprite;
    if (isSelected() && !highlightedSprite.empty() && interactable) return highlightedSprite;
    return base;
}

Color UISelectable::stateTint() const { return interactable ? Color::white() : disabledColor; }

void UISelectable::pointerDown(const PointerEvent&) {
    pressed_ = true;
    select();
}

void UISelectable::pointerUp(const PointerEvent&, bool over) {
    pressed_ = false;
    // The control may have been switched off while it was held.
    if (over && isInteractable()) click();
}

}  // namespace engine
