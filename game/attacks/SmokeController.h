#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Removes a finished effect: the first frame its particle system is no longer alive.
class SmokeController : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> ps;

    void onFrame() override;
    static void describe(engine::Fields<SmokeController>& f);
};

}  // namespace game
