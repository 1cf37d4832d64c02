// What the world keeps when objects leave from the middle of its lists: whatever goes is taken out
// in constant time and the gaps are closed later, so these cases check that no lookup, walk or
// moment ever sees the gaps, before the frame closes them and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/Headless.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/Probe.h"

using namespace engine;
using testing_support::Probe;

namespace {

class Marker : public Component {};

std::vector<std::string> namesOf(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects) out.push_back(o->name);
    return out;
}

std::vector<std::string> markedNames(World& w) {
    std::vector<std::string> out;
    for (auto* m : w.findAll<Marker>()) out.push_back(m->object().name);
    return out;
}

// Forty objects, every third destroyed at once (as a room unload does), then a frame, then more.
TEST(LargeWorld, LookupsKeepCreationOrderAcrossDestructionAndTheFrameThatTidiesUp) {
    Headless h;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        auto& o = h.world.create("o" + std::to_string(i));
        o.tag = i % 2 ? "odd" : "even";
        o.add<Marker>();
    }
    std::vector<ObjectRef> doomed;
    for (auto* r : h.world.roots())
        if (std::stoi(r->name.substr(1)) % 3 == 0) doomed.push_back(r->ref());
    for (auto& r : doomed) h.world.destroyNow(*r);
    for (int i = 0; i < 40; ++i)
        if (i % 3) expected.push_back("o" + std::to_string(i));

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(namesOf(h.world.roots()), expected);
        EXPECT_EQ(markedNames(h.world), expected);
        EXPECT_EQ(h.world.count<Marker>(), static_cast<int>(expected.size()));
        ASSERT_NE(h.world.findWithTag("even"), nullptr);
        EXPECT_EQ(h.world.findWithTag("even")->name, "o2");  // o0 is gone
        EXPECT_EQ(h.world.find("o0"), nullptr);
        ASSERT_NE(h.world.find("o1"), nullptr);
        EXPECT_EQ(h.world.findAllWithTag("odd").front()->name, "o1");
    };
    check("before the frame");
    h.step();
    check("after the frame");

    auto& late = h.world.create("late");
    late.add<Marker>();
    late.setParent(&h.world.require("o1"));  // leaves the roots from the end
    late.setParent(nullptr);                 // and comes back last
    expected.push_back("late");
    EXPECT_EQ(namesOf(h.world.roots()), expected);
    EXPECT_EQ(markedNames(h.world), expected);
    EXPECT_EQ(h.world.allComponents().back()->object().name, "late");
}

// A component made by another's start, right after a third was destroyed, starts in the next frame
// as it always did, and gets no frame before its start.
class Spawner : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    ObjectRef victim;
    void onStart() override {
        if (victim) world().destroyNow(*victim);
        world().create("made").add<Probe>([this](Probe& p) {
            p.journal = journal;
            p.label = "made";
        });
    }
};

TEST(LargeWorld, AComponentMadeDuringStartsWaitsForTheNextFrameAfterADestruction) {
    std::vector<std::string> j;
    Headless h;
    auto& spawner = h.world.create("spawner").add<Spawner>();
    spawner.journal = &j;
    auto& victim = h.world.create("victim");
    victim.add<Probe>([&](Probe& p) { p.journal = &j; });  // not started when it goes: it leaves a gap
    spawner.victim = victim.ref();
    j.clear();
    h.step();
    EXPECT_EQ(j, (std::vector<std::string>{"probe:disable", "probe:destroy", "made:create", "made:enable"}));
    j.clear();
    h.step();
    EXPECT_EQ(j, (std::vector<std::string>{"made:start", "made:physics", "made:frame"}));
}

TEST(LargeWorld, ActivityFollowsEveryParentThroughMovesAndFlags) {
    Headless h;
    auto& top = h.world.create("top");
    auto& mid = h.world.create("mid", &top);
    auto& leaf = h.world.create("leaf", &mid);
    auto& hidden = h.world.create("hidden", &mid);
    hidden.setActive(false);
    auto& stray = h.world.create("stray");

    top.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    stray.setParent(&leaf);  // under an inactive tree
    EXPECT_FALSE(stray.activeInHierarchy());
    top.setActive(true);
    EXPECT_TRUE(stray.activeInHierarchy());
    EXPECT_FALSE(hidden.activeInHierarchy());  // its own flag still holds it
    mid.setActive(false);
    stray.setParent(nullptr);  // out again, to the roots
    EXPECT_TRUE(stray.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy());
    hidden.setActive(true);  // its parent is off: still inactive
    EXPECT_FALSE(hidden.activeInHierarchy());
    mid.setActive(true);
    EXPECT_TRUE(hidden.activeInHierarchy());
    EXPECT_TRUE(leaf.activeInHierarchy());
}

TEST(LargeWorld, AnInactiveTemplateObjectHoldsItsChildrenInactive) {
    Headless h;
    h.world.templates().define("Prefabs/Sleeper", json::parse(R"({
        "name": "Sleeper", "active": false, "children": [{"name": "Child", "children": [{"name": "Grandchild"}]}]})"));
    auto& o = h.world.templates().instantiate("Prefabs/Sleeper", Vec3{});
    auto* grandchild = SceneObject::findObject(o, "Grandchild");
    ASSERT_NE(grandchild, nullptr);
    EXPECT_FALSE(grandchild->activeInHierarchy());
    o.setActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
}

class Waiter : public Component {
public:
    int resumed = 0;
    Sequence quick() { co_return; }
    Sequence slow() {
        co_await waitSeconds(0.1);
        ++resumed;
    }
};

// The owner's count of sequences must stay right through finished and stopped ones, or destroying
// it would leave a sequence running on a freed component (a crash under the address checks).
TEST(LargeWorld, DestroyingAnOwnerStopsItsSequenceAfterOthersFinished) {
    Headless h;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 20; ++i) {
        auto& w = h.world.create("w" + std::to_string(i)).add<Waiter>();
        w.start(w.quick());
        w.start(w.slow());
        waiters.push_back(&w);
    }
    waiters[3]->stopAllSequences();
    waiters[3]->start(waiters[3]->slow());
    EXPECT_EQ(h.world.runningSequences(), 20);
    for (int i = 0; i < 20; i += 2) h.world.destroy(waiters[static_cast<std::size_t>(i)]->object());
    h.step();
    EXPECT_EQ(h.world.runningSequences(), 10);
    h.step(10);
    EXPECT_EQ(h.world.runningSequences(), 0);
    for (int i = 1; i < 20; i += 2) EXPECT_EQ(waiters[static_cast<std::size_t>(i)]->resumed, 1) << i;
}

// Bodies leave from the middle of the physics lists; the rest still move and are written back.
TEST(LargeWorld, BodiesLeftAfterOthersAreDestroyedStillMove) {
    Headless h;
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 30; ++i) {
        auto& o = h.world.create("b" + std::to_string(i));
        o.localPosition = {static_cast<float>(i) * 3, 0, 0};
        auto& rb = o.add<RigidBody>();
        o.add<CircleCollider>();
        o.add<CircleCollider>([](CircleCollider& c) { c.isTrigger = true; });  // two on one body
        bodies.push_back(&rb);
    }
    h.step();
    for (int i = 0; i < 30; i += 3) h.world.destroyNow(bodies[static_cast<std::size_t>(i)]->object());
    EXPECT_EQ(h.physics.bodyCount(), 20);
    std::vector<RigidBody*> left;
    for (int i = 0; i < 30; ++i)
        if (i % 3) left.push_back(bodies[static_cast<std::size_t>(i)]);
    for (auto* rb : left) rb->setVelocity({0, 6});
    h.step(30);
    for (auto* rb : left) EXPECT_GT(rb->object().position().y, 1.0f) << rb->object().name;
}

// Components of many sizes, made and freed in turns, each filled with its own pattern: a block
// handed out twice, or cut too small for its size, shows as another's pattern in it.
template <std::size_t N>
class Sized : public Component {
public:
    unsigned char bytes[N];
    void fill(unsigned char v) { std::fill(std::begin(bytes), std::end(bytes), v); }
    bool holds(unsigned char v) const {
        return std::all_of(std::begin(bytes), std::end(bytes), [v](unsigned char b) { return b == v; });
    }
};

TEST(LargeWorld, ComponentsOfEverySizeKeepBlocksOfTheirOwn) {
    Headless h;
    struct Made { ObjectRef object; std::function<bool()> intact; };
    std::vector<Made> made;
    auto make = [&](int i) {
        auto& o = h.world.create("s" + std::to_string(i));
        const auto v = static_cast<unsigned char>(i);
        auto add = [&](auto& c) {
            c.fill(v);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&c) % alignof(std::max_align_t), 0u);
            made.push_back({o.ref(), [&c, v] { return c.holds(v); }});
        };
        switch (i % 4) {
            case 0: add(o.add<Sized<1>>()); break;
            case 1: add(o.add<Sized<40>>()); break;
            case 2: add(o.add<Sized<500>>()); break;
            default: add(o.add<Sized<3000>>()); break;  // beyond the pooled sizes
        }
    };
    for (int i = 0; i < 200; ++i) make(i);
    for (std::size_t i = 0; i < made.size(); i += 2) h.world.destroyNow(*made[i].object);
    for (int i = 200; i < 300; ++i) make(i);  // into the freed blocks
    for (auto& m : made) {
        if (m.object) {
            EXPECT_TRUE(m.intact()) << m.object->name;
        }
    }
}

// Scene objects share the components' blocks, and a reference keeps its object's shared counts
// alive after the object is gone: the counts' block must go back only when the last reference
// does, and to the list of its own size, or a new object is made over a live one.
TEST(LargeWorld, ObjectsFromThePoolOutliveNoneOfTheirReferences) {
    Headless h;
    std::vector<ObjectRef> refs;
    auto make = [&](int i) {
        auto& o = h.world.create("o" + std::to_string(i) + std::string(40, 'x'));  // a name off the object
        o.localPosition = {static_cast<float>(i), 0, 0};
        o.add<Sized<200>>().fill(static_cast<unsigned char>(i));
        refs.push_back(o.ref());
    };
    for (int i = 0; i < 300; ++i) make(i);
    for (int i = 0; i < 300; i += 3) h.world.destroyNow(*refs[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < refs.size(); i += 6) refs[i] = ObjectRef();  // half the dead ones let go
    h.step();
    for (int i = 300; i < 500; ++i) make(i);
    h.step();
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const int made = static_cast<int>(i);
        if (i < 300 && i % 3 == 0) {
            EXPECT_FALSE(refs[i]) << i;  // destroyed, whatever was made since in its place
            continue;
        }
        ASSERT_TRUE(refs[i]) << i;
        EXPECT_EQ(refs[i]->name, "o" + std::to_string(made) + std::string(40, 'x'));
        EXPECT_EQ(refs[i]->localPosition.x, static_cast<float>(made));
        auto* c = refs[i]->get<Sized<200>>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->holds(static_cast<unsigned char>(made))) << i;
    }
}

// A crowd outgrows a size's first piece and goes on in larger ones: no block may cross from one
// piece into the next or be cut twice at the seam.
TEST(LargeWorld, ACrowdOutgrowingItsFirstPiecesKeepsEveryBlockWhole) {
    Headless h;
    std::vector<Sized<200>*> made;
    for (int i = 0; i < 4000; ++i) {  // about 0.9 MiB of one size
        auto& c = h.world.create("c").add<Sized<200>>();
        c.fill(static_cast<unsigned char>(i * 7));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&c) % alignof(std::max_align_t), 0u);
        made.push_back(&c);
    }
    for (std::size_t i = 0; i < made.size(); ++i)
        ASSERT_TRUE(made[i]->holds(static_cast<unsigned char>(i * 7))) << i;
}

}  // namespace

namespace {

// A component that leaves the walk on every frame it is called, and can wake another one from its
// own frame: what a silent sound source or an idle sprite driver does.
class Napper : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    Napper* wakes = nullptr;      // rejoined from this one's frame, once
    bool onStructure = false;     // also back at the next change of structure
    void onFrame() override {
        journal->push_back(object().name);
        if (wakes) std::exchange(wakes, nullptr)->rejoin();
        leaveFrameWalk(onStructure);
    }
    void rejoin() { rejoinFrameWalk(); }
};

struct Naps : ::testing::Test {
    Headless h;
    std::vector<std::string> journal;
    Napper& napper(const std::string& name, bool onStructure = false) {
        return h.world.create(name).add<Napper>([&](Napper& n) {
            n.journal = &journal;
            n.onStructure = onStructure;
        });
    }
    std::vector<std::string> frame() {
        journal.clear();
        h.step();
        return journal;
    }
};

}  // namespace

// A parked component is skipped until woken, and comes back in its old place: met in the same frame
// when woken by one before it in the order, in the next when woken by one after it.
TEST_F(Naps, AParkedComponentComesBackInItsPlaceInTheSameFrameOnlyIfNotYetPassed) {
    auto& a = napper("a");
    auto& b = napper("b");
    auto& c = napper("c");
    using L = std::vector<std::string>;
    EXPECT_EQ(frame(), (L{"a", "b", "c"}));
    EXPECT_EQ(frame(), L{});
    EXPECT_EQ(h.world.frameWalkSize(), 0u);

    b.rejoin();  // between frames
    a.rejoin();
    EXPECT_EQ(frame(), (L{"a", "b"}));

    a.rejoin();
    a.wakes = &c;  // c is still ahead of the walk when a wakes it
    EXPECT_EQ(frame(), (L{"a", "c"}));

    c.rejoin();
    c.wakes = &a;  // a has been passed: next frame
    EXPECT_EQ(frame(), L{"c"});
    EXPECT_EQ(frame(), L{"a"});
}

// Parked places survive the squeezing of the list after many leave, and a parked component that is
// destroyed is gone for good.
TEST_F(Naps, ParkedPlacesKeepTheirOrderThroughDestructionAndSqueezing) {
    std::vector<Napper*> all;
    for (int i = 0; i < 24; ++i) all.push_back(&napper("n" + std::to_string(i)));
    frame();
    for (int i = 0; i < 24; i += 2) h.world.destroyNow(all[static_cast<std::size_t>(i)]->object());
    frame();  // squeezes out the twelve holes
    for (int i = 23; i > 0; i -= 2) all[static_cast<std::size_t>(i)]->rejoin();
    std::vector<std::string> expected;
    for (int i = 1; i < 24; i += 2) expected.push_back("n" + std::to_string(i));
    EXPECT_EQ(frame(), expected);
    EXPECT_EQ(h.world.frameWalkSize(), 0u);
}

// One that asked for it rejoins at any change of structure (a component added, a parent changed);
// the others stay out.
TEST_F(Naps, AChangeOfStructureWakesThoseThatAskedForIt) {
    napper("plain");
    napper("watcher", true);
    frame();
    EXPECT_EQ(frame(), std::vector<std::string>{});
    h.world.create("newcomer").add<Marker>();
    EXPECT_EQ(frame(), std::vector<std::string>{"watcher"});
    EXPECT_EQ(frame(), std::vector<std::string>{});
    auto& parent = h.world.create("parent");
    h.world.require("watcher").setParent(&parent);
    EXPECT_EQ(frame(), std::vector<std::string>{"watcher"});
}
