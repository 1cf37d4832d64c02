#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace game {

class UIFader;

// The movement, attack and roll hints shown on a phone: the first touches of the screen fade
// them away for good.
class ControlFader : public engine::Component {
public:
    engine::Ref<UIFader> movement;
    engine::Ref<UIFader> attack;
    engine::Ref<UIFader> roll;

    void onFrame() override;
    static void describe(engine::Fields<ControlFader>& f);
};

}  // namespace game
