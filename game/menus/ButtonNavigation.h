#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"

namespace engine {
class UISelectable;
}

namespace game {

// Moves the selection of the menu it sits on to the control above or below (W/S, the arrows, the
// d-pad, Tab and Shift+Tab), as the controls' own navigation links say, with the menu's hover
// sound and cursor slide. It acts only while its menu is the one shown, and its cursor follows the
// selection wherever it comes from (the mouse, a dialog). Activating the selected control is the
// user interface's own submit.
class ButtonNavigation : public engine::Component {
public:
    engine::ObjectRef start;
    engine::ObjectRef current;
    int buttons = 0;
    // The hover sound of a menu that has none of its own (the options and death menus).
    std::vector<engine::AudioClip> audioHover;

    void setCurrentButton(engine::SceneObject* newb) { current = newb; }
    // A menu that opens has one selected control with the cursor already on it: `start`, or
    // `resumeAt` (where the player left it before a menu opened from this one) while it can be shown.
    void selectOnOpen(engine::SceneObject* resumeAt = nullptr);

    static void describe(engine::Fields<ButtonNavigation>& f);
    void onStart() override;
    void onFrame() override;

private:
    bool menuShown() const;
    void followSelection();
    void move(bool up);
    void showCursorOn(engine::UISelectable& control);
};

}  // namespace game
