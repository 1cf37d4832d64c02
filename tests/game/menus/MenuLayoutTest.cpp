// The shipped menus as laid out on screen: every control sits inside its panel with a margin, and
// the pause and options menus dim the whole world behind them.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISelectable.h"
#include "tests/game/menus/MenuWorld.h"

using namespace engine;
using testing_support::MenuWorld;

namespace {
// Every object of the subtree shown, as the menus show them one at a time.
void showAll(SceneObject& o) {
    o.setActive(true);
    for (auto* child : o.children()) showAll(*child);
}
const CanvasRect& rectOf(SceneObject& o) { return o.require<UIRect>().visibleRect(); }
}  // namespace

TEST(MenuLayout, NoControlTouchesItsPanelsBorder) {
    MenuWorld m(false);
    constexpr float margin = 6;  // more than the panel art's rim
    for (const char* screen : {"Main_menu", "Pause_menu", "Options_menu", "Death_menu", "New Game Confirm"}) {
        SCOPED_TRACE(screen);
        SceneObject& s = m.named(screen);
        showAll(s);
        EventSystem::of(m.h.world).layoutAll();
        SceneObject* panel = nullptr;
        for (auto* child : s.children())
            if (child->name == "Panel") panel = child;
        ASSERT_TRUE(panel);
        const CanvasRect& p = rectOf(*panel);
        for (auto* child : s.children()) {
            if (!child->get<UISelectable>()) continue;
            const CanvasRect& c = rectOf(*child);
            EXPECT_GE(c.x - p.x, margin) << child->name;
            EXPECT_GE(p.x + p.w - (c.x + c.w), margin) << child->name;
            EXPECT_GE(c.y - p.y, margin) << child->name;
            EXPECT_GE(p.y + p.h - (c.y + c.h), margin) << child->name;
        }
    }
}

TEST(MenuLayout, ThePauseAndOptionsMenusDimTheWholeWorldBehindThem) {
    for (const char* menu : {"Pause_menu", "Options_menu"}) {
        SCOPED_TRACE(menu);
        MenuWorld m(false);
        m.play();
        m.pause();
        if (std::string(menu) == "Options_menu") {
            ASSERT_TRUE(m.click("Pause Options"));
            m.settle();
        }
        SceneObject& shown = m.named(menu);
        ASSERT_TRUE(shown.activeInHierarchy());
        SceneObject* first = shown.children().empty() ? nullptr : shown.children().front();
        ASSERT_TRUE(first) << "the menu is empty";
        auto* image = first->get<UIImage>();
        ASSERT_TRUE(image) << "drawn first, under the panel";
        EXPECT_GE(image->color.a, 0.4f);
        EXPECT_LE(image->color.r + image->color.g + image->color.b, 0.3f) << "a dark veil";
        const CanvasRect& veil = rectOf(*first);
        const CanvasRect& screen = rectOf(shown);
        EXPECT_EQ(veil, screen) << "over the whole screen";
    }
}
