// W and S through the buttons of the main and pause menus: the selection follows the buttons' own
// links, each move plays the hover sound and slides the cursor, tinted grey on an unusable button.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UIImage.h"
#include "game/flow/Selector.h"
#include "game/menus/ButtonNavigation.h"
#include "tests/game/menus/MenuWorld.h"

using namespace engine;
using namespace game;
using testing_support::MenuWorld;

namespace {
SceneObject* selected(MenuWorld& m) { return EventSystem::of(m.h.world).selected(); }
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
    const int before = m.hoverSounds();
    m.press({"W", "S"});
    EXPECT_EQ(selected(m), &m.named("Options"));
    EXPECT_EQ(m.hoverSounds() - before, 2);
    auto& c = cursor(m, "Main_menu");
    EXPECT_EQ(c.targetPosition, m.named("Options").position());
    m.settle();
    EXPECT_LT((c.object().position() - m.named("Options").position()).magnitude(), 0.01f);

    m.press({"S"});
    m.press({"S"});
    EXPECT_EQ(selected(m), &m.named("Quit")) << "no wrap-around past the bottom";
}

TEST(ButtonNavigation, TheCursorTurnsGreyOnAButtonThatCannotBeUsed) {
    MenuWorld m(false);
    auto& tint = cursor(m, "Main_menu").object().require<UIImage>().color;
    m.press({"S"});
    ASSERT_EQ(selected(m), &m.named("Load Game"));
    EXPECT_EQ(tint, (Color{0.5f, 0.5f, 0.5f, 1}));
    m.press({"S"});
    EXPECT_EQ(tint, (Color{1, 1, 1, 1}));
}

TEST(ButtonNavigation, ThePauseMenuNavigatesAndOtherStatesIgnoreTheKeys) {
    MenuWorld m(false);
    m.play();
    m.press({"S"});
    EXPECT_EQ(m.hoverSounds(), 0) << "in play";
    m.pause();
    EXPECT_EQ(selected(m), &m.named("Resume"));
    m.press({"S"});
    EXPECT_EQ(selected(m), &m.named("Main Menu"));
    EXPECT_EQ(cursor(m, "Pause_menu").targetPosition, m.named("Main Menu").position());
    ASSERT_TRUE(m.click("Pause Options"));
    const int before = m.hoverSounds();
    auto* current = selected(m);
    m.press({"S"});
    EXPECT_EQ(m.hoverSounds(), before) << "in the options menu";
    EXPECT_EQ(selected(m), current);
}
