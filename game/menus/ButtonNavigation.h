#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace game {

// W and S move the selection of the main or pause menu to the button above or below, as the
// buttons' own navigation links say, with the menu's hover sound and cursor slide. Activating the
// selected button is the user interface's own submit.
class ButtonNavigation : public engine::Component {
public:
    engine::ObjectRef start;
    engine::ObjectRef current;
    int buttons = 0;

    void setCurrentButton(engine::SceneObject* newb) { current = newb; }

    static void describe(engine::Fields<ButtonNavigation>& f);
    void onStart() override;
    void onFrame() override;

private:
    template <class Menu>
    void navigate(Menu& menu);
    template <class Menu>
    void move(Menu& menu, bool up);
};

}  // namespace game
