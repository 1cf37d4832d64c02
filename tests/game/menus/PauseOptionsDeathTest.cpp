// The pause, options and death menus over the authored canvas: where each button leads, the options
// applied at once, and continuing after death.
#include <gtest/gtest.h>

#include "engine/ads/Advertising.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/input/FixedJoystick.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIToggle.h"
#include "game/flow/MobileSupport.h"
#include "tests/game/menus/MenuWorld.h"

using namespace engine;
using namespace game;
using testing_support::MenuWorld;

// Each state gets a fresh world, so a menu opened in one round can't affect the next. Only InGame
// may turn into PauseMenu; the other three must come out unchanged.
TEST(PauseMenu, ThePauseButtonOpensThePauseMenuOnlyInPlay) {
    for (GameState s : {GameState::InGame, GameState::Transition, GameState::MainMenu, GameState::DeathMenu}) {
        MenuWorld m(false);
        m.play();
        // Written straight into the manager after play has begun, so the state is the only thing
        // that differs between rounds. The result of the click is ignored because the state
        // afterwards is what counts.
        m.gm->gameState = s;
        m.click("PauseButton");
        EXPECT_EQ(m.gm->gameState, s == GameState::InGame ? GameState::PauseMenu : s) << static_cast<int>(s);
    }
}

TEST(PauseMenu, ResumeGoesBackToPlayAndTheCounterNamesTheRoomShown) {
    MenuWorld m(false);
    m.play();
    // Loads the room by name so that the counter has a known scene to show when the menu opens.
    m.h.world.scenes().loadNow("Room 1");
    m.pause();
    EXPECT_EQ(m.named("LevelCounter").require<UIText>().text, "Room 1");
    ASSERT_TRUE(m.click("Resume"));
    // Checked before any step: the state changes with the click itself, while the menu object only
    // goes inactive once its fade has run, hence the settle before the next check.
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
    m.settle();
    EXPECT_FALSE(m.named("Pause_menu").activeSelf());
}

// Options opened from one menu: Escape and both back forms return there; the form without a flag
// returns to play once play has begun.
TEST(OptionsMenu, ReturnsToTheMenuThatOpenedIt) {
    enum How { Escape, BackTrue, BackFalse, BackButton, BackNoFlag };
    struct Case {
        bool fromPause;
        How how;
        GameState after;
        // Null where no menu should be up afterwards, as when the form without a flag leads back
        // into play.
        const char* shownAfter;
    };
    const Case cases[] = {
        {true, Escape, GameState::PauseMenu, "Pause_menu"},
        {true, BackTrue, GameState::PauseMenu, "Pause_menu"},
        {true, BackFalse, GameState::PauseMenu, "Pause_menu"},
        {true, BackButton, GameState::PauseMenu, "Pause_menu"},
        {true, BackNoFlag, GameState::InGame, nullptr},
        {false, Escape, GameState::MainMenu, "Main_menu"},
        {false, BackNoFlag, GameState::MainMenu, "Main_menu"},
    };
    for (const Case& c : cases) {
        // The way back is printed as its enum number, from 0 for Escape to 4 for BackNoFlag.
        SCOPED_TRACE(testing::Message() << (c.fromPause ? "from pause, " : "from title, ") << "case " << c.how);
        MenuWorld m(false);
        if (c.fromPause) {
            m.play();
            m.pause();
        }
        ASSERT_TRUE(m.click(c.fromPause ? "Pause Options" : "Options"));
        EXPECT_EQ(m.gm->gameState, GameState::OptionsMenu);
        m.settle();
        EXPECT_FALSE(m.named(c.fromPause ? "Pause_menu" : "Main_menu").activeSelf());
        switch (c.how) {
            case Escape: m.press({"Escape"}); break;
            case BackTrue: m.options().closeMenu(true); break;
            case BackFalse: m.options().closeMenu(false); break;
            case BackButton: EXPECT_TRUE(m.click("Back")); break;
            case BackNoFlag: m.options().closeMenu(); break;
        }
        // State and input must switch as soon as the menu is told to close, before any fade has
        // run. Only the Escape case has had a step by now, the one inside press.
        EXPECT_EQ(m.gm->gameState, c.after);
        EXPECT_FALSE(m.named("Options_menu").require<UIGroup>().interactable);
        m.h.step(20);  // the 0.3 s fades, and the frame after
        EXPECT_FALSE(m.named("Options_menu").activeSelf());
        if (c.shownAfter) {
            EXPECT_TRUE(m.shown(c.shownAfter));
            EXPECT_EQ(m.named(c.shownAfter).require<UIGroup>().alpha, 1);
        }
        // If the options menu and the pause menu both acted on the same Escape, the game would
        // slip on from PauseMenu to InGame. Waiting and checking the state again catches that.
        m.settle();
        EXPECT_EQ(m.gm->gameState, c.after) << "one Escape steps back once";
    }
}

TEST(OptionsMenu, EscapeIsIgnoredUntilAMenuHasOpenedIt) {
    MenuWorld m(false);
    // Opened through the manager, not through a menu's button, so the options have no menu on
    // record to return to and Escape must leave them open.
    m.gm->openMenu("Options_menu", 0.3f);
    m.press({"Escape"});
    EXPECT_EQ(m.gm->gameState, GameState::OptionsMenu);
}

// Before the first frame the dropdown shows the level in force; each option applies the level it
// names, and the blank first option changes nothing.
TEST(OptionsMenu, TheQualityDropdownShowsAndAppliesTheSameLevel) {
    // A new world per level, because the level has to be in force before the canvas is created.
    for (int level = 0; level < 6; ++level) {
        MenuWorld m(false, level);
        ASSERT_TRUE(m.click("Options"));
        m.h.step();
        auto& dropdown = m.named("Quality Dropdown").require<UIDropdown>();
        EXPECT_EQ(dropdown.caption(), Display::qualityNames[level]);
        EXPECT_EQ(m.h.display.qualityLevel, level) << "showing the level does not apply one";
    }
    // Starts at level 2 so that the first choice, level 0, is a real change.
    MenuWorld m(false, 2);
    ASSERT_TRUE(m.click("Options"));
    m.h.step();
    auto& dropdown = m.named("Quality Dropdown").require<UIDropdown>();
    // The blank entry shifts the list by one: choice 1 is level 0 and choice 6 is level 5.
    for (int choice = 1; choice <= 6; ++choice) {
        // A new capture for each choice, so the comparison below proves that one choice logs
        // exactly one line.
        LogCapture log;
        dropdown.setValue(choice);
        EXPECT_EQ(m.h.display.qualityLevel, choice - 1);
        EXPECT_EQ(dropdown.caption(), Display::qualityNames[choice - 1]);
        EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("Quality settings set to '") +
                                                        Display::qualityNames[choice - 1] + "'"});
    }
    LogCapture log;
    dropdown.setValue(0);
    // Still 5, the level left by choice 6 in the loop above.
    EXPECT_EQ(m.h.display.qualityLevel, 5);
    EXPECT_TRUE(log.lines().empty());
}

TEST(OptionsMenu, TheFullScreenSwitchFlipsTheModeOnlyWhenUsed) {
    MenuWorld m(false);
    m.h.display.fullScreen = true;
    // Differs from the 1280 expected after the switch, so leaving full screen has to set the
    // window size itself.
    m.h.display.windowWidth = 1920;
    ASSERT_TRUE(m.click("Options"));
    m.settle();
    auto& toggle = m.named("Fullscreen Toggle").require<UIToggle>();
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(m.h.display.fullScreen) << "showing the mode does not switch it";
    ASSERT_TRUE(m.click("Fullscreen Toggle"));
    EXPECT_FALSE(m.h.display.fullScreen);
    EXPECT_EQ(m.h.display.windowWidth, 1280);
    EXPECT_EQ(m.h.display.windowHeight, 720);
    ASSERT_TRUE(m.click("Fullscreen Toggle"));
    EXPECT_TRUE(m.h.display.fullScreen);
}

TEST(OptionsMenu, TheMusicSliderFollowsTheMusicUntilTouched) {
    MenuWorld m(false);
    Audio::of(m.h.world).setMasterVolume(0.8f);
    ASSERT_TRUE(m.click("Options"));
    m.h.step();
    auto& musicSlider = m.named("Music Slider").require<UISlider>();
    auto& masterSlider = m.named("Master Slider").require<UISlider>();
    EXPECT_FLOAT_EQ(masterSlider.value, 0.8f);
    EXPECT_FLOAT_EQ(musicSlider.value, 0.3f);
    // Nobody has touched the slider, so it must follow from 0.3 to 0.6, and following must not
    // count as a touch that clears autoMusic.
    m.music->volume = 0.6f;  // a music fade
    m.h.step();
    EXPECT_FLOAT_EQ(musicSlider.value, 0.6f);
    EXPECT_TRUE(m.options().autoMusic);

    // From here the link runs one way: the slider sets the volume at once, without a step, but a
    // later volume of 0.9 no longer moves it from 0.2.
    musicSlider.setValue(0.2f);  // the player drags it
    EXPECT_FALSE(m.options().autoMusic);
    EXPECT_FLOAT_EQ(m.music->volume, 0.2f);
    m.music->volume = 0.9f;
    m.h.step(5);
    EXPECT_FLOAT_EQ(musicSlider.value, 0.2f);

    masterSlider.setValue(0.4f);
    EXPECT_FLOAT_EQ(Audio::of(m.h.world).masterVolume(), 0.4f);
}

// No step runs between the click and the checks up to the rebuilt joystick, which is what proves
// that it all happens in the frame of the press.
TEST(ContinueButton, ContinueAsksForTheAdvertAndClosesTheDeathMenuInTheSameFrame) {
    MenuWorld m(false);
    m.play();
    m.gm->openMenu("Death_menu");
    m.settle();
    auto* before = m.named("Mobile Support").getInChildren<FixedJoystick>(true);
    ASSERT_TRUE(before);
    // A tracking reference, because the raw pointer says nothing once the old joystick has been
    // destroyed.
    ObjectRef beforeObject = &before->object();

    ASSERT_TRUE(m.click("Continue"));
    // The placement is read from the in-house implementation; with any other one the cast throws
    // and the test fails here.
    auto& ads = dynamic_cast<InHouseAdvertising&>(Advertising::of(m.h.world));
    EXPECT_EQ(ads.lastPlacement(), "OnDeath");
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
    EXPECT_FALSE(m.named("Death_menu").require<UIGroup>().interactable);
    ASSERT_TRUE(m.player->fixedJoystick) << "the joystick is rebuilt in the frame of the press";
    auto& rebuilt = m.player->fixedJoystick->object();
    EXPECT_EQ(rebuilt.name, "Fixed Joystick");
    // The old joystick still exists at this point, so its address can't have been reused and
    // comparing addresses is meaningful.
    EXPECT_NE(&rebuilt, beforeObject.get());
    EXPECT_TRUE(rebuilt.parent() && rebuilt.parent()->get<MobileSupport>());

    m.h.step();
    EXPECT_FALSE(beforeObject) << "the old joystick is gone at the end of the frame";
    m.h.step(30);  // 0.5 s
    EXPECT_FALSE(m.named("Death_menu").activeSelf());
}

TEST(ContinueButton, EscapeOverTheAdvertDismissesItWithoutPausing) {
    MenuWorld m(false);
    m.play();
    m.gm->openMenu("Death_menu");
    m.settle();
    ASSERT_TRUE(m.click("Continue"));
    auto& ads = Advertising::of(m.h.world);
    m.h.step();
    ASSERT_TRUE(ads.isShowing()) << "the advertisement still counts as showing while it is up";
    // The advert has to use up this key press. If the game saw it too, the state would already be
    // PauseMenu at the check below.
    m.press({"Escape"});
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
    m.press({"Escape"});
    EXPECT_EQ(m.gm->gameState, GameState::PauseMenu) << "the next Escape is the game's";
}
