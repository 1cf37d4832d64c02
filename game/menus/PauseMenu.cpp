/*
 * Turns the pause menu's buttons into calls on the game manager and the display, and hands over to
 * the other menus. Both ways into another menu leave the name Pause_menu behind as that menu's
 * previousMenu. The level counter is rewritten from the active scene every frame, so it needs no
 * notice of a room change.
 */
#include "game/menus/PauseMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/ui/UIText.h"
#include "game/flow/GameManager.h"
#include "game/menus/ButtonNavigation.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuUi.h"
#include "game/menus/OptionsMenu.h"

namespace game {

using engine::SceneObject;

void PauseMenu::onCreate() {
    bindButton(object(), "Resume", [this] { closeMenu(); });
    bindButton(object(), "Main Menu", [this] { loadMainMenu(); });
    bindButton(object(), "Pause Quit", [this] { quitGame(); });
    bindButton(object(), "Pause Options", [this] {
        // The options menu closes this one itself and keeps the name for its way back, so nothing
        // is closed here.
        requireMenu(world(), "Options_menu").require<OptionsMenu>().openMenu("Pause_menu");
    });
}

void PauseMenu::onStart() { a = object().get<engine::AudioSource>(); }

void PauseMenu::onFrame() { require<engine::UIText>("LevelCounter").text = world().scenes().activeName(); }

void PauseMenu::openMenu() { world().requireFirst<GameManager>().openMenu("Pause_menu"); }

void PauseMenu::closeMenu() { world().requireFirst<GameManager>().closeMenu("Pause_menu"); }

void PauseMenu::loadMainMenu() {
    auto& gm = world().requireFirst<GameManager>();
    gm.closeMenu("Pause_menu", 0.3f);
    gm.openMenu("Main_menu", 0.3f);
    auto& mainMenu = requireMenu(world(), "Main_menu");
    mainMenu.require<MainMenu>().previousMenu = "Pause_menu";
    // Reached from play, the menu opens on the way back: a Return pressed out of habit resumes the
    // game rather than starting it over.
    SceneObject* back = SceneObject::findObject(mainMenu, "Return");
    // Both must be there; without them the main menu still opens, but no button is switched on or
    // chosen for it here.
    if (auto* navigation = mainMenu.get<ButtonNavigation>(); navigation && back) {
        back->setActive(true);
        navigation->selectOnOpen(back);
    }
}

void PauseMenu::quitGame() { world().requireService<engine::Display>().quit(); }

void PauseMenu::updateSelector(engine::UISelectable& button) {
    updateMenuSelector(*this, a, audioHover, selector.get(), button);
}

void PauseMenu::describe(engine::Fields<PauseMenu>& f) {
    f.field("selector", &PauseMenu::selector)
        .field("audioHover", &PauseMenu::audioHover)
        .field("audioSelect", &PauseMenu::audioSelect);
}

}  // namespace game
