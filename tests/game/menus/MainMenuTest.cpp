// The title screen and the main menu reached from the pause menu: labels kept in step with the save
// file, starting play, the new-game and load-game sequences behind "Blackout", and going back.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/Selector.h"
#include "tests/game/menus/MenuWorld.h"

using namespace engine;
using namespace game;
using testing_support::MenuWorld;

namespace {
// The label's tint while its button can be pressed; grey is the tint while it cannot.
const Color white{1, 1, 1, 1};
const Color grey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

TEST(MainMenu, StartUpLabelsFollowTheSaveFile) {
    struct Case {
        bool saved;
        const char* start;
        bool loadUsable;
        Color loadColor;
    };
    for (auto c : {Case{true, "New Game", true, white}, Case{false, "Start Game", false, grey}}) {
        MenuWorld m(c.saved);
        SCOPED_TRACE(c.saved ? "with a save file" : "without one");
        m.h.step(2);  // the label's tint is refreshed each physics step
        EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
        EXPECT_TRUE(m.shown("Main_menu"));
        // On the title the flag follows the file: with a save, starting means a new game in its
        // place, and the start button's label says so.
        EXPECT_EQ(m.mainMenu().NewGame, c.saved);
        EXPECT_EQ(m.label("Start Game"), c.start);
        EXPECT_EQ(m.named("Load Game").require<UIButton>().interactable, c.loadUsable);
        EXPECT_EQ(m.labelColor("Load Game"), c.loadColor);
        // Nothing was left behind to go back to, so the row is hidden until the menu is reached
        // from play.
        EXPECT_FALSE(m.named("Return").activeSelf());
        EXPECT_FALSE(m.h.world.require("Player Sprite").require<Animator>().enabled()) << "the player stands still on the title";
    }
}

// A second game on the data folder plays a new game but leaves the first game's save alone.
TEST(MainMenu, NewGameWithoutTheDataFolderKeepsTheSave) {
    MenuWorld m(true);
    LogCapture log;
    // The text set here is the reason; it comes back in the logged error after "the save file is
    // kept: ".
    m.h.display.savingRefused = "another Deepcave is using the data folder";
    // A save exists, so the first click just asks and the second one answers.
    ASSERT_TRUE(m.click("Start Game"));
    ASSERT_TRUE(m.click("Confirm New Game"));
    EXPECT_TRUE(std::filesystem::exists(m.saveFile()));
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
    // An ASSERT, because the next line reads the first error and there has to be one.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("the save file is kept: another Deepcave"), std::string::npos) << log.errors()[0];
}

TEST(MainMenu, LoadGameOpensOnceASaveIsWrittenAfterTheTitleOpenedAndItsLabelFollowsTheButton) {
    MenuWorld m(false);
    EXPECT_FALSE(m.named("Load Game").require<UIButton>().interactable);
    EXPECT_EQ(m.labelColor("Load Game"), grey);
    m.writeSave();  // as a checkpoint would
    // One step is enough for the open menu to notice the new file and refresh the flag, the label
    // and the button.
    m.h.step();
    EXPECT_TRUE(m.mainMenu().NewGame);
    EXPECT_EQ(m.label("Start Game"), "New Game");
    EXPECT_TRUE(m.named("Load Game").require<UIButton>().interactable);
    EXPECT_EQ(m.labelColor("Load Game"), white);
    EXPECT_TRUE(m.click("Load Game"));
    // The button has to work, not just look usable: a load that has begun puts the game in
    // Transition.
    EXPECT_EQ(m.gm->gameState, GameState::Transition);

    // The other direction, in a world of its own: the file was there when the title opened and is
    // gone a step later.
    MenuWorld gone(true);
    std::filesystem::remove(gone.saveFile());
    gone.h.step();
    EXPECT_FALSE(gone.named("Load Game").require<UIButton>().interactable);
    EXPECT_EQ(gone.labelColor("Load Game"), grey) << "white only while it can be pressed";
}

TEST(MainMenu, NewGameOnTheTitleScreenDeletesTheSaveAndPlaysWhereTheGameOpened) {
    MenuWorld m(true);
    LogCapture log;
    // Remembered before the click, to show afterwards that play began in the room the title was
    // shown over.
    const std::string room = m.h.world.scenes().activeName();
    ASSERT_TRUE(m.click("Start Game"));
    EXPECT_TRUE(std::filesystem::exists(m.saveFile())) << "the player is asked first";
    ASSERT_TRUE(m.click("Confirm New Game"));
    EXPECT_FALSE(std::filesystem::exists(m.saveFile()));
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
    EXPECT_TRUE(m.gm->hasStarted);
    // The groups take input as soon as play begins, while they are still fading in, so this is
    // checked before any further step.
    for (const char* shownInPlay : {"Health Bar", "PauseButton"})
        EXPECT_TRUE(m.named(shownInPlay).require<UIGroup>().interactable) << shownInPlay << " fades in";
    // A second, at 60 steps to the second, for the menu to fade out and be switched off.
    m.h.step(60);
    EXPECT_FALSE(m.named("Main_menu").activeSelf());
    EXPECT_EQ(m.h.world.scenes().activeName(), room) << "no room is loaded";
    // Loading Room 1 would bring this object, so its absence shows that nothing was loaded even if
    // the room's name were the same.
    EXPECT_FALSE(m.h.world.find("Room 1 Floor"));
    EXPECT_NEAR(m.player->object().position().x, 3, 1e-4);
    EXPECT_NEAR(m.player->object().position().y, 4, 1e-4);
    // Not even the "new game" line, which the way through the pause menu logs.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(engine::Audio::of(m.h.world).recentPlaysOf("menu_select"), 2) << "the choice and the answer";
}

TEST(MainMenu, NewGameFromThePauseMenuResetsThePlayerAndLoadsTheFirstRoomBehindBlackout) {
    MenuWorld m(false);
    m.play();
    m.pause();
    ASSERT_TRUE(m.click("Main Menu"));
    m.settle();
    EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
    // The menu remembers where it was opened from. That brings back the "Return" row and makes the
    // start button say "New Game" although there is no save yet.
    EXPECT_EQ(m.mainMenu().previousMenu, "Pause_menu");
    EXPECT_TRUE(m.named("Return").activeSelf());
    EXPECT_EQ(m.label("Start Game"), "New Game") << "reached from play, it always starts anew";

    // With a save on disk the click below has to ask first, and its deletion can be seen.
    m.writeSave();
    // Moved off its starting value of 100, so that the reset shows, and shows when it happens.
    m.player->hp = 40;
    m.h.world.requireFirst<SceneController>().spawnID = "SP12";  // came back from the next room
    LogCapture log;
    ASSERT_TRUE(m.click("Start Game"));
    ASSERT_TRUE(m.click("Confirm New Game"));
    // The file goes as soon as the question is answered; the player and the room wait for the
    // cover.
    EXPECT_FALSE(std::filesystem::exists(m.saveFile()));
    EXPECT_EQ(log.count("new game"), 1);
    EXPECT_TRUE(m.named("Blackout").require<UIGroup>().interactable);
    // At 60 steps a second, 41 steps are 0.683 s and two more make 0.717 s, one check on either
    // side of the 0.7 s at which the screen is black.
    m.h.step(41);  // 0.68 s
    EXPECT_EQ(m.player->hp, 40) << "nothing changes before the screen is black";
    m.h.step(2);  // past 0.7 s
    EXPECT_EQ(m.player->hp, 100);
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
    // Cleared on the way into play, so the menu no longer counts as opened from the pause menu.
    EXPECT_TRUE(m.mainMenu().previousMenu.empty());
    // The player is reset first; the room is in place a moment later, within these two steps.
    m.h.step(2);
    EXPECT_EQ(m.h.world.scenes().activeName(), "Room 1");
    EXPECT_TRUE(m.h.world.find("Room 1 Floor"));
    // The spawn ID set above names another door. Had it survived the reset, the player would stand
    // there and not at the starting place.
    EXPECT_EQ(m.player->object().position(), MenuWorld::startPlace) << "where a fresh game starts, whatever door came last";
    // 70 steps are about 1.17 s, a little more than the second the cover needs.
    m.h.step(70);
    EXPECT_EQ(m.named("Blackout").require<UIGroup>().alpha, 0) << "the cover lifts over a second";
}

TEST(MainMenu, ANewGameOverASaveAsksFirstWithCancelSelected) {
    MenuWorld m(true);
    auto& events = EventSystem::of(m.h.world);
    // Start Game is selected as the title opens, so Return presses it and brings up the question.
    m.press({"Return"});
    ASSERT_TRUE(m.named("New Game Confirm").activeSelf());
    EXPECT_EQ(m.named("Question").require<UIText>().text, "Start a new game? Your saved game will be replaced.");
    EXPECT_EQ(m.label("Confirm New Game"), "New Game");
    EXPECT_EQ(m.label("Cancel New Game"), "Cancel");
    EXPECT_EQ(events.selected(), &m.named("Cancel New Game"));
    // The selection is right before this step, but the cursor's target is read after it, once the
    // cursor has had a frame to follow.
    m.h.step();
    EXPECT_EQ(m.named("Main_menu").getInChildren<Selector>(true)->targetPosition, m.named("Cancel New Game").position())
        << "the cursor goes to the answer";

    m.press({"Return"});  // a second press of the same key answers no
    EXPECT_FALSE(m.named("New Game Confirm").activeSelf());
    EXPECT_EQ(events.selected(), &m.named("Start Game")) << "back where the question came from";
    EXPECT_TRUE(std::filesystem::exists(m.saveFile()));
    EXPECT_EQ(m.gm->gameState, GameState::MainMenu);

    // Three answers that must keep the save. The strings serve both as the trace and to choose the
    // branch below.
    for (const char* no : {"Escape", "click Cancel New Game", "click behind the question"}) {
        SCOPED_TRACE(no);
        ASSERT_TRUE(m.click("Start Game"));
        if (std::string(no) == "Escape") m.press({"Escape"});
        else if (std::string(no) == "click Cancel New Game") EXPECT_TRUE(m.click("Cancel New Game"));
        else EXPECT_FALSE(m.click("Quit")) << "the question covers the menu";
        m.h.step();
        EXPECT_TRUE(std::filesystem::exists(m.saveFile()));
        EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
        // A click behind the question is swallowed without answering it, so Escape closes it here;
        // the next click on Start Game needs the menu uncovered.
        if (std::string(no) == "click behind the question") m.press({"Escape"});
        m.h.step();
        EXPECT_FALSE(m.named("New Game Confirm").activeSelf());
    }

    ASSERT_TRUE(m.click("Start Game"));
    // Cancel is selected and lies below, so saying yes by keyboard takes a deliberate move up
    // first.
    m.press({"W"});
    EXPECT_EQ(events.selected(), &m.named("Confirm New Game"));
    m.press({"Return"});
    EXPECT_FALSE(std::filesystem::exists(m.saveFile()));
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
}

TEST(MainMenu, EscapeOnTheQuestionDuringPlayAnswersItAloneAndItIsNotWaitingWhenTheMenuShowsAgain) {
    MenuWorld m(false);
    m.play();
    // Written after play has begun, so that New Game from the pause menu has something to replace
    // and asks.
    m.writeSave();
    m.pause();
    ASSERT_TRUE(m.click("Main Menu"));
    m.settle();
    ASSERT_TRUE(m.click("Start Game"));
    ASSERT_TRUE(m.named("New Game Confirm").activeSelf());
    m.press({"Escape"});  // the question's answer, and only that: the menu under it stays
    EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
    // The state is checked before and after this wait, so a menu that began to close late because
    // of the same press is caught as well.
    m.settle();
    EXPECT_FALSE(m.named("New Game Confirm").activeSelf());
    EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
    EXPECT_TRUE(m.shown("Main_menu"));
    EXPECT_EQ(EventSystem::of(m.h.world).selected(), &m.named("Start Game")) << "back where the question came from";
    m.press({"Escape"});  // the next one goes back to play
    m.settle();
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
    EXPECT_TRUE(std::filesystem::exists(m.saveFile()));
    // Opened a second time, the menu must begin afresh: no question showing, and Return selected
    // instead of the Start Game row where it was left.
    m.pause();
    ASSERT_TRUE(m.click("Main Menu"));
    m.settle();
    EXPECT_FALSE(m.named("New Game Confirm").activeSelf());
    EXPECT_EQ(EventSystem::of(m.h.world).selected(), &m.named("Return"));
}

TEST(MainMenu, ReachedFromThePauseMenuReturnAndEscapeBothResumePlay) {
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Return");
        MenuWorld m(false);
        m.play();
        m.pause();
        ASSERT_TRUE(m.click("Main Menu"));
        m.settle();
        if (byEscape) m.press({"Escape"});
        else EXPECT_TRUE(m.click("Return"));
        // Play resumes with the press itself. The menu is switched off after its fade, which is
        // why that is checked after settle().
        EXPECT_EQ(m.gm->gameState, GameState::InGame);
        EXPECT_TRUE(m.mainMenu().previousMenu.empty());
        m.settle();
        EXPECT_FALSE(m.named("Main_menu").activeSelf());
        // The player's animation was stopped while the menu was up and has to run again in play.
        EXPECT_TRUE(m.h.world.require("Player Sprite").require<Animator>().enabled());
    }
}

TEST(MainMenu, ReturnAndEscapeOnTheTitleScreenDoNothing) {
    MenuWorld m(false);
    // The Return row is hidden on the title, so its handler is called directly instead of through
    // a click.
    m.mainMenu().returnButton();
    m.press({"Escape"});
    m.settle();
    EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
    EXPECT_TRUE(m.shown("Main_menu"));
    // Still false: neither way out may count as having started a game.
    EXPECT_FALSE(m.gm->hasStarted);
}

// A second press under the cover of a new game or a load (a double click, a key pressed twice)
// neither starts a second transition, which would drop the cover and load again, nor leaves the
// menu for play before the room is replaced.
TEST(MainMenu, OnceANewGameOrALoadHasBegunNoFurtherPressActsOnTheMenu) {
    const char* begins[] = {"New Game during play", "Load Game on the title screen"};
    // The last three words of this kind carry the button's name after "click ", six characters,
    // which substr(6) cuts off: "click Load Game" gives "Load Game".
    const char* seconds[] = {"press Return", "click Start Game", "click Load Game", "click Return", "press Escape"};
    for (const char* begin : begins) {
        for (const char* second : seconds) {
            SCOPED_TRACE(std::string(begin) + ", then " + second);
            const bool newGame = std::string(begin) == begins[0];
            // A load needs a save file. The new game begins without one, so that Return starts it
            // at once and no question comes between.
            MenuWorld m(!newGame);
            if (newGame) {
                m.play();
                m.pause();
                ASSERT_TRUE(m.click("Main Menu"));
                m.settle();
            }
            LogCapture log;
            const char* button = newGame ? "Start Game" : "Load Game";
            // Opening the menu from play selects "Return", so the button is selected here for the
            // key press to reach it.
            EventSystem::of(m.h.world).setSelected(&m.named(button));  // as the keys left it
            m.press({"Return"});
            // Whatever state the first press left, which is Transition for a load; the second
            // press must not change it.
            const GameState during = m.gm->gameState;
            // A tenth of a second in, so the second press comes while the cover is still rising.
            m.h.step(6);
            auto& cover = m.named("Blackout").require<UIGroup>();
            // Read before the second press, so the first pass of the loop would already notice a
            // cover that dropped because of it.
            float last = cover.alpha;
            const std::string s = second;
            // The result of the click is not checked: whether it lands on a button or on the
            // cover, it must change nothing.
            if (s == "press Return") m.press({"Return"});
            else if (s == "press Escape") m.press({"Escape"});
            else m.click(s.substr(6).c_str());
            for (int f = 0; f < 30; ++f) {  // until 0.6 s: the cover only rises, the menu holds
                if (f > 0) m.h.step();
                EXPECT_GE(cover.alpha, last) << f;
                EXPECT_EQ(m.gm->gameState, during) << f;
                last = cover.alpha;
            }
            // Fully covered by now, and the room has not been replaced yet.
            EXPECT_EQ(cover.alpha, 1);
            // A second new game would have logged a second line, even if the screen looked the
            // same.
            if (newGame) {
                EXPECT_EQ(log.count("new game"), 1);
            }
            // Another 1.5 s: enough to replace the room and lift the cover.
            m.h.step(90);
            EXPECT_EQ(m.gm->gameState, GameState::InGame);
            EXPECT_EQ(cover.alpha, 0) << "and it lifts";
        }
    }
}

TEST(MainMenu, LoadGameHoldsInTransitionBehindBlackoutForASecondThenPlays) {
    MenuWorld m(true);
    ASSERT_TRUE(m.click("Load Game"));
    EXPECT_EQ(m.gm->gameState, GameState::Transition);
    // Half of the second that the load waits, so the presses below fall inside it.
    m.h.step(30);
    m.press({"Escape"});
    // Clicked on the button itself and not through the pointer, so that the handler has to refuse
    // it and no cover does so first.
    m.named("PauseButton").require<UIButton>().click();
    EXPECT_EQ(m.gm->gameState, GameState::Transition) << "Escape and the pause button wait for the load";
    // With the steps before, this passes the full second, and play begins.
    m.h.step(30);
    EXPECT_EQ(m.gm->gameState, GameState::InGame);
    EXPECT_TRUE(m.gm->hasStarted);
    EXPECT_TRUE(std::filesystem::exists(m.saveFile())) << "loading keeps the save";
    m.settle();
    EXPECT_FALSE(m.named("Main_menu").activeSelf());
}

TEST(MainMenu, QuitEndsTheApplication) {
    MenuWorld m(false);
    ASSERT_TRUE(m.click("Quit"));
    // The headless display records the request, so the test can see it without the process ending.
    EXPECT_TRUE(m.h.display.quitRequested);
}

// "Load Game" of a save that cannot be read loses the player nothing: from the title they stay on
// it, free to choose again; from a game in progress they are back in that game, not in a
// fresh first room. The cover lifts in both and the file stays as it was.
TEST(MainMenu, ADamagedSaveLeavesThePlayerWhereTheyChoseToLoadIt) {
    for (bool fromPlay : {false, true}) {
        SCOPED_TRACE(fromPlay ? "from the pause menu" : "on the title");
        MenuWorld m(false);
        // The way from the pause menu needs a game in progress; the changed health marks it as the
        // same game when it comes back.
        if (fromPlay) {
            m.play();
            m.player->hp = 40;
            m.pause();
            ASSERT_TRUE(m.click("Main Menu"));
            m.settle();
        }
        // The button goes by the file being there and not by its contents, so a damaged save can
        // still be chosen.
        m.writeDamagedSave();
        m.h.step(3);  // the button follows the file
        LogCapture log;
        ASSERT_TRUE(m.click("Load Game"));
        // One step past 60, so the wait is over and the failed read has been reported.
        m.h.step(61);  // past the second behind the cover
        EXPECT_EQ(log.count("The saved game could not be read."), 1);
        m.settle();
        EXPECT_EQ(m.named("Blackout").require<UIGroup>().alpha, 0);
        // The file must still be as long as the ten characters of "not a save": neither deleted
        // nor written over.
        EXPECT_EQ(std::filesystem::file_size(m.saveFile()), std::string("not a save").size());
        if (fromPlay) {
            EXPECT_EQ(m.gm->gameState, GameState::InGame);
            EXPECT_FALSE(m.named("Main_menu").activeSelf());
            // The load had stopped the player's body; giving up has to start it again, or the
            // resumed game would stand still.
            EXPECT_TRUE(m.player->object().require<RigidBody>().simulated()) << "the player moves again";
            EXPECT_EQ(m.player->hp, 40) << "the same game";
            m.pause();
            EXPECT_EQ(m.gm->gameState, GameState::PauseMenu) << "and pauses as before";
        } else {
            EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
            EXPECT_TRUE(m.shown("Main_menu"));
            // A failed load must not count as a start, or the title would behave like a menu
            // reached from play.
            EXPECT_FALSE(m.gm->hasStarted);
            // Once a load has begun the menu ignores further presses, so this click shows that the
            // failure has given it back.
            ASSERT_TRUE(m.click("Options"));
            m.settle();
            EXPECT_EQ(m.gm->gameState, GameState::OptionsMenu) << "the menu takes the next choice";
        }
    }
}
