#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"

namespace game {

// The warning line of a laser: turned to a random angle, carried by its shooter for a moment,
// then replaced by the beam itself, which the shooter carries on.
class LaserIndicator : public engine::Component {
public:
    float randomAngle = 0;
    engine::TemplateRef laser;

    engine::Sequence Delay();

    void onStart() override;
    static void describe(engine::Fields<LaserIndicator>& f);
};

}  // namespace game
