// The user interface run headless: layout in canvas units, groups, what a click reaches, the
// selection and submit, and the widgets. A 1280 x 720 display puts the 640 x 360 canvas at scale 2:
// canvas point (x, y) is screen pixel (640 + 2x, 360 - 2y).
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToggle.h"

using namespace engine;
using ui::ClickResult;

namespace {

// Holds only for the 1280 x 720 display at scale 2. Canvas y grows upwards and screen y downwards,
// hence the minus: (-20, 0) becomes (600, 360) and (0, 10) becomes (640, 340).
Vec2 screenOf(Vec2 canvasPoint) { return {640 + 2 * canvasPoint.x, 360 - 2 * canvasPoint.y}; }

// Every test gets its own headless world with one canvas. In the helpers that take a parent, null
// stands for that canvas, and positions are offsets from the parent's centre as long as the
// anchors are left alone.
struct Ui : ::testing::Test {
    Headless h;
    SceneObject* canvas = nullptr;

    Ui() { canvas = &h.world.create("Canvas"); canvas->add<Canvas>(); }

    SceneObject& element(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size = {40, 20}) {
        auto& o = h.world.create(name, parent ? parent : canvas);
        o.add<UIRect>([&](UIRect& r) {
            r.anchoredPosition = at;
            r.size = size;
        });
        return o;
    }
    SceneObject& image(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size = {40, 20}) {
        auto& o = element(name, parent, at, size);
        o.add<UIImage>();
        return o;
    }
    // The handler keeps a reference to the caller's counter, so the counter must outlive any click
    // on the button. Several buttons may share one counter when the test does not look at clicks.
    UIButton& button(const std::string& name, SceneObject* parent, Vec2 at, int& clicks) {
        auto& b = image(name, parent, at).add<UIButton>();
        b.onClick.push_back([&clicks] { ++clicks; });
        return b;
    }
    // The group covers the whole 640 x 360 canvas and is centred on it, so a child's offset inside
    // it is also its canvas point.
    SceneObject& group(const std::string& name, float alpha, bool interactable, bool blocks) {
        auto& o = element(name, nullptr, {0, 0}, {640, 360});
        o.add<UIGroup>([&](UIGroup& g) {
            g.alpha = alpha;
            g.interactable = interactable;
            g.blocksPointer = blocks;
        });
        return o;
    }
    // Hands the event to the input under the mouse's pointer id. The tests then call h.step()
    // before they check what the press did.
    void press(Vec2 canvasPoint) { h.input.pointerDown(Input::mousePointer, screenOf(canvasPoint)); }
    void release(Vec2 canvasPoint) { h.input.pointerUp(Input::mousePointer, screenOf(canvasPoint)); }
};

}  // namespace

// The anchor point plus the position gives the pivot point, and the rectangle is laid around that.
// Top left: the anchor (-320, 180) plus (8, -8) is (-312, 172), and with the pivot on the top edge
// the bottom lies 16 lower, at 156. Where the anchors are apart, the size is added to the span
// between them: 640 - 20 = 620. A pivot of 7.25 on a width of 8 puts the left edge at -58.
TEST_F(Ui, LayoutPlacesTheRectByAnchorsPivotAndPosition) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, at, size;
        CanvasRect expected;
    };
    // The canvas spans x -320..320, y -180..180.
    for (auto c : {Case{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {-20, -10, 40, 20}},
                   Case{{0, 1}, {0, 1}, {0, 1}, {8, -8}, {64, 16}, {-312, 156, 64, 16}},        // top left
                   Case{{1, 0}, {1, 0}, {1, 0}, {-4, 6}, {32, 32}, {284, -174, 32, 32}},        // bottom right
                   Case{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-320, -180, 640, 360}},  // stretched
                   Case{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 30}, {-310, -170, 620, 30}},  // stretched along x
                   Case{{0.5f, 0.5f}, {0.5f, 0.5f}, {7.25f, 0.5f}, {0, 0}, {8, 8}, {-58, -4, 8, 8}}}) {  // pivot outside
        auto& o = h.world.create("E", canvas);
        auto& r = o.add<UIRect>([&](UIRect& u) {
            u.anchorMin = c.anchorMin;
            u.anchorMax = c.anchorMax;
            u.pivot = c.pivot;
            u.anchoredPosition = c.at;
            u.size = c.size;
        });
        EXPECT_EQ(r.rect(), c.expected) << c.expected.x << "," << c.expected.y;
        // The transform holds the pivot point in canvas units.
        EXPECT_EQ(o.position().xy(), r.pivotPoint());
        h.world.destroyNow(o);
    }
}

// The expected scale is the smaller of width / 640 and height / 360, and the canvas is the window
// divided by it. 1280 x 1024 gives min(2, 2.84) = 2 and a canvas 512 high. 1000 x 600 gives
// 1.5625, which is kept as a fraction, and a canvas of 640 x 384.
TEST_F(Ui, CanvasScalesByWholeNumbersAndCornersFollowTheScreen) {
    auto& corner = element("Pause", nullptr, {-8, -8}, {16, 16});
    auto& r = *corner.get<UIRect>();
    // With both anchors and the pivot on the top right corner, the position (-8, -8) is the gap
    // between the element's own corner and the canvas's, whatever size the canvas has.
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};
    struct Case {
        int w, h;
        float scale, canvasW, canvasH;
    };
    for (auto c : {Case{1280, 720, 2, 640, 360}, Case{1920, 1080, 3, 640, 360}, Case{1280, 1024, 2, 640, 512},
                   Case{1000, 600, 1.5625f, 640, 384}, Case{1400, 720, 2, 700, 360}, Case{320, 180, 0.5f, 640, 360}}) {
        h.display.windowWidth = c.w;
        h.display.windowHeight = c.h;
        auto& cv = *canvas->get<Canvas>();
        // The layout is asked for directly, so the new window size takes effect without running a
        // step.
        cv.layout();
        EXPECT_FLOAT_EQ(cv.scale(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(cv.rect().w, c.canvasW);
        EXPECT_FLOAT_EQ(cv.rect().h, c.canvasH);
        EXPECT_FLOAT_EQ(r.rect().x + r.rect().w, c.canvasW / 2 - 8) << "stays 8 units from the right edge";
        EXPECT_FLOAT_EQ(r.rect().y + r.rect().h, c.canvasH / 2 - 8);
    }
}

// The button lies at (110, 20) on the canvas, the menu's (100, 50) plus (10, -30). Setting that
// position on the cursor has to be turned back into an offset from the menu, (10, -30), or the
// next layout would pull the cursor back to its old place.
TEST_F(Ui, MovingTheTransformMovesTheElementAndLayoutKeepsIt) {
    auto& menu = element("Menu", nullptr, {100, 50}, {200, 200});
    auto& cursor = element("Cursor", &menu, {0, 0}, {8, 8});
    auto& button = element("Button", &menu, {10, -30});
    // What a menu cursor does: go to the button's world position.
    cursor.setPosition(button.position());
    // Several steps, since a layout that overwrote the moved transform, or shifted it a little
    // each time, would show up here.
    h.step(3);
    EXPECT_EQ(cursor.position(), button.position());
    EXPECT_EQ(cursor.get<UIRect>()->rect().center(), button.get<UIRect>()->rect().center());
    EXPECT_FLOAT_EQ(cursor.get<UIRect>()->anchoredPosition.x, 10);
    EXPECT_FLOAT_EQ(cursor.get<UIRect>()->anchoredPosition.y, -30);
    // And a later change of the parent's rectangle carries the moved element along.
    menu.get<UIRect>()->anchoredPosition = {0, 0};
    h.step();
    EXPECT_FLOAT_EQ(cursor.position().x, 10);
    EXPECT_FLOAT_EQ(cursor.position().y, -30);
}

// Alpha is the product along the path, 0.5 * 0.5 = 0.25, while a flag holds only if both groups
// set it. The last case turns off blocking alone, which shows that the two flags are combined
// separately.
TEST_F(Ui, GroupsMultiplyAlphaAndAndTheirFlagsDownTheHierarchy) {
    struct Case {
        float outerAlpha, innerAlpha;
        bool outerOn, innerOn, outerBlocks, innerBlocks;
        float alpha;
        bool interactable, blocks;
    };
    for (auto c : {Case{1, 1, true, true, true, true, 1, true, true}, Case{0.5f, 0.5f, true, true, true, true, 0.25f, true, true},
                   Case{0, 1, false, true, false, true, 0, false, false}, Case{1, 0.2f, true, false, true, false, 0.2f, false, false},
                   Case{1, 1, true, true, false, true, 1, true, false}}) {
        auto& outer = group("Outer", c.outerAlpha, c.outerOn, c.outerBlocks);
        auto& inner = element("Inner", &outer, {0, 0});
        inner.add<UIGroup>([&](UIGroup& g) {
            g.alpha = c.innerAlpha;
            g.interactable = c.innerOn;
            g.blocksPointer = c.innerBlocks;
        });
        auto& leaf = element("Leaf", &inner, {0, 0});
        EXPECT_FLOAT_EQ(UIGroup::alphaAt(leaf), c.alpha);
        EXPECT_EQ(UIGroup::interactableAt(leaf), c.interactable);
        EXPECT_EQ(UIGroup::blocksPointerAt(leaf), c.blocks);
        h.world.destroyNow(outer);
    }
    // A disabled group has no say.
    auto& off = group("Off", 0, false, false);
    // This group has alpha 0 and both flags off, so any influence it still had would change the
    // results below.
    off.get<UIGroup>()->setEnabled(false);
    auto& leaf = element("Leaf", &off, {0, 0});
    EXPECT_FLOAT_EQ(UIGroup::alphaAt(leaf), 1);
    EXPECT_TRUE(UIGroup::interactableAt(leaf));
}

// The flags decide whether the click arrives, not the alpha: the last case has alpha 0 with every
// flag on and is still handled. A menu fading in can therefore be used from its first frame. An
// ignored click must also leave the handler uncalled.
TEST_F(Ui, AClickReachesAButtonOnlyThroughInteractableGroups) {
    struct Case {
        const char* what;
        float alpha;
        bool groupOn, groupBlocks, buttonOn;
        ClickResult result;
    };
    for (auto c : {Case{"shown", 1, true, true, true, ClickResult::Handled},
                   Case{"faded out", 0, false, false, true, ClickResult::Ignored},
                   Case{"shown, group not interactable", 1, false, true, true, ClickResult::Ignored},
                   Case{"button not interactable", 1, true, true, false, ClickResult::Ignored},
                   Case{"first frame of a fade-in", 0, true, true, true, ClickResult::Handled}}) {
        int clicks = 0;
        auto& menu = group("Menu", c.alpha, c.groupOn, c.groupBlocks);
        button("Play", &menu, {0, 0}, clicks).interactable = c.buttonOn;
        EXPECT_EQ(ui::click(h.world, "Play"), c.result) << c.what;
        EXPECT_EQ(clicks, c.result == ClickResult::Handled ? 1 : 0) << c.what;
        h.world.destroyNow(menu);
    }
}

// A click by name is aimed at the place of the named element and goes to whatever lies on top
// there. A true result says that something handled the click, not that the named element did,
// which is why the counters are checked as well.
TEST_F(Ui, AClickGoesToWhatLiesOnTop) {
    int below = 0, above = 0;
    button("Below", nullptr, {0, 0}, below);
    auto& cover = group("Cover", 0, false, false);
    cover.add<UIImage>();
    // A faded-out cover lets the click through...
    EXPECT_TRUE(ui::clickByName(h.world, "Below"));
    EXPECT_EQ(below, 1);
    // ...a shown one takes it, even without a handler of its own.
    cover.get<UIGroup>()->blocksPointer = true;
    EXPECT_FALSE(ui::clickByName(h.world, "Below"));
    EXPECT_EQ(below, 1);
    // A later sibling lies over an earlier one, and a canvas of higher order over both.
    h.world.destroyNow(cover);
    button("Above", nullptr, {0, 0}, above);
    EXPECT_TRUE(ui::clickByName(h.world, "Below"));
    EXPECT_EQ(above, 1);
    auto& top = h.world.create("Top Canvas");
    // This canvas lies over the first one because of its higher order, so its button takes a click
    // aimed at a button of the other canvas.
    top.add<Canvas>([](Canvas& c) { c.sortOrder = 5; });
    int topClicks = 0;
    button("Top", &top, {0, 0}, topClicks);
    EXPECT_TRUE(ui::clickByName(h.world, "Above"));
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(above, 1);
}

// The hidden twin is created first and lies elsewhere, so a search that did not skip inactive
// objects would pick it. A name that is not found has a result of its own, apart from a click that
// was ignored.
TEST_F(Ui, ClickByNameFindsTheFirstActiveElement) {
    int hidden = 0, shown = 0;
    button("Twin", nullptr, {-100, 0}, hidden).object().setActive(false);
    button("Twin", nullptr, {100, 0}, shown);
    EXPECT_EQ(ui::click(h.world, "Twin"), ClickResult::Handled);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ui::click(h.world, "Nobody"), ClickResult::NoSuchElement);
}

TEST_F(Ui, PressAndReleaseOverTheButtonClickIt) {
    int clicks = 0;
    button("Play", nullptr, {0, 0}, clicks);
    press({0, 0});
    h.step();
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    EXPECT_TRUE(h.world.requireService<EventSystem>().selected() == h.world.find("Play")) << "a press selects";
    // The button spans 20 units to either side and 10 up and down, so (5, 5) is still on it: the
    // pointer may move between press and release. The point (100, 100) used further down is well
    // outside.
    release({5, 5});
    h.step();
    EXPECT_EQ(clicks, 1);
    // Dragged off before the release: no click.
    press({0, 0});
    h.step();
    release({100, 100});
    h.step();
    EXPECT_EQ(clicks, 1);
    // Pressed elsewhere, released on it: no click either.
    press({100, 100});
    release({0, 0});
    h.step();
    EXPECT_EQ(clicks, 1);
}

// Submitting goes to the selected object and no pointer is involved. Each key must add exactly one
// click, and it is released before the next one so that every press counts as new.
TEST_F(Ui, SubmitKeysClickTheSelectedButtonWhenItCanBeUsed) {
    int clicks = 0;
    auto& menu = group("Menu", 1, true, true);
    auto& b = button("Play", &menu, {0, 0}, clicks);
    auto& events = EventSystem::of(h.world);
    events.setSelected(&b.object());
    int expected = 0;
    for (const char* key : {"Return", "Space", "Pad A", "Keypad Enter"}) {
        h.input.keyDown(key);
        h.step();
        h.input.keyUp(key);
        EXPECT_EQ(clicks, ++expected) << key;
    }
    h.input.keyDown("J");
    h.step();
    EXPECT_EQ(clicks, expected) << "not a submit key";
    struct Case {
        const char* what;
        std::function<void()> make, undo;
    };
    // Each case breaks one condition, presses Return and then restores it, so a click that fails
    // to come has a single cause. The count must stay where the four submit keys left it.
    for (auto& c : {Case{"menu not interactable", [&] { menu.get<UIGroup>()->interactable = false; },
                         [&] { menu.get<UIGroup>()->interactable = true; }},
                    Case{"button not interactable", [&] { b.interactable = false; }, [&] { b.interactable = true; }},
                    Case{"menu closed", [&] { menu.setActive(false); }, [&] { menu.setActive(true); }},
                    Case{"nothing selected", [&] { events.setSelected(nullptr); }, [&] { events.setSelected(&b.object()); }}}) {
        c.make();
        h.input.keyDown("Return");
        h.step();
        h.input.keyUp("Return");
        EXPECT_EQ(clicks, expected) << c.what;
        c.undo();
    }
}

TEST_F(Ui, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    int clicks = 0;
    auto& b = button("Play", nullptr, {0, 0}, clicks);
    // The throwing handler is put in front of the counting one. Placed after it, the count would
    // reach 1 even if the exception ended the loop over the handlers.
    b.onClick.insert(b.onClick.begin(), [] { throw std::runtime_error("boom"); });
    LogCapture log;
    EXPECT_TRUE(ui::clickByName(h.world, "Play"));
    EXPECT_EQ(clicks, 1);
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("boom"), std::string::npos);
}

// The neighbours here are written on the buttons by hand. A side with nothing written gives null,
// and so does a link to a hidden button: the link stays in place, but the search does not move on
// to some other button.
TEST_F(Ui, NavigationNeighboursSkipHiddenButtons) {
    int n = 0;
    auto& top = button("Top", nullptr, {0, 20}, n);
    auto& hidden = button("Hidden", nullptr, {0, 0}, n);
    auto& bottom = button("Bottom", nullptr, {0, -20}, n);
    top.selectOnDown = &bottom.object();
    bottom.selectOnUp = &top.object();
    bottom.selectOnDown = &hidden.object();
    EXPECT_EQ(top.findSelectableOnDown(), &bottom);
    EXPECT_EQ(bottom.findSelectableOnUp(), &top);
    EXPECT_EQ(top.findSelectableOnUp(), nullptr);
    EXPECT_EQ(bottom.findSelectableOnDown(), &hidden);
    hidden.object().setActive(false);
    EXPECT_EQ(bottom.findSelectableOnDown(), nullptr);
}

// The click turns the toggle on and is reported. Setting it on again changes nothing, and the last
// call changes the value silently, so just one report is expected from three calls. The sprite's
// frame, the number after the #, follows the value.
TEST_F(Ui, ToggleFlipsOnClickAndReportsOnlyChanges) {
    auto& o = image("Fullscreen", nullptr, {0, 0}, {12, 12});
    auto& t = o.add<UIToggle>([](UIToggle& u) {
        u.onSprite = Sprite::parse("ui_toggle.png#1");
        u.offSprite = Sprite::parse("ui_toggle.png#0");
    });
    std::vector<bool> seen;
    t.onValueChanged.push_back([&](bool v) { seen.push_back(v); });
    EXPECT_EQ(o.get<UIImage>()->sprite.frame, 0);
    ui::clickByName(h.world, "Fullscreen");
    EXPECT_TRUE(t.isOn);
    EXPECT_EQ(o.get<UIImage>()->sprite.frame, 1);
    t.setIsOn(true);
    t.setIsOnWithoutNotify(false);
    EXPECT_EQ(seen, std::vector<bool>{true});
}

// The slider spans x -40 to 40. A press at -20 is 20 of 80 units along, so 0.25. A drag to 60
// would be 1.25 and is held at 1, with the knob at -40 + 80 = 40. Left then takes a tenth off, to
// 0.9.
TEST_F(Ui, SliderFollowsThePointerAndTheArrowKeys) {
    auto& o = image("Volume", nullptr, {0, 0}, {80, 8});
    auto& knob = element("Handle", &o, {0, 0}, {8, 12});
    auto& s = o.add<UISlider>([&](UISlider& u) {
        u.value = 0;
        u.handle = &knob;
    });
    std::vector<float> seen;
    s.onValueChanged.push_back([&](float v) { seen.push_back(v); });
    press({-20, 0});  // a quarter of the way along
    h.step();
    EXPECT_FLOAT_EQ(s.value, 0.25f);
    h.input.pointerMove(Input::mousePointer, screenOf({60, 3}));  // dragged past the end
    h.step();
    EXPECT_FLOAT_EQ(s.value, 1);
    EXPECT_FLOAT_EQ(knob.position().x, 40) << "the knob sits at the value";
    release({60, 3});
    h.step();
    h.input.keyDown("Left");
    h.step();
    EXPECT_NEAR(s.value, 0.9f, 1e-6);
    // One report for the press, one for the drag and one for the key. The release leaves the value
    // alone and adds none.
    EXPECT_EQ(seen.size(), 3u);
    s.wholeNumbers = true;
    s.maxValue = 10;
    // With whole numbers on, 3.6 is rounded to 4 rather than cut to 3. The 99 below is held at the
    // new maximum of 10.
    s.setValue(3.6f);
    EXPECT_FLOAT_EQ(s.value, 4);
    s.setValue(99);
    EXPECT_FLOAT_EQ(s.value, 10);
}

TEST_F(Ui, DropdownOpensChoosesAndClosesOnAPressElsewhere) {
    auto& o = image("Quality", nullptr, {0, 0}, {80, 16});
    auto& d = o.add<UIDropdown>([](UIDropdown& u) {
        u.options = {"Fastest", "Fast", "Simple"};
        u.itemHeight = 10;
    });
    std::vector<int> seen;
    d.onValueChanged.push_back([&](int v) { seen.push_back(v); });
    ui::clickByName(h.world, "Quality");
    ASSERT_TRUE(d.isOpen());
    // The list hangs below: items of 10 units from y = -8 down.
    press({0, -8 - 25});  // the third item
    release({0, -8 - 25});
    h.step();
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value, 2);
    EXPECT_EQ(d.caption(), "Simple");
    ui::clickByName(h.world, "Quality");
    // Outside both the box, 40 units to either side, and the list under it. This closes the list
    // without a choice, so no second report appears in the list of seen values.
    press({200, 100});
    release({200, 100});
    h.step();
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value, 2);
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(Ui, KeysOpenTheSelectedDropdownAndStepItsChoiceWithoutWrapping) {
    auto& o = image("Quality", nullptr, {0, 0}, {80, 16});
    auto& d = o.add<UIDropdown>([](UIDropdown& u) { u.options = {"Fastest", "Fast", "Simple"}; });
    EventSystem::of(h.world).setSelected(&o);
    // The second step lets the release take effect, so that tapping the same key twice in a row
    // counts as two presses.
    auto tap = [&](const char* key) {
        h.input.keyDown(key);
        h.step();
        h.input.keyUp(key);
        h.step();
    };
    std::vector<int> seen;
    d.onValueChanged.push_back([&](int v) { seen.push_back(v); });
    tap("Return");
    EXPECT_TRUE(d.isOpen());
    EXPECT_TRUE(d.takesUpDown()) << "an open list keeps Up and Down from moving the selection on";
    EXPECT_EQ(d.highlighted(), 0) << "the list opens with its cursor on the choice";
    // The cursor goes from 0 to 1 to 2, and the third key finds it on the last option and leaves
    // it there. Right and Down both move it forward in an open list.
    tap("Right");
    tap("Pad Right");
    tap("Down");
    EXPECT_EQ(d.highlighted(), 2) << "no wrap past the last option";
    tap("Pad Left");
    EXPECT_EQ(d.highlighted(), 1);
    EXPECT_EQ(d.value, 0) << "moving through the open list chooses nothing";
    EXPECT_TRUE(seen.empty());
    tap("Keypad Enter");
    EXPECT_FALSE(d.isOpen());
    EXPECT_FALSE(d.takesUpDown());
    EXPECT_EQ(d.value, 1) << "submit chooses the option under the cursor";
    EXPECT_EQ(seen, (std::vector<int>{1}));
    tap("Return");
    // Moves the cursor to option 2 before the list is closed, so that reopening it on 1 shows that
    // the cursor starts from the value and not from where it was left.
    tap("Down");
    d.close();  // a press elsewhere, or the menu closing
    EXPECT_EQ(d.value, 1) << "a list closed without choosing keeps its value";
    tap("Return");
    EXPECT_EQ(d.highlighted(), 1) << "and opens again on it";
    tap("Return");
    EXPECT_EQ(seen, (std::vector<int>{1})) << "choosing the same option again changes nothing";
    // The first tap takes the value from 1 to 0, and the second stays at 0 instead of wrapping
    // round to the last option.
    tap("Left");
    tap("Left");
    EXPECT_EQ(d.value, 0) << "Left and Right step the closed list's choice";
}
