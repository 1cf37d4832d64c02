#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"

namespace game {

// The swing's hit area, a child of the player for exactly as long as its swing animation lasts.
// Hands whatever it touches to that thing's own hit routine; the damage is theirs to apply.
class PlayerAttack : public engine::Component {
public:
    std::vector<engine::AudioClip> audioIndex;
    // A rock golem takes no harm from the sword; a clink and a spark where the blade meets it
    // tell the player so, and that something else must hurt it.
    std::vector<engine::AudioClip> audioGlance;
    engine::TemplateRef glance;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    static void describe(engine::Fields<PlayerAttack>& f);

private:
    void glanceOff(engine::SceneObject& golem);
};

}  // namespace game
