#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/render/Sprite.h"

namespace game {

// Shows a picture drawn for the device the player is using: the image's own sprite for the
// keyboard, `padSprite` for a controller, `phoneSprite` for the touch screen (a hint with the
// d-pad and X rather than W A S D and J). It follows the player from one device to another, frame
// by frame; before any input, a phone shows its touch picture and a desktop its keyboard one.
class DeviceArt : public engine::Component {
public:
    engine::Sprite padSprite;
    engine::Sprite phoneSprite;

    void onCreate() override;
    void onFrame() override;
    static void describe(engine::Fields<DeviceArt>& f);

private:
    void show();
    engine::Sprite keyboardSprite_;
};

}  // namespace game
