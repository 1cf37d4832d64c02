/*
 * Tests how data files become objects: templates copied into a world, scenes loaded at once or
 * during a frame, and components written back as JSON. Templates and scenes are defined in code or
 * read from files the tests write to the temp directory, then checked through world lookups and
 * component fields. Data names its component types by string, so the registration below has to run
 * before any test builds from it. The loading tests depend on frame order: a request made between
 * frames is carried out by the next step.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Headless.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "tests/support/Probe.h"

using namespace engine;
using testing_support::Probe;

namespace {

// A component with one field of each kind, for the data-file tests.
class Tunable : public Component {
public:
    float speed = 4;
    int count = 0;
    bool flag = false;
    std::string label;
    Vec3 where;
    Color tint;
    std::vector<float> list;
    TemplateRef spawn;
    ObjectRef target;
    // Written in data as an object path, like the references around it, but resolved to the Probe
    // component on that object.
    Probe* probe = nullptr;
    std::vector<ObjectRef> targets;
    // Stays -1 until the created moment runs, so a test can tell "never created" from "created
    // before its fields were filled".
    int seenCountAtCreate = -1;
    void onCreate() override { seenCountAtCreate = count; }
    // Ties each JSON key to a member. The order of these calls is the order in which the fields
    // are reported back, and a key not listed here, such as seenCountAtCreate, is refused when
    // data is read.
    static void describe(Fields<Tunable>& f) {
        f.field("speed", &Tunable::speed)
            .field("count", &Tunable::count)
            .field("flag", &Tunable::flag)
            .field("label", &Tunable::label)
            .field("where", &Tunable::where)
            .field("tint", &Tunable::tint)
            .field("list", &Tunable::list)
            .field("spawn", &Tunable::spawn)
            .field("target", &Tunable::target)
            .field("probe", &Tunable::probe)
            .field("targets", &Tunable::targets);
    }
};

// Registers through the constructor of a namespace-scope object, so both type names are known
// before any test body runs.
struct Registered {
    Registered() {
        registerComponent<Tunable>("Tunable");
        registerComponent<Probe>("Probe");
    }
};
const Registered registered;

// The child's position is relative to its parent, and both "target" and "probe" name it by its
// path below the object that holds the component.
json tree() {
    return json::parse(R"({
        "name": "Rock", "tag": "Enemy", "position": [1, 2, 0],
        "components": [ { "type": "Tunable", "speed": 7.5, "count": 3, "flag": true, "label": "hi",
                          "where": {"x": 1, "y": 2, "z": 3}, "tint": "#ff000080", "list": [1, 2],
                          "spawn": "Prefabs/Spark", "target": "Child", "probe": "Child" } ],
        "children": [ { "name": "Child", "position": [0.5, 0, 0], "components": [ { "type": "Probe" } ] } ]
    })");
}

}  // namespace

TEST(Templates, CopySetsFieldsAndReferencesBeforeTheCreatedMoment) {
    Headless h;
    h.world.templates().define("Prefabs/Spark", json::parse(R"({"name": "Spark"})"));
    h.world.templates().define("Prefabs/Rock", tree());
    auto& rock = h.world.templates().instantiate("Prefabs/Rock", Vec3{5, 5, 0});
    auto& t = rock.require<Tunable>();
    EXPECT_EQ(t.seenCountAtCreate, 3);
    EXPECT_FLOAT_EQ(t.speed, 7.5f);
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.label, "hi");
    EXPECT_EQ(t.where, (Vec3{1, 2, 3}));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, out of 255.
    EXPECT_NEAR(t.tint.a, 128.0f / 255, 1e-6);
    EXPECT_EQ(t.spawn.path, "Prefabs/Spark");
    ASSERT_TRUE(t.target);
    EXPECT_EQ(t.target->name, "Child");
    EXPECT_EQ(t.probe, rock.children()[0]->get<Probe>());
    EXPECT_EQ(rock.position(), (Vec3{5, 5, 0}));  // the copy's position replaces the template's
    // The child keeps its own offset from the moved root: 5 + 0.5 = 5.5 in x.
    EXPECT_EQ(rock.children()[0]->position(), (Vec3{5.5f, 5, 0}));

    auto& parent = h.world.create("Player");
    parent.localPosition = {10, 0, 0};
    auto& child = h.world.templates().instantiate("Prefabs/Rock", parent);
    EXPECT_EQ(child.parent(), &parent);
    // Parent at (10, 0, 0) plus the template's (1, 2, 0) gives (11, 2, 0).
    EXPECT_EQ(child.position(), (Vec3{11, 2, 0}));  // as a child, the template's own placement stays
}

TEST(Templates, ACopyThatSetsAReferenceAgainHasTheLastWord) {
    Headless h;
    h.world.templates().define("Prefabs/Base", json::parse(R"({
        "name": "Base",
        "components": [ { "type": "Tunable", "target": "A", "probe": "A", "targets": ["A"] } ],
        "children": [ { "name": "A", "components": [ { "type": "Probe" } ] },
                      { "name": "B", "components": [ { "type": "Probe" } ] } ]
    })"));
    // A null target or probe means the copy must end up with an empty reference, not with the one
    // from the base.
    struct Case { const char* overrides; const char* target; const char* probe; std::vector<std::string> targets; };
    const Case cases[] = {
        {R"("target": null, "probe": null, "targets": [])", nullptr, nullptr, {}},
        {R"("target": "B", "probe": "B", "targets": ["B", "B", "B"])", "B", "B", {"B", "B", "B"}},
        {R"("speed": 1)", "A", "A", {"A"}},  // untouched references keep the template's
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.overrides);
        // Each case gets a path of its own, so no variant is defined over an earlier one.
        std::string path = "Prefabs/Variant" + std::to_string(n++);
        // The overrides are spliced into the open component object and the tail closes it, so each
        // case holds bare key-value pairs. The variant's Tunable adjusts the one inherited from
        // the base.
        h.world.templates().define(path, json::parse(std::string(R"({"template": "Prefabs/Base", "components": [{"type": "Tunable", )") +
                                                     c.overrides + "}]}"));
        auto& copy = h.world.templates().instantiate(path, Vec3{});
        auto& t = copy.require<Tunable>();
        if (c.target) EXPECT_EQ(t.target.get(), SceneObject::findObject(copy, c.target));
        else EXPECT_FALSE(t.target);
        EXPECT_EQ(t.probe, c.probe ? SceneObject::findObject(copy, c.probe)->get<Probe>() : nullptr);
        std::vector<std::string> names;
        for (auto& r : t.targets) names.push_back(r ? r->name : "<null>");
        // Comparing whole lists shows that an override replaces the array: three times "B" gives
        // three entries with no "A" left in front, and [] empties it.
        EXPECT_EQ(names, c.targets);
    }
}

TEST(Templates, BrokenDataIsAnErrorNamingFileObjectAndField) {
    // The second member is a piece of text the error must contain. The nested case expects 'A/B',
    // the path from the template's root to the faulty object.
    struct Case { const char* json; const char* mustMention; };
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Nope"}]})", "unknown component 'Nope'"},
        {R"({"name": "A", "components": [{"type": "Tunable", "sped": 1}]})", "no field 'sped'"},
        {R"({"name": "A", "components": [{"type": "Tunable", "speed": "fast"}]})", "field 'Tunable.speed'"},
        {R"({"name": "A", "components": [{"type": "Tunable", "count": 1.5}]})", "expected an integer"},
        {R"({"name": "A", "components": [{"type": "Tunable", "target": "Ghost"}]})", "no object at 'Ghost'"},
        {R"({"name": "A", "components": [{"type": "Tunable", "spawn": "Prefabs/Nowhere"}]})", "no template"},
        {R"({"name": "A", "colour": 1})", "unknown key 'colour'"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})", "'A/B'"},
    };
    for (auto& c : cases) {
        // A new world for each case, so the check for leftover roots starts from an empty one.
        Headless h;
        auto dir = std::filesystem::temp_directory_path() / "deepcave-templates";
        std::filesystem::create_directories(dir / "Prefabs");
        // The stream is a temporary: it closes at the end of this statement, so the text is on
        // disk before the template is read. Opening it also wipes the previous case's content.
        std::ofstream(dir / "Prefabs" / "Broken.json") << c.json;
        h.world.templates().setContentRoot(dir);
        try {
            h.world.templates().instantiate("Prefabs/Broken", Vec3{});
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.mustMention), std::string::npos) << msg;
            EXPECT_NE(msg.find("Broken.json"), std::string::npos) << msg;
        }
        EXPECT_TRUE(h.world.roots().empty()) << "a broken template left objects behind: " << c.json;
    }
}

TEST(Scenes, AsyncLoadReplacesTheSceneAndKeepsSurvivors) {
    Headless h;
    h.world.scenes().define("Room 1", [](World& w) { w.create("Door1"); });
    h.world.scenes().define("Room 2", [](World& w) {
        auto& o = w.create("SP1");
        o.add<Probe>();
    });
    h.world.scenes().loadNow("Room 1");
    auto& player = h.world.create("Player");
    player.survivesSceneLoads = true;
    // A reference rather than a pointer, because it can still be asked whether the object lives
    // after the load has destroyed it.
    auto door = h.world.find("Door1")->ref();

    // Asking changes nothing yet: the old scene stays active until the step below carries out the
    // load.
    auto op = h.world.scenes().loadAsync("Room 2");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(h.world.scenes().activeName(), "Room 1");
    h.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(h.world.scenes().activeName(), "Room 2");
    EXPECT_FALSE(door.alive());
    EXPECT_EQ(h.world.find("Player"), &player);
    ASSERT_NE(h.world.find("SP1"), nullptr);
    EXPECT_TRUE(h.world.find("SP1")->get<Probe>()->hasBeenCreated());
}

namespace {
class Loader : public Component {
public:
    std::vector<long long> framesSeen;
    std::vector<std::string>* journal = nullptr;
    // Notes the frame number on both sides of the wait, so a test can see in which frame it
    // resumed. The name is taken by value, so the coroutine holds its own copy.
    Sequence load(std::string name) {
        auto op = world().scenes().loadAsync(name);
        framesSeen.push_back(world().time.frameCount);
        co_await until(op);
        framesSeen.push_back(world().time.frameCount);
        if (journal) journal->push_back("loader:resumed");
        if (auto* doomed = world().find("Doomed")) world().destroy(*doomed);
    }
};
}  // namespace

// The waiter acts on the new scene in the frame that built it: after its objects were created,
// before any of them starts or meets a physics step, and what it destroys never runs at all.
TEST(Scenes, SequenceWaitingForALoadResumesInTheFrameThatCarriedItOut) {
    std::vector<std::string> journal;  // outlives the world, whose objects note their end in it
    Headless h;
    h.world.scenes().define("Room 2", [&](World& w) {
        w.create("Kept").add<Probe>([&](Probe& p) {
            p.journal = &journal;
            p.label = "kept";
        });
        w.create("Doomed").add<Probe>([&](Probe& p) {
            p.journal = &journal;
            p.label = "doomed";
        });
    });
    auto& keeper = h.world.create("keeper");
    // The load would otherwise destroy the sequence's owner, and the sequence would stop before it
    // could resume.
    keeper.survivesSceneLoads = true;
    auto& l = keeper.add<Loader>();
    l.journal = &journal;
    h.step();
    l.start(l.load("Room 2"));
    h.step();
    // One step has run when the sequence starts, and it runs at once up to its wait, noting 1. The
    // next step both loads the scene and resumes it, noting 2.
    EXPECT_EQ(l.framesSeen, (std::vector<long long>{1, 2}));
    EXPECT_EQ(h.world.find("Doomed"), nullptr) << "gone before the next frame";
    h.step();
    // Keeps only the first eight entries, up to the start of "kept", since later moments don't
    // matter here. The min stops resize from padding a shorter journal with empty strings.
    journal.resize(std::min<std::size_t>(journal.size(), 8));
    EXPECT_EQ(journal, (std::vector<std::string>{"kept:create", "kept:enable", "doomed:create", "doomed:enable",
                                                 "loader:resumed", "doomed:disable", "doomed:destroy", "kept:start"}));
}

// Covers two failures: "Room 404" has no definition or file, while "Room 9" has a file that names
// an unregistered component. Neither throws out of the step. The operation ends both done and
// failed, so code waiting for it to finish must also look at the failed flag.
TEST(Scenes, UnknownOrBrokenSceneKeepsTheCurrentOne) {
    Headless h;
    LogCapture capture;
    h.world.scenes().define("Room 1", [](World& w) { w.create("Door1"); });
    h.world.scenes().loadNow("Room 1");
    auto dir = std::filesystem::temp_directory_path() / "deepcave-scenes";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Room 9.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
    h.world.scenes().setContentRoot(dir);
    h.world.templates().setContentRoot(dir);

    for (const char* name : {"Room 404", "Room 9"}) {
        auto op = h.world.scenes().loadAsync(name);
        h.step();
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed);
        EXPECT_EQ(h.world.scenes().activeName(), "Room 1");
        EXPECT_NE(h.world.find("Door1"), nullptr);
    }
    // One error per failed load, in the order of the loop, so index 1 belongs to "Room 9". The
    // assert stops the test before that index could run past the end.
    ASSERT_EQ(capture.errors().size(), 2u);
    EXPECT_NE(capture.errors()[1].find("unknown component 'Nope'"), std::string::npos);
}

TEST(Scenes, FixtureFileBuildsAScene) {
    Headless h;
    h.loadSceneFile(std::filesystem::path(DEEPCAVE_FIXTURE_DIR) / "scenes" / "two-objects.json");
    // The active name differs from the file's name, two-objects.
    EXPECT_EQ(h.world.scenes().activeName(), "Fixture");
    ASSERT_NE(h.world.find("Left"), nullptr);
    EXPECT_EQ(h.world.find("Left")->position(), (Vec3{-2, 0, 0}));
    EXPECT_NE(h.world.find("Right")->get<Probe>(), nullptr);
}

TEST(Fields, ReportAsJsonInDeclarationOrder) {
    World w;
    auto& t = w.create("x").add<Tunable>();
    t.speed = 2;
    json j = fieldsToJson(t);
    // "count" would come first if the keys were sorted, so "speed" in front shows that the
    // declared order is kept.
    EXPECT_EQ(j.begin().key(), "speed");
    EXPECT_EQ(j["speed"], 2.0);
    EXPECT_TRUE(j["target"].is_null());
}
