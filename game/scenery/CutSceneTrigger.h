#pragma once
#include "engine/core/Component.h"

namespace game {

// The boss room's doorway: the first body to walk in starts the boss cut scene, and the trigger
// goes until the room is loaded again.
class CutSceneTrigger : public engine::Component {
public:
    void onTriggerEnter(engine::SceneObject& other) override;
};

}  // namespace game
