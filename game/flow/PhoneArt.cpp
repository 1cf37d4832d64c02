/*
 * Puts phoneSprite on the object's image at creation; without a display service, a phone or a
 * phone sprite the authored picture stays.
 */
#include "game/flow/PhoneArt.h"

#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/ui/UIImage.h"

namespace game {

void PhoneArt::onCreate() {
    auto* display = world().service<engine::Display>();
    if (!display || !display->isPhone() || phoneSprite.empty()) return;
    object().require<engine::UIImage>().sprite = phoneSprite;
}

void PhoneArt::describe(engine::Fields<PhoneArt>& f) { f.field("phoneSprite", &PhoneArt::phoneSprite); }

}  // namespace game
