#include "game/flow/GameManager.h"

#include "engine/ads/Advertising.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Display.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIGroup.h"
#include "game/flow/Selector.h"
#include "game/flow/UIFader.h"
#include "game/menus/ButtonNavigation.h"
#include "game/menus/ConfirmDialog.h"
#include "game/menus/MainMenu.h"
#include "game/player/Player.h"

namespace game {

using engine::SceneObject;

SceneObject* GameManager::FindObject(SceneObject& parent, std::string_view name) {
    return SceneObject::findObject(parent, name);
}

SceneObject* GameManager::menu(const std::string& name) {
    SceneObject* m = FindObject(world().require("Menu_UIPanel"), name);
    // A name that is no menu changes nothing: no frozen player behind a menu that never shows.
    if (!m) engine::logError("GameManager: no menu called '" + name + "' under 'Menu_UIPanel'");
    return m;
}

void GameManager::setPlayerFrozen(bool frozen) {
    require<engine::Animator>("Player Sprite").setEnabled(!frozen);
    // A menu closing over a door's transition leaves the body to the door.
    auto* player = world().require("Player").get<Player>();
    require<engine::RigidBody>("Player").setSimulated(!frozen && !(player && player->passingDoor));
}

void GameManager::resetCursor(SceneObject& m) {
    auto* cursor = m.getInChildren<Selector>(true);
    if (!cursor) throw engine::MissingObject("the cursor (Selector) of '" + m.name + "'");
    cursor->isMoving = false;
}

void GameManager::showMobileSupport(bool shown) {
    if (!world().requireService<engine::Display>().isPhone()) return;
    SceneObject* controls = FindObject(world().require("Canvas"), "Mobile Support");
    if (!controls) throw engine::MissingObject("'Mobile Support' under 'Canvas'");
    controls->setActive(shown);
}

void GameManager::openMenu(const std::string& name) { open(name, std::nullopt); }
void GameManager::openMenu(const std::string& name, float speed) { open(name, speed); }
void GameManager::closeMenu(const std::string& name) { close(name, std::nullopt); }
void GameManager::closeMenu(const std::string& name, float speed) { close(name, speed); }

void GameManager::open(const std::string& name, std::optional<float> speed) {
    SceneObject* m = menu(name);
    if (!m) return;
    if (const char* current = menuNameOf(gameState)) closeMenu(current);
    setPlayerFrozen(true);
    if (name == "Main_menu") {
        resetCursor(*m);
        gameState = GameState::MainMenu;
    } else if (name == "Pause_menu") {
        resetCursor(*m);
        gameState = GameState::PauseMenu;
    } else if (name == "Options_menu") {
        gameState = GameState::OptionsMenu;
    } else if (name == "Death_menu") {
        gameState = GameState::DeathMenu;
        setPlayerFrozen(false);
    }
    ++opened_[name];
    m->setActive(true);
    auto& fader = m->require<UIFader>();
    if (speed) fader.FadeIn(*speed);
    else fader.FadeIn();
    if (auto* navigation = m->get<ButtonNavigation>()) navigation->selectOnOpen();
    world().requireService<engine::Display>().cursorVisible = true;
    showMobileSupport(false);
}

void GameManager::close(const std::string& name, std::optional<float> speed) {
    SceneObject* m = menu(name);
    if (!m) return;
    setPlayerFrozen(false);
    gameState = GameState::InGame;
    auto& fader = m->require<UIFader>();
    if (speed) fader.FadeOut(*speed);
    else fader.FadeOut();
    start(disableMenu(fader, *m));
    world().requireService<engine::Display>().cursorVisible = false;
    showMobileSupport(true);
}

void GameManager::CloseAllMenus() {
    if (const char* current = menuNameOf(gameState)) closeMenu(current);
    gameState = GameState::InGame;
}

void GameManager::hideClosedMenus() {
    const char* shown = menuNameOf(gameState);
    SceneObject& panel = world().require("Menu_UIPanel");
    for (const char* name : {"Main_menu", "Pause_menu", "Options_menu", "Death_menu"}) {
        if (shown && std::string_view(shown) == name) continue;
        SceneObject* m = FindObject(panel, name);
        if (!m || !m->activeSelf()) continue;
        // Only its fade ends: the menu may be running what lifts the cover. Its closing (disableMenu)
        // hides it on its next frame.
        if (auto* fader = m->get<UIFader>()) {
            fader->stopAllSequences();
            fader->finished = true;
            if (fader->uiElement) fader->uiElement->alpha = 0;
        }
    }
}

engine::Sequence GameManager::disableMenu(UIFader& fader, SceneObject& m) {
    engine::ObjectRef menuRef = &m;
    const std::string name = m.name;
    const int openedBefore = opened_[name];
    // The flag is shared by every fade of this fader: whichever fade ends first lets this go.
    while (menuRef && !fader.finished) co_await engine::nextFrame();
    // A menu opened again since it was closed is showing: hiding it would leave the player
    // frozen behind nothing.
    if (menuRef && opened_[name] == openedBefore) menuRef->setActive(false);
}

// Escape in a main menu reached from the pause menu returns to play.
bool GameManager::returnFromMainMenu() {
    SceneObject* m = menu("Main_menu");
    auto* mainMenu = m ? m->get<MainMenu>() : nullptr;
    if (!mainMenu || mainMenu->previousMenu.empty()) return false;
    // A menu already on its way to a new game or a load goes nowhere else.
    if (!m->require<engine::UIGroup>().interactable) return false;
    // A question open over the menu takes the Escape as its own answer: play does not resume too.
    if (auto* question = m->getInChildren<ConfirmDialog>(); question && question->isOpen()) return false;
    mainMenu->previousMenu.clear();
    closeMenu("Main_menu");
    return true;
}

// B goes back, and the stick steps, while one of the four menus is shown; in play they are the
// player's.
void GameManager::takeMenuInput() {
    if (auto* input = world().service<engine::Input>())
        input->setMenuCheck(this, [this] { return menuNameOf(gameState) != nullptr; });
}

void GameManager::onDestroy() {
    if (auto* input = world().service<engine::Input>()) input->clearMenuCheck(this);
}

void GameManager::onCreate() {
    takeMenuInput();
    auto& display = world().requireService<engine::Display>();
    display.vSyncCount = 0;
    display.targetFrameRate = 60;
}

void GameManager::onStart() {
    takeMenuInput();  // for a world given its input after this manager was made
    engine::Advertising::of(world()).initialise(engine::advertisingGameId(world()), false);
    // A scene that begins straight in play has no menu to close, and closing one is what shows
    // the phone controls; show them here instead.
    if (gameState == GameState::InGame) showMobileSupport(true);
}

void GameManager::onFrame() {
    auto* input = world().service<engine::Input>();
    if (!input || !input->getKeyDown("Escape")) return;
    // Escape over an advertisement dismisses the advertisement, and only that.
    if (gameState == GameState::InGame && engine::Advertising::of(world()).isShowing()) return;
    if (gameState == GameState::InGame) openMenu("Pause_menu");
    else if (gameState == GameState::MainMenu && returnFromMainMenu()) {
    } else if (gameState == GameState::PauseMenu) closeMenu("Pause_menu");
}

void GameManager::onApplicationPause(bool) {
    if (world().requireService<engine::Display>().isPhone() && gameState == GameState::InGame &&
        !engine::Advertising::of(world()).isShowing())
        openMenu("Pause_menu");
}

void GameManager::describe(engine::Fields<GameManager>& f) {
    f.field("gameState", &GameManager::gameState).field("hasStarted", &GameManager::hasStarted);
}

}  // namespace game
