/*
 * Starts the title's fade-out, then caps its alpha at the main menu's once the game state is no
 * longer MainMenu.
 */
#include "game/flow/CanvasTitle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIGroup.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIFader.h"

namespace game {

void CanvasTitle::onStart() { object().require<UIFader>().FadeOut(); }

void CanvasTitle::onFrame() {
    auto* fader = object().get<UIFader>();
    engine::UIGroup* title = fader ? fader->uiElement.get() : nullptr;
    if (!title || title->alpha <= 0) return;
    auto* gm = world().findFirst<GameManager>();
    if (!gm || gm->gameState == GameState::MainMenu) return;
    const engine::SceneObject* menu = world().find("Main_menu");
    const auto* menuGroup = menu ? menu->get<engine::UIGroup>() : nullptr;
    // A missing menu or group counts as alpha 0, so the title is then hidden at once.
    const float menuAlpha = menuGroup ? menuGroup->alpha : 0;
    // The cap only lowers: a title at 0.8 over a menu at 0.3 drops to 0.3, but one at 0.2 stays.
    if (title->alpha <= menuAlpha) return;
    fader->stopAllSequences();  // its own slow fade would raise it again at the end of the frame
    fader->finished = true;
    title->alpha = menuAlpha;
}

}  // namespace game
