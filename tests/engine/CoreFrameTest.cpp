/*
 * Steps a Headless world through a set number of frames and checks when component moments,
 * sequences, drawing and destruction take effect. The small components and the system defined
 * between the tests report by appending to a journal or raising a counter, and the tests compare
 * the result with exact lists, so order and repetition count as much as presence. Objects are set
 * up first, sequences started next, and the outcome is read after stepping. Later tests cover
 * lookups, activation, transforms and error handling, and the last ones check random ranges,
 * vector normalising and log capture without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "tests/support/Probe.h"

using namespace engine;
using testing_support::Probe;

namespace {

// A sequence that writes each resumption into the journal.
class Stepper : public Component {
public:
    // Dereferenced without a check, so it has to be set in the callback given to add(), before the
    // sequence is started.
    std::vector<std::string>* journal = nullptr;
    Sequence waitingFrame() {
        journal->push_back("seq:first");
        co_await nextFrame();
        journal->push_back("seq:next");
        co_await endOfFrame();
        journal->push_back("seq:end");
    }
};

// Marks the drawing stage in the journal, so that component and sequence entries can be placed
// before or after it.
class Drawer : public System {
public:
    std::vector<std::string>* journal;
    explicit Drawer(std::vector<std::string>* j) : journal(j) {}
    void draw(World&) override { journal->push_back("draw"); }
};

}  // namespace

TEST(Frame, MomentsRunInFrameOrder) {
    std::vector<std::string> j;  // outlives the world: objects write into it when destroyed
    Headless h;
    Drawer drawer(&j);
    h.world.addSystem(&drawer);
    // The callback runs before the create moment is delivered. That is why the first two entries
    // already reach j.
    h.world.create("a").add<Probe>([&](Probe& p) { p.journal = &j; });
    EXPECT_EQ(j, (std::vector<std::string>{"probe:create", "probe:enable"}));  // inside the call
    j.clear();
    h.step(2);  // frame 1 has no physics step due at 1/60 s; frame 2 has one
    // Frame 1 gives start, frame, draw and frame 2 gives physics, frame, draw: start comes once,
    // and a due physics step precedes the frame moment.
    EXPECT_EQ(j, (std::vector<std::string>{"probe:start", "probe:frame", "draw", "probe:physics", "probe:frame", "draw"}));
}

TEST(Frame, NextFrameResumesAfterNextFramesStepsAndEndOfFrameAfterDrawing) {
    std::vector<std::string> j;  // outlives the world: objects write into it when destroyed
    Headless h;
    Drawer drawer(&j);
    h.world.addSystem(&drawer);
    auto& o = h.world.create("o");
    o.add<Probe>([&](Probe& p) { p.journal = &j; });
    auto& s = o.add<Stepper>([&](Stepper& st) { st.journal = &j; });
    // Gets the Probe's start moment out of the way, which would otherwise turn up in the list
    // compared below.
    h.step();
    j.clear();
    s.start(s.waitingFrame());
    EXPECT_EQ(j, std::vector<std::string>{"seq:first"});  // first step inside start()
    j.clear();
    h.step();
    // the physics step due in this frame is beside the point here
    std::vector<std::string> expected;
    for (auto& line : j)
        if (line != "probe:physics") expected.push_back(line);
    // One step covers both waits: nextFrame() resumes after the components' frame moments but
    // before drawing, and endOfFrame() resumes after drawing in that same frame.
    EXPECT_EQ(expected, (std::vector<std::string>{"probe:frame", "seq:next", "draw", "seq:end"}));
}

namespace {
class Timed : public Component {
public:
    // Stays empty for as long as no sequence has got past its wait, so the tests use it both as a
    // flag and as a clock reading.
    std::vector<double> resumedAt;
    Sequence run(double seconds) {
        co_await waitSeconds(seconds);
        resumedAt.push_back(world().time.time);
    }
};
}  // namespace

TEST(Sequences, WaitSecondsResumesAtFirstFrameWhoseTimeHasPassed) {
    Headless h;
    auto& t = h.world.create("t").add<Timed>();
    t.start(t.run(0.05));
    // Two frames bring the time to about 0.0333 s, short of 0.05. The third reaches it; a clock
    // that summed to slightly less would put the resumption off to the fourth frame, at about
    // 0.0667 s.
    h.step(2);
    EXPECT_TRUE(t.resumedAt.empty());
    h.step();
    ASSERT_EQ(t.resumedAt.size(), 1u);
    EXPECT_DOUBLE_EQ(t.resumedAt[0], 0.05);  // 3 frames of 1/60 s, not 4
}

TEST(Sequences, StopWhenOwnerIsDeactivatedOrDestroyed) {
    Headless h;
    auto& a = h.world.create("a");
    auto& ta = a.add<Timed>();
    ta.start(ta.run(0.1));
    auto& b = h.world.create("b");
    auto& tb = b.add<Timed>();
    tb.start(tb.run(0.1));
    auto& c = h.world.create("c");
    auto& tc = c.add<Timed>();
    tc.start(tc.run(0.1));
    EXPECT_EQ(h.world.runningSequences(), 3);

    a.setActive(false);
    h.world.destroy(b);
    // Twenty frames are about 0.33 s, well past the 0.1 s wait, so only stopping can keep a
    // sequence from resuming. Object b is gone after this step and tb must not be read; c is left
    // alone to show that the wait does run out.
    h.step(20);
    EXPECT_TRUE(ta.resumedAt.empty());
    EXPECT_EQ(tc.resumedAt.size(), 1u);
    a.setActive(true);  // a stopped sequence does not come back with its owner
    h.step(20);
    EXPECT_TRUE(ta.resumedAt.empty());
    EXPECT_EQ(h.world.runningSequences(), 0);
}

namespace {
class SelfStopper : public Component {
public:
    int steps = 0;
    Sequence run() {
        ++steps;
        object().setActive(false);  // stops this very sequence, which is on the stack now
        ++steps;                    // runs on to its next wait, like any other code
        co_await nextFrame();
        ++steps;
    }
};
}  // namespace

TEST(Sequences, DeactivatingItsOwnObjectFromInsideIsSafe) {
    Headless h;
    auto& s = h.world.create("s").add<SelfStopper>();
    s.start(s.run());
    h.step(3);
    // The two increments ahead of the wait make 2. A count of 3 would mean the stopped sequence
    // had been resumed.
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(h.world.runningSequences(), 0);
}

namespace {
// Starts a farewell sequence from its last moments, as a fade-out on the way out might.
class Farewell : public Component {
public:
    // Points at a counter owned by the test, because the component is gone by the time the count
    // is read.
    int* afterWait = nullptr;
    // Chooses which of the two moments starts the sequence, so that each pass of the test
    // exercises just one.
    bool fromDisable = false;
    Sequence goodbye() {
        co_await nextFrame();
        ++*afterWait;
    }
    void onDisable() override { if (fromDisable) start(goodbye()); }
    void onDestroy() override { if (!fromDisable) start(goodbye()); }
};
}  // namespace

TEST(Sequences, StartedWhileTheOwnerIsDestroyedNeverRuns) {
    for (bool fromDisable : {false, true}) {
        SCOPED_TRACE(fromDisable ? "from onDisable" : "from onDestroy");
        int afterWait = 0;
        Headless h;
        auto& o = h.world.create("o");
        o.add<Farewell>([&](Farewell& f) { f.afterWait = &afterWait; f.fromDisable = fromDisable; });
        h.world.destroy(o);
        // The first step carries out the destruction and with it the start of goodbye(). The other
        // two give the sequence frames in which it would resume if it had been kept.
        h.step(3);
        EXPECT_EQ(h.world.runningSequences(), 0);
        EXPECT_EQ(afterWait, 0);
    }
}

TEST(Destroy, CarriedOutAtEndOfFrameAndStillCountsUntilThen) {
    std::vector<std::string> j;  // outlives the world: objects write into it when destroyed
    Headless h;
    auto& o = h.world.create("victim");
    o.add<Probe>([&](Probe& p) { p.journal = &j; });
    // The ref does not keep the object alive, and it can still be asked after the step, when o
    // itself may no longer be used.
    auto ref = o.ref();
    h.world.destroy(o);
    EXPECT_TRUE(ref.alive());
    EXPECT_EQ(h.world.count<Probe>(), 1);
    EXPECT_EQ(h.world.find("victim"), &o);
    h.step();
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(h.world.count<Probe>(), 0);
    EXPECT_EQ(j.back(), "probe:destroy");
}

TEST(Destroy, AfterDelayTakesChildrenAlong) {
    Headless h;
    auto& parent = h.world.create("parent");
    auto& child = h.world.create("child", &parent);
    // Taken beforehand because both references dangle once the tree is destroyed. The child gets
    // no destroy call of its own.
    auto p = parent.ref(), c = child.ref();
    h.world.destroy(parent, 0.25f);
    h.step(14);  // 0.2333 s
    EXPECT_TRUE(p.alive());
    h.step(1);  // 0.25 s
    EXPECT_FALSE(p.alive());
    EXPECT_FALSE(c.alive());
}

TEST(Destroy, ANestedTreeIsFreedOnceWithEveryDestroyedMoment) {
    std::vector<std::string> j;  // outlives the world: objects write into it when destroyed
    Headless h;
    auto& root = h.world.create("root");
    auto& mid = h.world.create("mid", &root);
    auto& leafA = h.world.create("leafA", &mid);
    auto& leafB = h.world.create("leafB", &mid);
    // No references kept to the inner objects: a weak one would keep their memory from being freed.
    for (auto* o : {&root, &mid, &leafA, &leafB}) o->add<Probe>([&](Probe& p) { p.journal = &j; p.label = o->name; });
    h.step();
    j.clear();
    h.world.destroy(root);
    h.step();
    // Destruction waits for the end of the frame, so the doomed objects still receive their frame
    // and physics moments; those entries are dropped here.
    std::erase_if(j, [](const std::string& line) { return line.ends_with(":frame") || line.ends_with(":physics"); });
    // Parents come before children, siblings follow creation order, and an object's disable
    // directly precedes its destroy. The exact list would also show up a moment delivered twice.
    EXPECT_EQ(j, (std::vector<std::string>{"root:disable", "root:destroy", "mid:disable", "mid:destroy",
                                           "leafA:disable", "leafA:destroy", "leafB:disable", "leafB:destroy"}));
    for (auto* name : {"root", "mid", "leafA", "leafB"}) EXPECT_EQ(h.world.find(name), nullptr);
    EXPECT_TRUE(h.world.roots().empty());
    j.clear();
    h.step();  // nothing of the tree is left to be reached again
    EXPECT_TRUE(j.empty());
}

namespace {
// Leaves a marker on its own object as it goes, the way a remains-dropping kind might.
class LeavesMarker : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void onDestroy() override {
        // Grows the object's set of components while its destroyed moments are being delivered, so
        // the code walking that set has to cope with additions.
        for (int i = 0; i < 8; ++i) object().add<Probe>([&](Probe& p) { p.journal = journal; p.label = "marker"; });
    }
};
}  // namespace

TEST(Destroy, ComponentsAddedByADestroyedMomentAreDestroyedToo) {
    std::vector<std::string> j;
    Headless h;
    auto& o = h.world.create("o");
    o.add<LeavesMarker>([&](LeavesMarker& m) { m.journal = &j; });
    h.world.destroy(o);
    h.step();
    EXPECT_EQ(std::count(j.begin(), j.end(), "marker:destroy"), 8);
    EXPECT_EQ(h.world.count<Probe>(), 0);
    EXPECT_EQ(h.world.find("o"), nullptr);
}

TEST(Lookups, ByNameTagAndTypeSkipInactiveButFindObjectSeesEverything) {
    Headless h;
    auto& root = h.world.create("Menu_UIPanel");
    auto& menu = h.world.create("Pause_menu", &root);
    auto& cursor = h.world.create("Cursor", &menu);
    cursor.tag = "Cursor";
    cursor.add<Probe>();
    // The cursor stays active in itself; it is the inactive parent that hides it from the lookups
    // below.
    menu.setActive(false);

    EXPECT_EQ(h.world.find("Cursor"), nullptr);
    EXPECT_EQ(h.world.findWithTag("Cursor"), nullptr);
    EXPECT_EQ(h.world.findFirst<Probe>(), nullptr);
    EXPECT_EQ(root.getInChildren<Probe>(), nullptr);
    EXPECT_NE(root.getInChildren<Probe>(true), nullptr);
    EXPECT_EQ(SceneObject::findObject(root, "Cursor"), &cursor);
    EXPECT_EQ(SceneObject::findObject(root, "Menu_UIPanel"), &root);
    EXPECT_EQ(SceneObject::findObject(root, "cursor"), nullptr);  // exact, case-sensitive

    menu.setActive(true);
    EXPECT_EQ(h.world.find("Cursor"), &cursor);
    // The search upwards begins at the object itself, so the cursor's own Probe is the answer.
    EXPECT_EQ(cursor.getInParent<Probe>(), cursor.get<Probe>());
    EXPECT_THROW(h.world.require("Nobody"), MissingObject);
}

TEST(Activation, CreatedMomentWaitsForFirstActivation) {
    std::vector<std::string> j;  // outlives the world: objects write into it when destroyed
    Headless h;
    auto& o = h.world.create("late");
    o.setActive(false);
    auto& p = o.add<Probe>([&](Probe& pr) { pr.journal = &j; });
    EXPECT_TRUE(j.empty());
    o.setActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"probe:create", "probe:enable"}));
    h.step();
    EXPECT_TRUE(p.hasStarted());
}

TEST(Transform, ChildFollowsParentAndIsMirroredByNegativeScale) {
    World w;
    auto& parent = w.create("parent");
    parent.localPosition = {2, 1, 0};
    auto& child = w.create("child", &parent);
    child.localPosition = {0.5f, 0.25f, 0};
    EXPECT_EQ(child.position(), (Vec3{2.5f, 1.25f, 0}));
    parent.localScale = {-1, 1, 0};
    // The parent's scale applies to the child's offset before its position is added: x is 2 + 0.5
    // * -1 = 1.5, and y stays 1 + 0.25 = 1.25.
    EXPECT_EQ(child.position(), (Vec3{1.5f, 1.25f, 0}));
    // Working back to a local position meets the parent's z scale of 0. A plain division would
    // give 0 / 0, and the resulting NaN would fail the comparison below.
    child.setPosition({0, 0, 0});
    EXPECT_EQ(child.position(), (Vec3{0, 0, 0}));
}

namespace {
class Fails : public Component {
public:
    int frames = 0;
    void onFrame() override {
        // Counted before the lookup throws, so the count shows that the component is still called
        // in later frames.
        ++frames;
        world().require("Room Transition");
    }
};
}  // namespace

TEST(Errors, MissingObjectIsLoggedOnceAndOthersCarryOn) {
    Headless h;
    LogCapture capture;
    auto& bad = h.world.create("bad").add<Fails>();
    auto& good = h.world.create("good").add<Probe>();
    h.step(3);
    EXPECT_EQ(bad.frames, 3);
    EXPECT_EQ(good.frames, 3);
    // One error per failing frame: three frames give three entries, with no suppression of
    // repeats.
    ASSERT_EQ(capture.errors().size(), 3u);
    EXPECT_NE(capture.errors()[0].find("Room Transition"), std::string::npos);
    EXPECT_EQ(capture.errors()[0].find('\n'), std::string::npos);
}

namespace {
class FailsInSequence : public Component {
public:
    bool reached = false;
    Sequence run() {
        co_await nextFrame();
        world().require("Nothing here");
        reached = true;
    }
};
}  // namespace

TEST(Errors, MissingObjectEndsTheSequenceAtThatStep) {
    Headless h;
    LogCapture capture;
    auto& f = h.world.create("f").add<FailsInSequence>();
    f.start(f.run());
    h.step(3);
    EXPECT_FALSE(f.reached);
    // Unlike a failing onFrame(), which is called again each frame, the sequence is dropped at the
    // throw, so three steps log a single error.
    EXPECT_EQ(capture.errors().size(), 1u);
    EXPECT_EQ(h.world.runningSequences(), 0);
}

TEST(Random, RangesHonourTheirEnds) {
    Random r(7);
    // The integer range leaves out its upper end while the float range may return it. Over 2000
    // draws from 0, 1 and 2, an even spread would practically never miss 0.
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty integer range returns its lower end.
    EXPECT_EQ(r.range(5, 5), 5);
    // Equal seeds must give equal series of draws.
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(Math, NormaliseGivesZeroForTinyVectors) {
    // The length here is about 0.000007. Returning zero avoids blowing up a near-zero vector into
    // an arbitrary direction; the Vec3 case shows that a length of 0.00001 still counts as tiny.
    EXPECT_EQ(Vec2(0.000005f, 0.000005f).normalized(), Vec2());
    EXPECT_NEAR(Vec2(3, 4).normalized().x, 0.6f, 1e-6f);
    EXPECT_EQ(Vec3(0, 0, 0.00001f).normalized(), Vec3());
}

TEST(Log, PlainLinesAreCapturable) {
    LogCapture capture;
    engine::log("saving");
    engine::log("ding");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"saving", "ding"}));
    EXPECT_EQ(capture.count("ding"), 1);
}
