#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"

namespace game {

class UIFader;

// The movement, attack, roll and pause hints shown on a phone: the first touches of the screen
// fade them away for good, all four together.
class ControlFader : public engine::Component {
public:
    engine::Ref<UIFader> movement;
    engine::Ref<UIFader> attack;
    engine::Ref<UIFader> roll;
    engine::Ref<UIFader> pause;

    void onFrame() override;
    static void describe(engine::Fields<ControlFader>& f);
};

}  // namespace game
