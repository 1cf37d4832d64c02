#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// The on-screen pause button: opens the pause menu, only during play.
class PauseButton : public engine::Component {
public:
    void openPause();

    static void describe(engine::Fields<PauseButton>&) {}  // no fields: what it needs is found when it is pressed
    void onCreate() override;
};

}  // namespace game
