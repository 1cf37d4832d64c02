#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"

namespace engine {
class UIRect;
}

namespace game {

class Enemy;

// The boss's health across the top of the screen: it fades in once the boss is awake (the player
// within its reach, the cut scene included), empties blow by blow, and goes with the boss. The
// part a blow takes stays lit for a moment and then drains, so each hit reads as one notch.
class BossHealthBar : public engine::Component {
public:
    engine::Ref<engine::UIRect> fill;  // anchored on the left; its width is the health left
    engine::Ref<engine::UIRect> lost;  // behind the fill: what the last blows took
    float width = 236;                 // the fill's width at full health, in canvas units
    float fadeSeconds = 0.4f;
    float lostHoldSeconds = 0.35f;     // the lit part waits this long before it drains
    float lostDrainPerSecond = 0.8f;   // of the whole bar
    float shown = 0;                   // the health shown, 0 to 1
    float lostShown = 0;               // where the lit part ends, 0 to 1

    void onFrame() override;
    static void describe(engine::Fields<BossHealthBar>& f);

private:
    Enemy* awakeBoss();
    engine::Ref<Enemy> boss_;
    float holdLeft_ = 0;
};

}  // namespace game
