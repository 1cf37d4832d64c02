#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Pointer.h"

namespace engine {

class UIImage;

// A UI control that can be selected, submitted, pressed and clicked: the base of buttons,
// toggles, sliders and dropdowns. Its look follows its state through the image on its own object:
// the highlighted sprite while selected, the pressed sprite while held, the disabled colour while
// its own interactable flag is off.
class UISelectable : public Component, public PointerTarget {
public:
    bool interactable = true;
    // Navigation neighbours: the objects of the controls above and below this one; one that is
    // inactive counts as none. Unset, the control's row in a VerticalLayoutGroup gives them.
    ObjectRef selectOnUp;
    ObjectRef selectOnDown;
    Sprite highlightedSprite;
    Sprite pressedSprite;
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    // Own flag, every enclosing group's flag, and active.
    bool isInteractable() const;
    UISelectable* findSelectableOnUp() const;
    UISelectable* findSelectableOnDown() const;
    bool isSelected() const;
    void select();

    // The submit action (Return, Space, controller A on the selected control).
    virtual void submit() {}
    // A click released over the control.
    virtual void click() {}
    // Left and Right on the selected control (-1, +1); returns whether the control took it.
    virtual bool adjust(int /*direction*/) { return false; }
    // Whether Up and Down belong to the control just now (an open list) instead of moving on.
    virtual bool takesUpDown() const { return false; }

    // How the image on this object is drawn now.
    Sprite displayedSprite(const Sprite& base) const;
    Color stateTint() const;

    bool acceptsPointer() const override { return isInteractable(); }
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;

    static void describeSelectable(auto& f) {
        f.field("interactable", &UISelectable::interactable)
            .field("selectOnUp", &UISelectable::selectOnUp)
            .field("selectOnDown", &UISelectable::selectOnDown)
            .field("highlightedSprite", &UISelectable::highlightedSprite)
            .field("pressedSprite", &UISelectable::pressedSprite)
            .field("disabledColor", &UISelectable::disabledColor);
    }

    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
