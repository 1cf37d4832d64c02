// A vertical layout group in the headless user interface: where it puts its rows, which rows the
// selection moves between, and the values a template may not give it. A 1280 x 720 display puts
// the 640 x 360 canvas at scale 2.
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/Headless.h"
#include "engine/core/Errors.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// A group 100 x 100 centred on the canvas (y -50 to 50), padded 5 at the top and 7 at the bottom,
// its rows 4 apart.
struct Rows : ::testing::Test {
    Headless h;
    SceneObject* canvas = nullptr;
    SceneObject* holder = nullptr;
    VerticalLayoutGroup* group = nullptr;

    Rows() {
        canvas = &h.world.create("Canvas");
        canvas->add<Canvas>();
        holder = &h.world.create("Rows", canvas);
        holder->add<UIRect>([](UIRect& r) { r.size = {100, 100}; });
        group = &holder->add<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
            g.spacing = 4;
            g.paddingTop = 5;
            g.paddingBottom = 7;
        });
    }
    SceneObject& row(const std::string& name, float height, SceneObject* parent = nullptr) {
        auto& o = h.world.create(name, parent ? parent : holder);
        o.add<UIRect>([&](UIRect& r) { r.size = {40, height}; });
        return o;
    }
    UIButton& button(const std::string& name, SceneObject* parent = nullptr) { return row(name, 20, parent).add<UIButton>(); }
    void layout() { canvas->require<Canvas>().layout(); }
    float top(SceneObject& o) { return o.require<UIRect>().rect().y + o.require<UIRect>().rect().h; }
    float bottom(SceneObject& o) { return o.require<UIRect>().rect().y; }
};

}  // namespace

TEST_F(Rows, StackInChildOrderFromTheAlignedEndKeepingTheirOwnAcross) {
    auto& a = row("A", 10);
    auto& b = row("B", 20);
    auto& c = row("C", 10);
    // The group places by the row's own pivot and anchors: a row pivoted on its bottom edge, and
    // one anchored to the group's top, land where the plain ones would.
    b.require<UIRect>().pivot = {0.5f, 0};
    c.require<UIRect>().anchorMin = c.require<UIRect>().anchorMax = {0.5f, 1};
    a.require<UIRect>().anchoredPosition = {12, 99};  // across kept, down replaced
    struct Case {
        RowAlignment alignment;
        float aTop, bTop, cTop;
    };
    // Rows 10 + 20 + 10 and two gaps of 4: a stack 48 high, in the padded span -43 to 45.
    for (auto [alignment, aTop, bTop, cTop] : {Case{RowAlignment::Top, 45, 31, 7},
                                               Case{RowAlignment::Middle, 25, 11, -13},
                                               Case{RowAlignment::Bottom, 5, -9, -33}}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        group->alignment = alignment;
        layout();
        EXPECT_EQ(top(a), aTop);
        EXPECT_EQ(top(b), bTop);
        EXPECT_EQ(top(c), cTop);
        EXPECT_EQ(bottom(b), bTop - 20);
        EXPECT_EQ(a.require<UIRect>().rect().x, 12 - 20);
        EXPECT_EQ(a.position().xy(), a.require<UIRect>().rect().center()) << "the transform follows";
    }
}

TEST_F(Rows, AHiddenRowTakesNoSpaceAndWaitsWhereItWillBeShown) {
    auto& a = row("A", 10);
    auto& b = row("B", 10);
    auto& c = row("C", 10);
    b.setActive(false);
    layout();
    EXPECT_EQ(top(a), 45);
    EXPECT_EQ(top(c), 31) << "closed up over the hidden row";
    EXPECT_EQ(top(b), 31) << "where it will show";
    b.setActive(true);
    layout();
    EXPECT_EQ(top(b), 31);
    EXPECT_EQ(top(c), 17);

    // From the bottom, a row shown on top grows the stack upwards and moves nothing under it.
    group->alignment = RowAlignment::Bottom;
    a.setActive(false);
    layout();
    EXPECT_EQ(bottom(c), -43);
    EXPECT_EQ(bottom(b), -29);
    EXPECT_EQ(bottom(a), -15);
    a.setActive(true);
    layout();
    EXPECT_EQ(bottom(b), -29);
    EXPECT_EQ(bottom(a), -15);
}

TEST_F(Rows, UpAndDownGoToTheNearestRowWithAControlThatCanBeSelected) {
    auto& first = button("First");
    row("Title", 12).add<UIText>();  // nothing to select
    // A row of a label and its slider: the slider is the row's control.
    auto& setting = row("Setting", 12);
    row("Label", 12, &setting).add<UIText>();
    auto& slider = row("Slider", 8, &setting).add<UISlider>();
    auto& hidden = button("Hidden");
    hidden.object().setActive(false);
    auto& unusable = button("Unusable");
    unusable.interactable = false;  // still pointed at, as the cursor greys on it
    auto& last = button("Last");

    struct Case {
        UISelectable* from;
        UISelectable *up, *down;
    };
    for (auto [from, up, down] : {Case{&first, nullptr, &slider}, Case{&slider, &first, &unusable},
                                  Case{&unusable, &slider, &last}, Case{&last, &unusable, nullptr}}) {
        SCOPED_TRACE(from->object().name);
        EXPECT_EQ(from->findSelectableOnUp(), up);
        EXPECT_EQ(from->findSelectableOnDown(), down);
    }
    hidden.object().setActive(true);
    EXPECT_EQ(slider.findSelectableOnDown(), &hidden) << "shown again, it is a stop again";

    group->wrap = true;
    EXPECT_EQ(last.findSelectableOnDown(), &first);
    EXPECT_EQ(first.findSelectableOnUp(), &last);

    // A neighbour written on the control wins; a hidden written one is none, as before.
    first.selectOnDown = &last.object();
    EXPECT_EQ(first.findSelectableOnDown(), &last);
    last.object().setActive(false);
    EXPECT_EQ(first.findSelectableOnDown(), nullptr);

    group->setEnabled(false);
    EXPECT_EQ(slider.findSelectableOnUp(), nullptr) << "a switched-off group links nothing";
    holder->setActive(false);
    group->setEnabled(true);
    EXPECT_EQ(unusable.findSelectableOnUp(), nullptr) << "nothing of a hidden menu is a neighbour";
}

TEST(RowsTemplate, RefusedValuesNameTheField) {
    registerEngineComponents();
    struct Case {
        json fields;
        std::string expected;
    };
    for (const auto& [fields, expected] :
         {Case{{{"spacing", -2}}, "field 'VerticalLayoutGroup.spacing': -2 is outside 0 to 10000"},
          Case{{{"paddingBottom", 1e9}}, "field 'VerticalLayoutGroup.paddingBottom': 1e+09 is outside 0 to 10000"},
          Case{{{"alignment", "Center"}}, "field 'VerticalLayoutGroup.alignment': expected an enumeration value, got \"Center\""},
          Case{{{"spacing", "wide"}}, "field 'VerticalLayoutGroup.spacing'"}}) {
        SCOPED_TRACE(fields.dump());
        Headless h;
        json component = fields;
        component["type"] = "VerticalLayoutGroup";
        h.world.templates().define("Prefabs/Menu", json{{"name", "Menu"}, {"components", json::array({component})}});
        try {
            h.world.templates().instantiate("Prefabs/Menu", Vec3{});
            ADD_FAILURE() << "built";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    Headless h;
    h.world.templates().define("Prefabs/Menu", json::parse(R"({"name": "Menu", "components": [
        {"type": "VerticalLayoutGroup", "spacing": 6, "paddingTop": 2, "alignment": "Bottom", "wrap": true}]})"));
    auto& g = h.world.templates().instantiate("Prefabs/Menu", Vec3{}).require<VerticalLayoutGroup>();
    EXPECT_EQ(g.spacing, 6);
    EXPECT_EQ(g.paddingTop, 2);
    EXPECT_EQ(g.alignment, RowAlignment::Bottom);
    EXPECT_TRUE(g.wrap);
}
