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
// The controls of a screen, in its rows too, but not those of a dialog over it with a panel of its own.
std::vector<SceneObject*> controlsOf(SceneObject& screen) {
    std::vector<SceneObject*> out;
    for (auto* child : screen.children()) {
        if (child->get<UISelectable>()) out.push_back(child);
        bool ownPanel = false;
        for (auto* c : child->children()) ownPanel = ownPanel || c->name == "Panel";
        if (ownPanel) continue;
        for (auto* c : controlsOf(*child)) out.push_back(c);
    }
    return out;
}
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
        const auto controls = controlsOf(s);
        EXPECT_FALSE(controls.empty());
        for (auto* control : controls) {
            const CanvasRect& c = rectOf(*control);
            EXPECT_GE(c.x - p.x, margin) << control->name;
            EXPECT_GE(p.x + p.w - (c.x + c.w), margin) << control->name;
            EXPECT_GE(c.y - p.y, margin) << control->name;
            EXPECT_GE(p.y + p.h - (c.y + c.h), margin) << control->name;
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

// Where every row of the shipped menus is drawn, in canvas units: a change to how menus are laid
// out must leave the player's screen as it is.
TEST(MenuLayout, ShippedRowsSitWhereTheyAreDrawn) {
    struct Row {
        const char* name;
        CanvasRect at;
    };
    const Row rows[] = {
        {"Return", {-48, 20, 96, 20}},           {"Start Game", {-48, -6, 96, 20}},
        {"Load Game", {-48, -32, 96, 20}},       {"Options", {-48, -58, 96, 20}},
        {"Quit", {-48, -84, 96, 20}},            {"Confirm New Game", {-48, -22, 96, 20}},
        {"Cancel New Game", {-48, -48, 96, 20}}, {"Resume", {-48, 8, 96, 20}},
        {"Main Menu", {-48, -18, 96, 20}},       {"Pause Options", {-48, -44, 96, 20}},
        {"Pause Quit", {-48, -70, 96, 20}},      {"Music Label", {-90, 30, 80, 12}},
        {"Music Slider", {0, 32, 80, 8}},        {"Volume Label", {-90, 8, 80, 12}},
        {"Master Slider", {0, 10, 80, 8}},       {"Fullscreen Label", {-90, -14, 80, 12}},
        {"Fullscreen Toggle", {34, -14, 12, 12}}, {"Quality Label", {-90, -36, 80, 12}},
        {"Quality Dropdown", {0, -38, 80, 16}},  {"Back", {-48, -70, 96, 20}},
        {"Continue", {-48, -26, 96, 20}},
    };
    MenuWorld m(false);
    for (const char* screen : {"Main_menu", "Pause_menu", "Options_menu", "Death_menu"}) showAll(m.named(screen));
    EventSystem::of(m.h.world).layoutAll();
    for (auto& row : rows) {
        SceneObject& o = m.named(row.name);
        EXPECT_EQ(rectOf(o), row.at) << row.name;
        // Its transform is where the cursor slides to.
        EXPECT_EQ(o.position().xy(), row.at.center()) << row.name;
    }
}

// Up and down walk each menu's rows in order, without wrapping at either end; a hidden row is
// stepped over.
TEST(MenuLayout, ShippedRowsAreLinkedTopToBottom) {
    MenuWorld m(false);
    using Chain = std::vector<const char*>;
    auto walk = [&](const Chain& chain) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            SCOPED_TRACE(chain[i]);
            auto& control = m.named(chain[i]).require<UISelectable>();
            UISelectable* up = i > 0 ? &m.named(chain[i - 1]).require<UISelectable>() : nullptr;
            UISelectable* down = i + 1 < chain.size() ? &m.named(chain[i + 1]).require<UISelectable>() : nullptr;
            EXPECT_EQ(control.findSelectableOnUp(), up);
            EXPECT_EQ(control.findSelectableOnDown(), down);
        }
    };
    for (const char* screen : {"Main_menu", "Pause_menu", "Options_menu", "Death_menu"}) m.named(screen).setActive(true);
    walk({"Start Game", "Load Game", "Options", "Quit"});  // "Return" hidden on the title screen
    m.named("Return").setActive(true);
    walk({"Return", "Start Game", "Load Game", "Options", "Quit"});
    walk({"Resume", "Main Menu", "Pause Options", "Pause Quit"});
    walk({"Music Slider", "Master Slider", "Fullscreen Toggle", "Quality Dropdown", "Back"});
    walk({"Continue"});
    m.named("New Game Confirm").setActive(true);
    walk({"Confirm New Game", "Cancel New Game"});
}
