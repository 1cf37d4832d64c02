#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace game {

// Shows the touch version of a picture on phones (a hint drawing a finger on the joystick rather
// than the W A S D keys). Swapped once, when created.
class PhoneArt : public engine::Component {
public:
    engine::Sprite phoneSprite;

    void onCreate() override;
    static void describe(engine::Fields<PhoneArt>& f);
};

}  // namespace game
