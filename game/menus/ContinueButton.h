#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Sequence.h"

namespace game {

// "Continue" on the death menu: asks for the "OnDeath" advertisement without waiting for it,
// closes the menu and respawns the player at the last checkpoint in the same frame.
class ContinueButton : public engine::Component {
public:
    void Continue();
    engine::Sequence waitForDeathMenu();

    static void describe(engine::Fields<ContinueButton>&) {}  // no fields: what it needs is found when it is pressed
    void onCreate() override;
};

}  // namespace game
