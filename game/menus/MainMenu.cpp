#include "game/menus/MainMenu.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/Animator.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIText.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayClock.h"
#include "game/flow/UIFader.h"
#include "game/menus/ConfirmDialog.h"
#include "game/menus/MenuUi.h"
#include "game/menus/OptionsMenu.h"
#include "game/player/Player.h"
#include "game/rooms/SceneController.h"
#include "game/state/GameData.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/SaveManager.h"

namespace game {

using engine::SceneObject;

namespace {
const engine::Color white{1, 1, 1, 1};
const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

// The save file lives in the persistent data folder; without one there is no save file at all.
std::filesystem::path MainMenu::dataDir() const { return world().requireService<engine::Display>().persistentDataPath; }

bool MainMenu::saveFileExists() const { return !dataDir().empty() && game::saveFileExists(dataDir()); }

SceneObject* MainMenu::FindObject(SceneObject& parent, std::string_view name) {
    return SceneObject::findObject(parent, name);
}

void MainMenu::bindButtons() {
    bindButton(object(), "Start Game", [this] { newGame(); });
    bindButton(object(), "Load Game", [this] { loadGame(); });
    bindButton(object(), "Return", [this] { returnButton(); });
    bindButton(object(), "Quit", [this] { quitGame(); });
    bindButton(object(), "Options", [this] {
        requireMenu(world(), "Options_menu").require<OptionsMenu>().openMenu("Main_menu");
    });
}

void MainMenu::onCreate() {
    bindButtons();
    if (saveFileExists()) {
        requireLabel(object(), "Start Game").text = "New Game";
        NewGame = true;
    } else {
        SceneObject* load = FindObject(object(), "Load Game");
        if (!load) throw engine::MissingObject("'Load Game' under '" + object().name + "'");
        load->require<engine::UIButton>().interactable = false;
        requireLabel(object(), "Load Game").color = grey;
        NewGame = false;
    }
}

void MainMenu::onStart() {
    a = object().get<engine::AudioSource>();
    require<engine::Animator>("Player Sprite").setEnabled(false);
}

void MainMenu::onPhysicsStep() {
    NewGame = saveFileExists();
    // A statue may have written the save since the title opened: the button follows the file,
    // and its label follows the button.
    SceneObject* load = FindObject(object(), "Load Game");
    if (!load) throw engine::MissingObject("'Load Game' under '" + object().name + "'");
    auto& loadButton = load->require<engine::UIButton>();
    loadButton.interactable = NewGame;
    requireLabel(object(), "Load Game").color = loadButton.interactable ? white : grey;
    auto& start = requireLabel(object(), "Start Game");
    start.text = NewGame ? "New Game" : "Start Game";
    SceneObject* back = FindObject(object(), "Return");
    if (!back) throw engine::MissingObject("'Return' under '" + object().name + "'");
    if (!previousMenu.empty()) {
        start.text = "New Game";
        back->setActive(true);
    } else {
        back->setActive(false);
    }
}

void MainMenu::enableGame() {
    require<UIFader>("Health Bar").FadeIn();
    require<UIFader>("PauseButton").FadeIn();
    auto& gm = world().requireFirst<GameManager>();
    gm.hasStarted = true;
    if (auto* clock = world().findFirst<PlayClock>()) clock->restart();
    previousMenu.clear();
    gm.closeMenu("Main_menu");
}

void MainMenu::newGame() {
    playInterfaceSound(*this, a, audioSelect);
    // One press must never lose a saved game: the player says so first.
    if (saveFileExists()) {
        SceneObject* dialog = FindObject(object(), "New Game Confirm");
        if (!dialog) throw engine::MissingObject("'New Game Confirm' under '" + object().name + "'");
        dialog->require<ConfirmDialog>().Open([this] {
            playInterfaceSound(*this, a, audioSelect);
            startNewGame();
        });
        return;
    }
    startNewGame();
}

void MainMenu::startNewGame() {
    const std::string& refused = world().requireService<engine::Display>().savingRefused;
    if (!refused.empty() && saveFileExists()) {
        engine::logError("MainMenu: the save file is kept: " + refused);
    } else if (saveFileExists()) {
        try {
            deleteSaveFile(dataDir());
        } catch (const std::exception& e) {
            engine::logError(std::string("MainMenu: could not delete the save file: ") + e.what());
        }
    }
    if (previousMenu.empty()) {
        enableGame();
        return;
    }
    start(BlackoutTransitionNewGame());
    engine::log("new game");
}

// From the first step of a new game or a load the menu is on its way out: a second press of the
// same button, or of any other, must not start a second transition under the first's cover.
void MainMenu::stopTakingInput() { object().require<engine::UIGroup>().interactable = false; }

engine::Sequence MainMenu::BlackoutTransitionNewGame() {
    stopTakingInput();
    auto& blackout = require<UIFader>("Blackout");
    blackout.FadeIn(0.2f);
    co_await engine::waitSeconds(0.7);
    auto& player = require<Player>("Player");
    forgetWorldForNewGame();
    player.hp = 100;
    enableGame();
    world().requireFirst<GameManager>().hideClosedMenus();  // the title must not fade over the new game
    auto& controller = world().requireFirst<SceneController>();
    controller.aimAtStart();
    controller.LoadRoomCoroutine("Room 1", false);
    blackout.FadeOut(1);
    co_await engine::waitSeconds(0.3);
}

void MainMenu::loadGame() {
    playInterfaceSound(*this, a, audioSelect);
    start(BlackoutTransitionLoadGame());
}

engine::Sequence MainMenu::BlackoutTransitionLoadGame() {
    stopTakingInput();
    auto& gm = world().requireFirst<GameManager>();
    gm.gameState = GameState::Transition;
    auto& blackout = require<UIFader>("Blackout");
    blackout.FadeIn(0.3f);
    co_await engine::waitSeconds(1);
    // Whatever goes wrong in loading is said in one line; the cover comes off regardless, but not
    // before the saved room has replaced this one under it.
    std::optional<SaveFile> save;
    world().guarded(this, "reading the saved game", [&] { save = readSavedGame(); });
    if (!save) {
        keepPlaceAfterFailedLoad();
        blackout.FadeOut(0.3f);
        co_return;
    }
    enableGame();
    world().guarded(this, "loading the saved game", [&] { startSavedGame(std::move(*save)); });
    while (world().scenes().loadPending()) co_await engine::nextFrame();
    gm.hideClosedMenus();  // nor over the saved game
    blackout.FadeOut(1);
}

// A save that could not be read loses the player nothing: on the title they choose again, the
// notice shown; from a game in progress they are back in it, as "Return" leaves them.
void MainMenu::keepPlaceAfterFailedLoad() {
    auto& gm = world().requireFirst<GameManager>();
    gm.gameState = GameState::MainMenu;
    object().require<engine::UIGroup>().interactable = true;
    if (!previousMenu.empty()) returnButton();
}

void MainMenu::forgetWorldForNewGame() {
    if (auto* memory = world().findFirst<SaveManager>()) memory->rooms.clear();
    world().requireFirst<Player>().checkPoint.reset();
}

std::optional<SaveFile> MainMenu::readSavedGame() { return GameData::readSavedGame(world()); }
void MainMenu::startSavedGame(SaveFile save) { GameData::startSavedGame(world(), std::move(save)); }

void MainMenu::returnButton() {
    if (previousMenu.empty()) return;
    auto& gm = world().requireFirst<GameManager>();
    gm.gameState = GameState::InGame;
    previousMenu.clear();
    gm.closeMenu("Main_menu");
}

void MainMenu::quitGame() { world().requireService<engine::Display>().quit(); }

void MainMenu::updateSelector(engine::UISelectable& button) {
    updateMenuSelector(*this, a, audioHover, selector.get(), button);
}

void MainMenu::describe(engine::Fields<MainMenu>& f) {
    f.field("selector", &MainMenu::selector)
        .field("NewGame", &MainMenu::NewGame)
        .field("previousMenu", &MainMenu::previousMenu)
        .field("audioHover", &MainMenu::audioHover)
        .field("audioSelect", &MainMenu::audioSelect);
}

}  // namespace game
