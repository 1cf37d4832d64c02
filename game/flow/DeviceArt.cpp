/*
 * Chooses one of three sprites each frame from the last device used, and writes it to the image on
 * the same object.
 */
#include "game/flow/DeviceArt.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/UIImage.h"

namespace game {

void DeviceArt::onCreate() {
    // Must be saved before show() first overwrites the image's sprite, or the keyboard picture
    // could not be brought back later.
    keyboardSprite_ = object().require<engine::UIImage>().sprite;
    show();
}

void DeviceArt::onFrame() { show(); }

void DeviceArt::show() {
    using Device = engine::Input::Device;
    auto* input = world().service<engine::Input>();
    Device device = input ? input->lastDevice() : Device::None;
    if (device == Device::None) {
        auto* display = world().service<engine::Display>();
        device = display && display->isPhone() ? Device::Touch : Device::Keyboard;
    }
    const engine::Sprite* picture = &keyboardSprite_;
    // An empty pad or phone sprite leaves the keyboard picture in place, so either may be left
    // unset.
    if (device == Device::Controller && !padSprite.empty()) picture = &padSprite;
    if (device == Device::Touch && !phoneSprite.empty()) picture = &phoneSprite;
    object().require<engine::UIImage>().sprite = *picture;
}

void DeviceArt::describe(engine::Fields<DeviceArt>& f) {
    f.field("padSprite", &DeviceArt::padSprite).field("phoneSprite", &DeviceArt::phoneSprite);
}

}  // namespace game
