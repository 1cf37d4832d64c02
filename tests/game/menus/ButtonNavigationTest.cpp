// Keys, the d-pad and the mouse through the controls of every menu: the selection follows the
// controls' own links, each move plays the hover sound and slides the cursor, tinted grey on an
// unusable button, and every menu opens with a selected control under the cursor.
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/ui/EventSystem.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/flow/GameManager.h"
#include "game/flow/Selector.h"
#include "game/menus/ButtonNavigation.h"
#include "tests/game/menus/MenuWorld.h"

using namespace engine;
using namespace game;
using testing_support::MenuWorld;

namespace {
SceneObject* selected(MenuWorld& m) { return EventSystem::of(m.h.world).selected(); }
// The result is dereferenced unchecked, so the named menu must hold a Selector.
Selector& cursor(MenuWorld& m, const char* menu) { return *m.named(menu).getInChildren<Selector>(true); }
}  // namespace

TEST(ButtonNavigation, WAndSInOneFrameMoveUpThenDownFromTheNewButton) {
    MenuWorld m(true);
    EXPECT_EQ(selected(m), &m.named("Start Game")) << "the start button is selected first";
    m.press({"W"});
    EXPECT_EQ(selected(m), &m.named("Start Game")) << "\"Return\" is hidden on the title: no button above";
    EXPECT_EQ(m.hoverSounds(), 0);

    m.press({"S"});
    m.press({"S"});
    ASSERT_EQ(selected(m), &m.named("Options"));
    // The two presses of S above have already played their sounds, so the next check compares a
    // difference and not a total.
    const int before = m.hoverSounds();
    // Worked one after the other: W goes from Options to Load Game, and S from there back to
    // Options, with a sound for each move. If S started from the old button too, the selection
    // would end on Quit.
    m.press({"W", "S"});
    EXPECT_EQ(selected(m), &m.named("Options"));
    EXPECT_EQ(m.hoverSounds() - before, 2);
    auto& c = cursor(m, "Main_menu");
    // The target is set by the move itself, while the cursor's object is still sliding; after
    // settle() the object has to be there too.
    EXPECT_EQ(c.targetPosition, m.named("Options").position());
    m.settle();
    EXPECT_LT((c.object().position() - m.named("Options").position()).magnitude(), 0.01f);

    // The first S goes from Options to Quit, the last row; the second finds nothing below and must
    // leave the selection alone.
    m.press({"S"});
    m.press({"S"});
    EXPECT_EQ(selected(m), &m.named("Quit")) << "no wrap-around past the bottom";
}

TEST(ButtonNavigation, TheCursorTurnsGreyOnAButtonThatCannotBeUsed) {
    MenuWorld m(false);
    // A reference to the live colour, so the checks below read the tint as it is after each press.
    auto& tint = cursor(m, "Main_menu").object().require<UIImage>().color;
    // Without a save Load Game cannot be used, yet the keys still stop on it; the tint is what
    // tells the player.
    m.press({"S"});
    ASSERT_EQ(selected(m), &m.named("Load Game"));
    EXPECT_EQ(tint, (Color{0.5f, 0.5f, 0.5f, 1}));
    m.press({"S"});
    EXPECT_EQ(tint, (Color{1, 1, 1, 1}));
}

TEST(ButtonNavigation, InPlayTheKeysMoveNothing) {
    MenuWorld m(false);
    m.play();
    // What is selected in play does not matter here, just that the keys leave it as it was.
    auto* before = selected(m);
    m.press({"S"});
    m.press({"Down"});
    EXPECT_EQ(m.hoverSounds(), 0);
    EXPECT_EQ(selected(m), before);
}

// Each way into a menu: what is selected as it opens, and the cursor already on it.
TEST(ButtonNavigation, EveryMenuOpensWithOneSelectedControlAndTheCursorOnIt) {
    MenuWorld m(false);
    // A failed ASSERT in here leaves the lambda and not the test, so the walk through the menus
    // goes on; the trace names the menu and control that failed. The cursor is measured where it
    // is drawn, not by its target.
    auto expectOn = [&](const char* menu, const char* control) {
        SCOPED_TRACE(std::string(menu) + " on " + control);
        ASSERT_EQ(selected(m), &m.named(control));
        auto* c = m.named(menu).getInChildren<Selector>(true);
        ASSERT_TRUE(c);
        EXPECT_LT((c->object().position() - m.named(control).position()).magnitude(), 0.01f);
    };
    expectOn("Main_menu", "Start Game");
    // Start Game to Load Game to Options: the unusable row still takes a press.
    m.press({"S"});
    m.press({"S"});
    m.press({"Return"});  // Options, from the title
    m.settle();
    expectOn("Options_menu", "Music Slider");
    m.press({"Escape"});
    m.settle();
    expectOn("Main_menu", "Options");  // back where the player left it
    // Up from Options to Start Game again. This world has no save file, so Return starts play
    // without a question, and the pause that follows has a game to stop.
    m.press({"W"});
    m.press({"W"});
    m.press({"Return"});
    m.settle();
    m.pause();
    expectOn("Pause_menu", "Resume");
    m.press({"S"});
    m.press({"Return"});  // Main Menu
    m.settle();
    expectOn("Main_menu", "Return");  // reached from play, on the way back to it
    // Reached from the pause menu, the main menu answers Escape by resuming play, so the game can
    // be paused again.
    m.press({"Escape"});
    m.settle();
    m.pause();
    // Resume to Main Menu to Pause Options.
    m.press({"S"});
    m.press({"S"});
    m.press({"Return"});  // Options, from the pause menu
    m.settle();
    expectOn("Options_menu", "Music Slider");
    m.press({"Escape"});
    m.settle();
    expectOn("Pause_menu", "Pause Options");
    m.press({"Escape"});
    m.settle();
    // Opened directly, and checked with no step or settle between: the selection and the cursor
    // must be in place when openMenu() returns.
    m.gm->openMenu("Death_menu");
    expectOn("Death_menu", "Continue");
}

// The title menu is shown without being opened: its cursor must still start on the start button,
// wherever the template left it (rows laid out by a group move when a row is added above).
TEST(ButtonNavigation, TheFirstMenuStartsWithTheCursorOnItsStartButton) {
    Headless h;
    h.world.create("Game Manager").add<GameManager>([](GameManager& g) { g.gameState = GameState::MainMenu; });
    auto& canvas = h.world.create("Canvas");
    canvas.add<Canvas>();
    auto& menu = h.world.create("Main_menu", &canvas);
    menu.add<UIRect>();
    auto& rows = h.world.create("Buttons", &menu);
    rows.add<UIRect>([](UIRect& r) { r.size = {96, 100}; });
    rows.add<VerticalLayoutGroup>([](VerticalLayoutGroup& g) { g.spacing = 6; });
    SceneObject* start = nullptr;
    // Each pass overwrites start, so it ends on the last row made, "Start".
    for (const char* name : {"Above", "Start"}) {
        auto& row = h.world.create(name, &rows);
        row.add<UIRect>([](UIRect& r) { r.size = {96, 20}; });
        row.add<UIImage>();
        row.add<UIButton>();
        start = &row;
    }
    auto& cursor = h.world.create("Cursor", &menu);
    // The group's top edge is at 50 and a row is 20 high, so the first row's centre is 50 - 10 =
    // 40. The second is a row and a gap lower, 40 - 20 - 6 = 14, which is where the cursor has to
    // go.
    cursor.add<UIRect>([](UIRect& r) { r.anchoredPosition = {0, 40}; });  // on "Above"
    cursor.add<UIImage>();
    cursor.add<Selector>();
    menu.add<ButtonNavigation>([&](ButtonNavigation& n) { n.start = start; });
    // A single step lays out the rows and starts the menu. The exact comparison below leaves no
    // room for a cursor still sliding from 40 to 14.
    h.step();
    EXPECT_EQ(EventSystem::of(h.world).selected(), start);
    EXPECT_EQ(cursor.position(), start->position());
    EXPECT_EQ(start->position().y, 14) << "the second row of a group 100 high, 6 apart";
}

TEST(ButtonNavigation, EachSubmitKeyActivatesTheSelectedButton) {
    for (const char* key : {"Return", "Space", "Keypad Enter", "Pad A"}) {
        SCOPED_TRACE(key);
        // A fresh world for each key, since a key that works leaves the death menu for play.
        MenuWorld m(false);
        m.play();
        m.gm->openMenu("Death_menu");
        m.h.step();
        m.press({key});
        EXPECT_EQ(m.gm->gameState, GameState::InGame) << "Continue was chosen";
    }
}

TEST(ButtonNavigation, TheOptionsRowsAreReachedAndChangedWithKeysAndTheDpad) {
    MenuWorld m(false);
    ASSERT_TRUE(m.click("Options"));
    m.settle();
    auto& music = m.named("Music Slider").require<UISlider>();
    auto& master = m.named("Master Slider").require<UISlider>();
    auto& quality = m.named("Quality Dropdown").require<UIDropdown>();
    const float musicBefore = m.music->volume;
    // The options open on the music slider, where Left changes the value and does not move the
    // selection.
    m.press({"Left"});
    EXPECT_NEAR(m.music->volume, musicBefore - 0.1f, 1e-5) << "a tenth of the range per press";
    // Taken after the slider's own press, so that just the move to the next row is counted.
    const int sounds = m.hoverSounds();
    m.press({"Pad Down"});
    EXPECT_EQ(selected(m), &m.named("Master Slider"));
    EXPECT_EQ(m.hoverSounds(), sounds + 1) << "the options sound like the other menus";
    EXPECT_EQ(cursor(m, "Options_menu").targetPosition, m.named("Master Slider").position());
    // Two presses of a tenth bring the slider from 1 to 0.8, and the audio's master volume has to
    // follow it.
    m.press({"Pad Left"});
    m.press({"Pad Left"});
    EXPECT_NEAR(master.value, 0.8f, 1e-5);
    EXPECT_NEAR(Audio::of(m.h.world).masterVolume(), 0.8f, 1e-5);
    m.press({"Tab"});
    EXPECT_EQ(selected(m), &m.named("Fullscreen Toggle"));
    // The starting mode is not assumed: the toggle just has to flip it.
    const bool full = m.h.display.fullScreen;
    m.press({"Return"});
    EXPECT_NE(m.h.display.fullScreen, full);
    m.press({"Down"});
    ASSERT_EQ(selected(m), &m.named("Quality Dropdown"));
    // The list's options are numbered one above the display's levels: option 6 goes with level 5.
    // Two rows up is option 4, which sets level 3 when chosen.
    EXPECT_EQ(quality.value, 6);
    m.press({"Return"});
    EXPECT_TRUE(quality.isOpen());
    // While the list is open it takes Up for itself; otherwise the selection would leave for the
    // Fullscreen Toggle.
    m.press({"Up"});
    m.press({"Up"});
    EXPECT_EQ(quality.highlighted(), 4) << "Up and Down move the open list's cursor";
    EXPECT_EQ(m.h.display.qualityLevel, 5) << "the level stays until an option is chosen";
    EXPECT_EQ(selected(m), &m.named("Quality Dropdown"));
    m.press({"Return"});
    EXPECT_FALSE(quality.isOpen());
    EXPECT_EQ(m.h.display.qualityLevel, 3) << "Return chooses the option under the cursor";
    // With the list closed, Right chooses the next option at once: from 4 to 5, which is level 4.
    m.press({"Right"});
    EXPECT_EQ(m.h.display.qualityLevel, 4);
    m.press({"S"});
    EXPECT_EQ(selected(m), &m.named("Back"));
    // Shift is held down around the Tab press and released before the next one, which would
    // otherwise go up again instead of down to Back.
    m.h.input.keyDown("Left Shift");
    m.press({"Tab"});
    m.h.input.keyUp("Left Shift");
    EXPECT_EQ(selected(m), &m.named("Quality Dropdown")) << "Shift+Tab goes back up";
    m.press({"Tab"});
    m.press({"Space"});
    m.settle();
    EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
    EXPECT_NE(music.value, 1.0f);
}

TEST(ButtonNavigation, TheControlUnderTheMouseIsHighlightedAndSelected) {
    MenuWorld m(false);
    // The step after the pointer's move lets the menus react to it. As in any lambda, a failed
    // ASSERT returns from here and not from the test.
    auto pointAt = [&](const char* name) {
        ASSERT_TRUE(ui::pointAt(m.h.world, name));
        m.h.step();
    };
    pointAt("Options");
    EXPECT_EQ(selected(m), &m.named("Options"));
    EXPECT_TRUE(m.named("Options").require<UIButton>().isSelected());
    EXPECT_EQ(cursor(m, "Main_menu").targetPosition, m.named("Options").position());
    EXPECT_EQ(m.hoverSounds(), 1);
    // The pointer still rests on Options, but it has not moved, so it does not take the selection
    // back from the keys.
    m.press({"S"});
    EXPECT_EQ(selected(m), &m.named("Quit")) << "the keys go on from where the mouse left the selection";
    pointAt("Load Game");
    EXPECT_EQ(selected(m), &m.named("Load Game")) << "a button that cannot be used is still pointed at";
    EXPECT_EQ(cursor(m, "Main_menu").object().require<UIImage>().color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // The title text is no control, so pointing at it neither selects nor clears anything.
    pointAt("Title");
    EXPECT_EQ(selected(m), &m.named("Load Game")) << "over nothing, the selection stays";
    ASSERT_TRUE(ui::pointAt(m.h.world, "Resume") == false) << "the pause menu is hidden";

    m.play();
    // The helper asserts that the button was found under the pointer, so the check below is about
    // play ignoring the pointer, not about a button that is not there.
    pointAt("PauseButton");
    EXPECT_NE(selected(m), &m.named("PauseButton")) << "in play the pointer is hidden and points at nothing";
    // Space also submits in menus; were the pause button selected, this press would pause the
    // game.
    m.press({"Space"});
    EXPECT_EQ(m.gm->gameState, GameState::InGame) << "a roll, not a pause";
}

// The quality list open: the keys, the d-pad and the mouse move its cursor, and cancel (Escape, the
// controller's B or Start) closes it with the old choice kept and the options menu still up; only a
// second cancel goes back.
TEST(ButtonNavigation, CancelClosesTheOpenQualityListAndKeepsTheOldChoice) {
    struct Case {
        const char* way;
        const char* open;  // nullptr: a click
        const char* move;  // nullptr: the mouse over the option
        const char* cancel;
    };
    // The third case moves with Pad Left: in an open list that shifts the cursor as well, or the
    // check against the old choice below would fail.
    for (auto c : {Case{"keyboard", "Return", "Up", "Escape"}, Case{"controller", "Pad A", "Pad Up", "Pad B"},
                   Case{"controller start", "Pad A", "Pad Left", "Pad Start"}, Case{"mouse", nullptr, nullptr, "Escape"}}) {
        SCOPED_TRACE(c.way);
        MenuWorld m(false);
        ASSERT_TRUE(m.click("Options"));
        m.settle();
        auto& quality = m.named("Quality Dropdown").require<UIDropdown>();
        // Return and Pad A act on the selected control, so the dropdown is selected directly
        // instead of walked to.
        EventSystem::of(m.h.world).setSelected(&quality.object());
        // Both are read before the list opens, as the old choice that cancel must bring back.
        const int before = quality.value, level = m.h.display.qualityLevel;
        if (c.open) m.press({c.open});
        else ASSERT_TRUE(m.click("Quality Dropdown"));
        ASSERT_TRUE(quality.isOpen());
        if (c.move) {
            m.press({c.move});
        } else {
            const CanvasRect list = quality.listRect();
            // Canvas y grows upward, so rows are counted down from the list's top edge, and 2.5
            // row heights down is the middle of the third, index 2. With rows 10 high and the top
            // at 70, y is 45, inside the row from 50 to 40.
            const Vec2 third{list.x + list.w / 2, list.y + list.h - 2.5f * quality.itemHeight};
            // Pointer input is in screen coordinates, while the list's rectangle is in canvas
            // units.
            m.h.input.pointerMove(Input::mousePointer, m.canvas->require<Canvas>().canvasToScreen(third));
            m.h.step();
            EXPECT_EQ(quality.highlighted(), 2) << "the cursor goes to the option under the mouse";
            ASSERT_TRUE(ui::pointAt(m.h.world, "Back"));
            m.h.step();
            EXPECT_EQ(selected(m), &quality.object()) << "the controls behind an open list keep still";
        }
        // The cursor must have left the old choice, or keeping the value after cancel would prove
        // nothing.
        EXPECT_NE(quality.highlighted(), before);
        // One press may close the list but not reach the options menu as well, which would take it
        // as going back.
        m.press({c.cancel});
        EXPECT_FALSE(quality.isOpen());
        EXPECT_EQ(quality.value, before);
        EXPECT_EQ(m.h.display.qualityLevel, level);
        m.settle();
        EXPECT_EQ(m.gm->gameState, GameState::OptionsMenu) << "the press was the list's";
        EXPECT_TRUE(m.shown("Options_menu"));
        m.press({"Escape"});
        m.settle();
        EXPECT_EQ(m.gm->gameState, GameState::MainMenu);
    }
}
