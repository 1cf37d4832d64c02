// GameManager over the game's own canvas template, with a player whose animation and body can
// be frozen: menus by name, Escape by state, the pause on phones, and the authored menus.
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/ads/Advertising.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Display.h"
#include "engine/render/Animator.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGroup.h"
#include "game/GameComponents.h"
#include "game/flow/GameManager.h"
#include "game/flow/Selector.h"
#include "game/flow/UIFader.h"

using namespace engine;
using namespace game;

namespace {

// Writes down, every frame, whether the player could move.
class FreedomProbe : public Component {
public:
    // Owned by the test and set in the initialiser, since `onFrame` writes through it from the
    // first frame.
    std::vector<bool>* free = nullptr;
    void onFrame() override {
        bool animates = world().require("Player Sprite").require<Animator>().enabled();
        bool moves = world().require("Player").require<RigidBody>().simulated();
        // Either half is enough to count as free, so a frame in which only the body or only the
        // animation came back is caught too.
        free->push_back(animates || moves);
    }
};

struct Menus : ::testing::Test {
    Headless h;
    SceneObject* canvas = nullptr;
    GameManager* gm = nullptr;
    RigidBody* body = nullptr;
    Animator* animator = nullptr;

    // The Game Manager is made last, when the canvas and the player it acts on already exist. The
    // closing step lets its start run, so each test begins on the main menu with start-up done.
    Menus() {
        registerGameComponents();
        canvas = &h.world.templates().instantiate("Prefabs/UI/Canvas", Vec3{});
        auto& player = h.world.create("Player");
        body = &player.add<RigidBody>();
        animator = &h.world.create("Player Sprite", &player).add<Animator>();
        gm = &h.world.create("Game Manager").add<GameManager>([](GameManager& g) { g.gameState = GameState::MainMenu; });
        h.step();
    }

    // Finds inactive menus as well, which most of these tests rely on. The name must exist,
    // because the result is dereferenced at once.
    SceneObject& menu(const char* name) { return *GameManager::FindObject(*canvas, name); }
    bool frozen() const { return !animator->enabled() && !body->simulated(); }
    // Not the opposite of `frozen`: a player with only one half switched off is neither, so a test
    // has to ask for the exact state it means.
    bool unfrozen() const { return animator->enabled() && body->simulated(); }
    void settle() { h.step(40); }  // longer than any menu fade (0.5 s)
    // The key is down for one frame. Its release is set without a step and is seen in the next
    // frame.
    void escape() {
        h.input.keyDown("Escape");
        h.step();
        h.input.keyUp("Escape");
    }
};

}  // namespace

TEST_F(Menus, CreateTurnsVsyncOffAndStartInitialisesAdvertisingFromTheSetting) {
    EXPECT_EQ(h.display.vSyncCount, 0);
    EXPECT_EQ(h.display.targetFrameRate, 60);
    // The game ID and the test mode are read from the in-house implementation, so the cast has to
    // succeed before the test goes on.
    auto* ads = dynamic_cast<InHouseAdvertising*>(&Advertising::of(h.world));
    ASSERT_TRUE(ads);
    EXPECT_TRUE(ads->isInitialised());
    EXPECT_EQ(ads->gameId(), advertisingGameId(h.world));
    EXPECT_FALSE(ads->gameId().empty());
    EXPECT_FALSE(ads->testMode());
}

TEST_F(Menus, OpeningTheOptionsFromThePauseMenuNeverShowsAFreePlayer) {
    gm->gameState = GameState::InGame;
    gm->openMenu("Pause_menu");
    settle();
    std::vector<bool> free;
    // Added once the pause menu has settled, so that only frames from the switch onwards are
    // recorded.
    h.world.create("Probe").add<FreedomProbe>([&](FreedomProbe& p) { p.free = &free; });
    // Opening the options closes the pause menu on the way, and closing a menu frees the player.
    // The player must be frozen again before the call returns, which is why the next checks run
    // before any step.
    gm->openMenu("Options_menu", 0.3f);
    EXPECT_EQ(gm->gameState, GameState::OptionsMenu);
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(menu("Pause_menu").get<UIGroup>()->interactable) << "the pause menu was closed on the way";
    EXPECT_TRUE(menu("Options_menu").activeSelf());
    settle();
    EXPECT_FALSE(menu("Pause_menu").activeSelf());
    EXPECT_EQ(std::count(free.begin(), free.end(), true), 0);
}

// Unlike the pause and options menus, this one leaves both the animation and the body running.
TEST_F(Menus, TheDeathMenuLeavesThePlayerFree) {
    gm->gameState = GameState::InGame;
    gm->openMenu("Death_menu");
    EXPECT_EQ(gm->gameState, GameState::DeathMenu);
    EXPECT_TRUE(unfrozen());
    EXPECT_TRUE(menu("Death_menu").activeSelf());
    EXPECT_FALSE(menu("Mobile Support").activeSelf()) << "desktop: never touched";
    settle();
    EXPECT_EQ(menu("Death_menu").get<UIGroup>()->alpha, 1);
}

TEST_F(Menus, AClosedMenuGoesInactiveOnlyAfterItsFadeHasFinished) {
    gm->gameState = GameState::InGame;
    gm->openMenu("Pause_menu");
    settle();
    auto& pause = menu("Pause_menu");
    auto& fader = *pause.get<UIFader>();
    ASSERT_FLOAT_EQ(fader.lerpTime, 0.5f);
    // The state, the player and the mouse cursor change within the call; only switching the menu
    // off waits for the fade.
    gm->closeMenu("Pause_menu");
    EXPECT_EQ(gm->gameState, GameState::InGame);
    EXPECT_TRUE(unfrozen());
    EXPECT_FALSE(h.display.cursorVisible);
    // At 60 frames a second the 0.5 s fade takes 30 frames. After 29 a little alpha is left, the
    // 30th finishes the fade, and the 31st makes the menu inactive.
    h.step(29);
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_GT(pause.get<UIGroup>()->alpha, 0);
    h.step();  // the fade ends at the end of this frame...
    EXPECT_TRUE(fader.finished);
    EXPECT_TRUE(pause.activeSelf()) << "...and the menu stays until the next frame's step";
    h.step();
    EXPECT_FALSE(pause.activeSelf());
}

TEST_F(Menus, ReopeningThePauseMenuResetsItsCursor) {
    gm->gameState = GameState::InGame;
    gm->openMenu("Pause_menu");
    // The reference stays good through the close below, since a closed menu is made inactive and
    // not destroyed.
    auto& cursor = *menu("Pause_menu").getInChildren<Selector>(true);
    cursor.isMoving = true;  // as when the menu closed in the middle of a slide
    gm->closeMenu("Pause_menu");
    settle();
    ASSERT_FALSE(menu("Pause_menu").activeSelf());
    gm->openMenu("Pause_menu");
    // Checked with no step in between, so the reset has to happen inside `openMenu`, not in the
    // cursor's next frame.
    EXPECT_FALSE(cursor.isMoving);
    EXPECT_TRUE(menu("Pause_menu").activeSelf());
    EXPECT_TRUE(h.display.cursorVisible);
    settle();
    EXPECT_EQ(menu("Pause_menu").get<UIGroup>()->alpha, 1);
}

TEST_F(Menus, AMenuReopenedBeforeItsCloseEndedStaysShown) {
    gm->gameState = GameState::InGame;
    gm->openMenu("Pause_menu");
    settle();
    gm->closeMenu("Pause_menu");
    // Twelve frames are 0.2 s into the 0.5 s fade, so the close is still waiting to switch the
    // menu off. It would do so about 19 frames later, well within the 40 of `settle`, and the
    // reopening has to prevent that.
    h.step(12);
    gm->openMenu("Pause_menu");
    settle();
    EXPECT_EQ(gm->gameState, GameState::PauseMenu);
    EXPECT_TRUE(menu("Pause_menu").activeSelf()) << "the earlier close must not hide the open menu";
    EXPECT_EQ(menu("Pause_menu").get<UIGroup>()->alpha, 1);
}

// Root has the children A, a second X and the inactive Hidden; the first X sits two levels below
// A, inside A1, and still wins over Root's own child. Inactive branches are searched as well, and
// nothing outside the given root is, so A does not find Hidden.
TEST_F(Menus, FindObjectSearchesTheWholeSubtreeParentFirst) {
    auto& root = h.world.create("Root");
    auto& a = h.world.create("A", &root);
    auto& deep = h.world.create("X", &h.world.create("A1", &a));
    h.world.create("X", &root);
    auto& hidden = h.world.create("Hidden", &root);
    hidden.setActive(false);
    auto& inside = h.world.create("Inside", &hidden);
    EXPECT_EQ(GameManager::FindObject(root, "Root"), &root);
    EXPECT_EQ(GameManager::FindObject(root, "X"), &deep) << "depth first: a's subtree before root's later children";
    EXPECT_EQ(GameManager::FindObject(root, "Inside"), &inside);
    EXPECT_EQ(GameManager::FindObject(root, "x"), nullptr) << "case counts";
    EXPECT_EQ(GameManager::FindObject(a, "Hidden"), nullptr);
}

TEST_F(Menus, EscapeActsByState) {
    struct Case {
        GameState before, after;
    };
    // Escape switches between play and pause. In the other four states it must change nothing.
    for (auto c : {Case{GameState::InGame, GameState::PauseMenu}, Case{GameState::PauseMenu, GameState::InGame},
                   Case{GameState::MainMenu, GameState::MainMenu}, Case{GameState::OptionsMenu, GameState::OptionsMenu},
                   Case{GameState::DeathMenu, GameState::DeathMenu}, Case{GameState::Transition, GameState::Transition}}) {
        gm->CloseAllMenus();
        settle();
        // The pause case needs a menu that is really open, because Escape has to close it. For the
        // other states setting the field is enough.
        if (c.before == GameState::PauseMenu) gm->openMenu("Pause_menu");
        else gm->gameState = c.before;
        escape();
        EXPECT_EQ(gm->gameState, c.after) << static_cast<int>(c.before);
    }
}

TEST_F(Menus, OnAPhoneTheApplicationPauseOpensThePauseMenuUnlessAnAdShows) {
    auto& ads = Advertising::of(h.world);
    struct Case {
        bool phone;
        GameState state;
        bool ad, paused;
        GameState after;
    };
    // The pause menu opens only on a phone, in play and with no ad showing. The cases after the
    // second each break one of these conditions.
    for (auto c : {Case{true, GameState::InGame, false, true, GameState::PauseMenu},
                   Case{true, GameState::InGame, false, false, GameState::PauseMenu},  // resume counts too
                   Case{true, GameState::InGame, true, true, GameState::InGame},
                   Case{false, GameState::InGame, false, true, GameState::InGame},
                   Case{true, GameState::Transition, false, true, GameState::Transition}}) {
        h.display.platform = c.phone ? Display::Platform::Phone : Display::Platform::Desktop;
        gm->gameState = c.state;
        if (c.ad) ads.show("OnDeath");
        ASSERT_EQ(ads.isShowing(), c.ad);
        h.world.sendApplicationPause(c.paused);
        EXPECT_EQ(gm->gameState, c.after) << c.phone << c.ad << c.paused;
        gm->CloseAllMenus();
        // An ad left open would still be showing in the next case, and the ASSERT above would end
        // the test there.
        if (c.ad) ui::clickByName(h.world, "Close");
        settle();
    }
}

TEST_F(Menus, OnAPhoneTheControlsHideWhileAMenuIsOpen) {
    // The platform changes after the canvas and manager were built, so the menu calls must read it
    // each time and not remember it from the start.
    h.display.platform = Display::Platform::Phone;
    gm->closeMenu("Main_menu");
    EXPECT_TRUE(menu("Mobile Support").activeSelf());
    gm->openMenu("Pause_menu");
    EXPECT_FALSE(menu("Mobile Support").activeSelf());
    gm->openMenu("Death_menu");
    EXPECT_FALSE(menu("Mobile Support").activeSelf());
    gm->closeMenu("Death_menu");
    EXPECT_TRUE(menu("Mobile Support").activeSelf());
}

TEST_F(Menus, CloseAllMenusOutsideAMenuOnlySetsInGame) {
    for (GameState s : {GameState::InGame, GameState::Transition}) {
        gm->gameState = s;
        // Serves as a marker: closing a menu would switch the body back on, so a body that stays
        // off proves none was closed.
        body->setSimulated(false);
        gm->CloseAllMenus();
        EXPECT_EQ(gm->gameState, GameState::InGame);
        EXPECT_FALSE(body->simulated()) << "no close ran";
    }
    // From a real menu state the same call does close the menu, which frees the player and stops
    // the menu taking clicks.
    gm->gameState = GameState::MainMenu;
    gm->CloseAllMenus();
    EXPECT_TRUE(unfrozen());
    EXPECT_FALSE(menu("Main_menu").get<UIGroup>()->interactable);
}

TEST_F(Menus, AnUnknownMenuNameChangesNothing) {
    gm->closeMenu("Main_menu");  // play begins, the player free
    // Capturing starts after the valid close, so the two errors counted at the end are one for
    // each unknown name. The first differs from the real name only by a space in place of the
    // underscore.
    LogCapture log;
    gm->openMenu("Pause menu");
    gm->closeMenu("Nope", 0.3f);
    EXPECT_EQ(gm->gameState, GameState::InGame);
    EXPECT_TRUE(unfrozen());
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(Menus, TheAuthoredCanvasStartsOnTheTitleScreen) {
    for (const char* name : {"Main_menu", "Pause_menu", "Options_menu", "Death_menu", "Blackout", "Room Transition",
                             "Health Bar", "PauseButton"}) {
        auto& o = menu(name);
        auto* fader = o.get<UIFader>();
        ASSERT_TRUE(fader) << name;
        // Each fader must drive the group on its own object; one wired to another object's group
        // would fade the wrong thing.
        EXPECT_EQ(fader->uiElement, o.get<UIGroup>()) << name;
        // The health bar and the pause button fade in when play begins.
        bool shown = std::string(name) == "Main_menu";
        EXPECT_EQ(fader->uiElement->alpha > 0, shown) << name;
        EXPECT_EQ(fader->uiElement->blocksPointer, shown) << name << ": hidden groups let clicks through";
    }
    // The closed menus are inactive as well as transparent, which takes their buttons out of
    // reach.
    for (const char* name : {"Main_menu", "Pause_menu", "Options_menu", "Death_menu"})
        EXPECT_EQ(menu(name).activeSelf(), std::string(name) == "Main_menu") << name;
    EXPECT_TRUE(menu("Main_menu").getInChildren<Selector>(true));
    EXPECT_TRUE(menu("Pause_menu").getInChildren<Selector>(true));
    for (const char* name : {"Start Game", "Load Game", "Return", "Options", "Quit", "Resume", "Main Menu", "LevelCounter",
                             "Music Slider", "Master Slider", "Fullscreen Toggle", "Quality Dropdown", "Back", "Continue"})
        EXPECT_TRUE(GameManager::FindObject(*canvas, name)) << name;
    EXPECT_FALSE(menu("Mobile Support").activeSelf());
    // FindObject found this button just above, yet a click does not, since its menu is inactive.
    EXPECT_EQ(ui::click(h.world, "Resume"), ui::ClickResult::NoSuchElement) << "the pause menu is closed";
}

TEST_F(Menus, AClickOnAButtonOfAFadingOutMenuDoesNothing) {
    gm->gameState = GameState::InGame;
    gm->openMenu("Pause_menu");
    settle();
    int resumed = 0;
    // An extra handler added behind the authored ones, to count the clicks that get through.
    menu("Resume").require<UIButton>().onClick.push_back([&] { ++resumed; });
    EXPECT_TRUE(ui::clickByName(h.world, "Resume"));
    gm->closeMenu("Pause_menu");
    // No frame has passed since the close, so the menu still has its full alpha. Only the cleared
    // interactable flag can refuse the click.
    EXPECT_FALSE(ui::clickByName(h.world, "Resume")) << "still on screen, no longer interactable";
    EXPECT_EQ(resumed, 1);
}
