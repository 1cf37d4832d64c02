#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace game {

// Shows the player's health as one of a series of pictures, full health first; reddens and swells
// while the player is hurt.
class HealthBar : public engine::Component {
public:
    float hpMax = 0;
    float hp = 0;
    float lostHealth = 0;
    float range = 0;
    std::vector<engine::Sprite> healthBarSprite;
    engine::Sprite noHealthSprite;  // shown at 0 hp: the series' last picture still shows a heart
    int numberOfSprites = 0;
    engine::ObjectRef player;

    void Hit();
    // The picture for the current lostHealth, or -1 when none applies (health above maximum).
    int spriteIndex() const;

    void onStart() override;
    void onFrame() override;
    static void describe(engine::Fields<HealthBar>& f);

private:
    void copyFrom(const class Player& p);
    void showSprite();
};

}  // namespace game
