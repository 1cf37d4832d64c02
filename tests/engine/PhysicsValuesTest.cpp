#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/Headless.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

// How a case ended in its child process.
enum Outcome {
    Refused = 10,      // the builder refused the template
    Played = 11,       // built, stepped, nothing said
    ShapeLeftOut = 12, // built; one line said the shape was left out of the step
    ManyLines = 13,    // more than one line about it: not "one clear line"
    Lost = 14,         // an object's position stopped being a number
};

// Debian's Box2D keeps its assertions, so a value it refuses aborts the whole process: each case
// runs in a child, and a signal fails the case instead of the suite.
int outcomeOf(const json& description) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        registerEngineComponents();
        LogCapture log;
        Headless h;
        h.world.templates().define("Prefabs/Case", description);
        SceneObject* o = nullptr;
        try {
            o = &h.world.templates().instantiate("Prefabs/Case", Vec3{});
        } catch (const DataError&) {
            _exit(Refused);
        }
        // Something to touch: contacts are where huge shapes overflow.
        auto& ball = h.world.create("Ball");
        ball.add<RigidBody>();
        ball.add<CircleCollider>();
        h.step(30);
        if (!std::isfinite(o->position().x) || !std::isfinite(ball.position().x)) _exit(Lost);
        std::set<std::string> lines(log.errors().begin(), log.errors().end());
        _exit(lines.empty() ? Played : lines.size() == 1 ? ShapeLeftOut : ManyLines);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

json withComponents(json components, json object = json::object()) {
    object["name"] = "Case";
    object["components"] = std::move(components);
    return object;
}
json dynamicBody(json fields = json::object()) {
    fields["type"] = "RigidBody";
    return fields;
}
json collider(const char* type, json fields = json::object()) {
    fields["type"] = type;
    return fields;
}

}  // namespace

// Every numeric value handed to Box2D, at each of its edges and past them, on moving and fixed
// bodies: the template is refused, or plays (its shape left out with one line at most), and the
// process never aborts. Found aborting before: negative drag, tiny and huge boxes on moving
// bodies, 1e30 sizes, merged or repeated points.
TEST(PhysicsValues, NoValueAbortsTheSimulation) {
    struct Field {
        const char* name;
        std::function<json(float)> make;
    };
    const std::vector<Field> fields = {
        {"RigidBody.mass", [](float v) { return withComponents({dynamicBody({{"mass", v}}), collider("BoxCollider")}); }},
        {"RigidBody.linearDrag",
         [](float v) { return withComponents({dynamicBody({{"linearDrag", v}}), collider("BoxCollider")}); }},
        {"BoxCollider.size moving",
         [](float v) { return withComponents({dynamicBody(), collider("BoxCollider", {{"size", {v, v}}})}); }},
        {"BoxCollider.size fixed", [](float v) { return withComponents({collider("BoxCollider", {{"size", {v, 1}}})}); }},
        {"BoxCollider.offset",
         [](float v) { return withComponents({dynamicBody(), collider("BoxCollider", {{"offset", {v, 0}}})}); }},
        {"BoxCollider.friction",
         [](float v) { return withComponents({dynamicBody(), collider("BoxCollider", {{"friction", v}})}); }},
        {"BoxCollider.density",
         [](float v) { return withComponents({dynamicBody(), collider("BoxCollider", {{"density", v}})}); }},
        {"CircleCollider.radius",
         [](float v) { return withComponents({dynamicBody(), collider("CircleCollider", {{"radius", v}})}); }},
        {"PolygonCollider.points", [](float v) {
             return withComponents({dynamicBody(), collider("PolygonCollider", {{"points", {{0, 0}, {v, 0}, {0, 1}}}})});
         }},
        {"EdgeCollider.points", [](float v) {
             return withComponents({collider("EdgeCollider", {{"points", {{0, 0}, {v, 0}, {1, 1}}}})});
         }},
        {"EdgeCollider.points loop", [](float v) {
             return withComponents({collider("EdgeCollider", {{"points", {{0, 0}, {v, v}, {1, 0}}}, {"loop", true}})});
         }},
        {"scale of a moving box",
         [](float v) { return withComponents({dynamicBody(), collider("BoxCollider")}, {{"scale", {v, 1, 1}}}); }},
        {"scale of a polygon", [](float v) {
             return withComponents({dynamicBody(), collider("PolygonCollider", {{"points", {{0, 0}, {1, 0}, {0, 1}}}})},
                                   {{"scale", {v, v, 1}}});
         }},
        {"scale of a chain", [](float v) {
             return withComponents({collider("EdgeCollider", {{"points", {{0, 0}, {1, 0}}}})}, {{"scale", {v, 1, 1}}});
         }},
        {"position", [](float v) { return withComponents({dynamicBody(), collider("BoxCollider")}, {{"position", {v, v, 0}}}); }},
        {"rotation", [](float v) { return withComponents({dynamicBody(), collider("BoxCollider")}, {{"rotation", v}}); }},
    };
    const float values[] = {-1, 0, 1e-6f, 0.003f, 0.01f, 1e4f, 1e6f, 1e30f, 3e38f, -3e38f};
    for (const auto& f : fields)
        for (float v : values) {
            const int outcome = outcomeOf(f.make(v));
            EXPECT_TRUE(outcome == Refused || outcome == Played || outcome == ShapeLeftOut)
                << f.name << " = " << v << ": " << (outcome < 0 ? "killed by signal " + std::to_string(-outcome) : "outcome " + std::to_string(outcome));
        }
}

// The shapes that aborted play once the check had passed them are refused by the builder, naming
// the kind and the field, in play as in the check.
TEST(PhysicsValues, ShapesBox2DRefusesAreRefusedNamingTheField) {
    registerEngineComponents();
    struct Case {
        const char* name;
        json components;
        std::string expected;
    };
    const Case cases[] = {
        {"negative drag", {dynamicBody({{"linearDrag", -1}}), collider("BoxCollider")}, "field 'RigidBody.linearDrag': -1 is outside 0 to 1e+06"},
        {"repeated chain point", {collider("EdgeCollider", {{"points", {{0, 0}, {0, 0}, {1, 1}}}})}, "field 'EdgeCollider.points'"},
        // Area 0.001, above the old 1e-4 test, but Box2D merges the first two points.
        {"merged polygon", {dynamicBody(), collider("PolygonCollider", {{"points", {{0, 0}, {0.002, 0}, {1, 1}}}})},
         "field 'PolygonCollider.points': the points merge into fewer than 3"},
        {"collinear polygon", {collider("PolygonCollider", {{"points", {{0, 0}, {1, 1}, {2, 2}}}})}, "on one line"},
        {"zero box on a moving body", {dynamicBody(), collider("BoxCollider", {{"size", {0, 0}}})}, "field 'BoxCollider.size'"},
        {"1e30 box", {dynamicBody(), collider("BoxCollider", {{"size", {1e30, 1}}})}, "field 'BoxCollider.size': 1e+30 is outside"},
        {"negative density", {dynamicBody(), collider("CircleCollider", {{"density", -2}})}, "field 'CircleCollider.density'"},
        {"1e308 mass", {dynamicBody({{"mass", 1e308}}), collider("BoxCollider")}, "field 'RigidBody.mass': 1e+308 is beyond the range"},
        {"nine-point polygon", {collider("PolygonCollider", {{"points", json::array({{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-0.5, 0.2}})}})},
         "a polygon has 3 to 8 points, not 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless h;
        h.world.templates().define("Prefabs/Case", withComponents(c.components));
        try {
            h.world.templates().instantiate("Prefabs/Case", Vec3{});
            ADD_FAILURE() << "built";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Prefabs/Case: object 'Case'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

// A shape fine in its own units may still be one Box2D cannot take once scaled: it is left out of
// the step with one line, and the rest of the world plays on.
TEST(PhysicsValues, AShapeScaledPastWhatBox2DTakesIsLeftOutWithOneLine) {
    registerEngineComponents();
    LogCapture log;
    Headless h;
    auto& o = h.world.create("Squashed");
    o.localScale = {0.001f, 0.001f, 1};
    o.add<PolygonCollider>([](PolygonCollider& p) { p.points = {{0, 0}, {1, 0}, {0, 1}}; });
    auto& ball = h.world.create("Ball");
    ball.add<RigidBody>();
    ball.add<CircleCollider>();
    h.step();
    ball.require<RigidBody>().setVelocity({1, 0});
    h.step(10);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("PolygonCollider on 'Squashed', field 'points'"), std::string::npos) << log.errors()[0];
    EXPECT_GT(ball.position().x, 0);
}

// The bounds leave every shape Box2D takes alone: either winding, a point on an edge (Box2D drops
// it), the smallest box, chains and loops, scaled up and down within the bounds.
TEST(PhysicsValues, ShapesWithinTheBoundsBuildAndPlayWithoutALine) {
    struct Case {
        const char* name;
        json description;
    };
    const json triangle = {{0, 0}, {1, 0}, {0, 1}};
    const Case cases[] = {
        {"triangle", withComponents({dynamicBody(), collider("PolygonCollider", {{"points", triangle}})})},
        {"clockwise triangle", withComponents({dynamicBody(), collider("PolygonCollider", {{"points", {{0, 0}, {0, 1}, {1, 0}}}})})},
        {"square with a point on an edge",
         withComponents({collider("PolygonCollider", {{"points", {{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}}}})})},
        {"eight points", withComponents({collider("PolygonCollider", {{"points", {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}}}})})},
        {"smallest box on a moving body", withComponents({dynamicBody(), collider("BoxCollider", {{"size", {0.005, 0.005}}})})},
        {"largest box", withComponents({collider("BoxCollider", {{"size", {10000, 10000}}})})},
        {"chain", withComponents({collider("EdgeCollider", {{"points", {{0, 0}, {1, 0}, {1, 1}}}})})},
        {"loop", withComponents({collider("EdgeCollider", {{"points", {{0, 0}, {1, 0}, {1, 1}}}, {"loop", true}})})},
        {"triangle scaled by 48", withComponents({collider("PolygonCollider", {{"points", triangle}})}, {{"scale", {48, 48, 1}}})},
        {"triangle mirrored", withComponents({dynamicBody(), collider("PolygonCollider", {{"points", triangle}})}, {{"scale", {-1, 1, 1}}})},
        {"triangle scaled by 0.1", withComponents({dynamicBody(), collider("PolygonCollider", {{"points", triangle}})}, {{"scale", {0.1, 0.1, 1}}})},
    };
    for (const auto& c : cases) EXPECT_EQ(outcomeOf(c.description), Played) << c.name;
}
