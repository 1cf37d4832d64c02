/*
 * Hooks the button's click to Continue, which requests the advertisement and then starts a
 * sequence that closes the death menu, returns the player to the checkpoint and rebuilds the
 * joystick.
 */
#include "game/menus/ContinueButton.h"

#include "engine/ads/Advertising.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "game/flow/GameManager.h"
#include "game/flow/MobileSupport.h"
#include "game/menus/MenuUi.h"
#include "game/player/Player.h"

namespace game {

void ContinueButton::onCreate() {
    if (auto* button = object().get<engine::UIButton>()) button->onClick.push_back([this] { Continue(); });
}

void ContinueButton::Continue() {
    engine::Advertising::of(world()).show("OnDeath");
    start(waitForDeathMenu());
}

engine::Sequence ContinueButton::waitForDeathMenu() {
    // The loop below waits for the menu to be active, not for it to finish closing, so a menu
    // still up causes no delay.
    world().requireFirst<GameManager>().closeMenu("Death_menu", 0.5f);
    while (!requireMenu(world(), "Death_menu").activeSelf()) co_await engine::nextFrame();
    require<Player>("Player").GetCheckpoint();
    rebuildFixedJoystick(world());
}

}  // namespace game
