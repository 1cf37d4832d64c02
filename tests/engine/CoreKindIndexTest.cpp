#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Headless.h"
#include "engine/core/Fields.h"

using namespace engine;

namespace {

class Marker : public Component {};
class SpecialMarker : public Marker {};
class Other : public Component {};

// Counts the per-frame moments it receives, however its kind came to override them.
class Counter : public Component {
public:
    int frames = 0, steps = 0;
    void onFrame() override { ++frames; }
    void onPhysicsStep() override { ++steps; }
};
class InheritsCounting : public Counter {};  // overrides nothing itself
class FrameOnly : public Component {
public:
    int frames = 0;
    void onFrame() override { ++frames; }
};

std::vector<Component*> asComponents(const std::vector<Marker*>& v) { return {v.begin(), v.end()}; }

}  // namespace

// Lookups by kind are answered from an index; every change to the set of components between two
// lookups, inside one frame included, must show in the next answer.
TEST(KindIndex, LookupsFollowComponentsAsTheyComeAndGo) {
    Headless h;
    auto& w = h.world;
    EXPECT_EQ(w.findFirst<Marker>(), nullptr);  // an index made while there are none

    auto& a = w.create("A");
    auto* ma = &a.add<Marker>();
    EXPECT_EQ(w.findFirst<Marker>(), ma);
    auto& b = w.create("B");
    b.add<Other>();
    auto* mb = &b.add<SpecialMarker>();  // a derived kind answers for its base
    EXPECT_EQ(w.count<Marker>(), 2);
    EXPECT_EQ(asComponents(w.findAll<Marker>()), (std::vector<Component*>{ma, mb}));
    EXPECT_EQ(w.findAll<SpecialMarker>(), std::vector<SpecialMarker*>{static_cast<SpecialMarker*>(mb)});
    EXPECT_EQ(w.count<Other>(), 1);

    a.setActive(false);  // inactive objects are left out without any component coming or going
    EXPECT_EQ(w.findFirst<Marker>(), mb);
    a.setActive(true);
    EXPECT_EQ(w.findFirst<Marker>(), ma);

    w.destroy(a);  // still found until the end of the frame
    EXPECT_EQ(w.count<Marker>(), 2);
    h.step();
    EXPECT_EQ(w.findFirst<Marker>(), mb);

    auto& c = w.create("C");
    auto* mc = &c.add<Marker>();
    EXPECT_EQ(asComponents(w.findAll<Marker>()), (std::vector<Component*>{mb, mc}));  // creation order
    w.destroyNow(b);
    EXPECT_EQ(asComponents(w.findAll<Marker>()), (std::vector<Component*>{mc}));
    EXPECT_EQ(w.count<Other>(), 0);
}

// Kinds that leave a moment empty are not called for it; every kind that overrides it, directly
// or through a base of its own, is, whether added in code or built from a template.
TEST(KindIndex, MomentsReachEveryOverrideHoweverMade) {
    Headless h;
    registerComponent<InheritsCounting>("InheritsCounting");
    h.world.templates().define("Prefabs/Counting", json::parse(R"({"name": "C", "components": [{"type": "InheritsCounting"}]})"));
    auto& direct = h.world.create("Direct").add<Counter>();
    auto& inherited = h.world.create("Inherited").add<InheritsCounting>();
    auto& frameOnly = h.world.create("FrameOnly").add<FrameOnly>();
    auto& fromTemplate = h.world.templates().instantiate("Prefabs/Counting", Vec3{}).require<InheritsCounting>();
    h.step(6);  // 6 frames of 1/60 s hold 5 physics steps of 0.02 s
    for (Counter* c : {&direct, static_cast<Counter*>(&inherited), static_cast<Counter*>(&fromTemplate)}) {
        SCOPED_TRACE(c->object().name);
        EXPECT_EQ(c->frames, 6);
        EXPECT_EQ(c->steps, 5);
    }
    EXPECT_EQ(frameOnly.frames, 6);
}

// Services are kept per world and per kind: replacing one shows at once, another world or kind
// never sees it.
TEST(KindIndex, ServicesBelongToTheirWorldAndKind) {
    struct Clock { int id; };
    struct Dice { int id; };
    Headless one, two;
    EXPECT_EQ(one.world.service<Clock>(), nullptr);
    one.world.setService(std::make_shared<Clock>(Clock{1}));
    ASSERT_NE(one.world.service<Clock>(), nullptr);
    EXPECT_EQ(one.world.service<Clock>()->id, 1);
    EXPECT_EQ(one.world.service<Dice>(), nullptr);
    EXPECT_EQ(two.world.service<Clock>(), nullptr);

    one.world.setService(std::make_shared<Clock>(Clock{2}));
    EXPECT_EQ(one.world.service<Clock>()->id, 2);
    one.world.setService(std::shared_ptr<Clock>());
    EXPECT_EQ(one.world.service<Clock>(), nullptr);
}
