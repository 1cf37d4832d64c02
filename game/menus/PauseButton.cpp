/*
 * Hooks the button on the same object to the pause menu; the game state is checked at each press,
 * not when hooking up.
 */
#include "game/menus/PauseButton.h"

#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "game/flow/GameManager.h"

namespace game {

void PauseButton::onCreate() {
    if (auto* button = object().get<engine::UIButton>()) button->onClick.push_back([this] { openPause(); });
}

void PauseButton::openPause() {
    auto& gm = world().requireFirst<GameManager>();
    if (gm.gameState == GameState::InGame) gm.openMenu("Pause_menu");
}

}  // namespace game
