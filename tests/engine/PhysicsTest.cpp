#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/Probe.h"

using namespace engine;
using testing_support::Probe;

namespace {

SceneObject& body(Headless& h, const char* name, Vec2 at, float mass = 1, bool trigger = false) {
    auto& o = h.world.create(name);
    o.localPosition = at;
    o.add<RigidBody>([&](RigidBody& rb) { rb.mass = mass; });
    o.add<BoxCollider>([&](BoxCollider& c) { c.isTrigger = trigger; });
    o.add<Probe>();
    return o;
}

SceneObject& wall(Headless& h, Vec2 at, Vec2 size) {
    auto& o = h.world.create("Wall");
    o.localPosition = at;
    o.add<BoxCollider>([&](BoxCollider& c) { c.size = size; });
    o.add<Probe>();
    return o;
}

}  // namespace

TEST(Physics, ImpulseChangesVelocityByImpulseOverMass) {
    for (float mass : {1.0f, 2.5f, 10.0f}) {
        Headless h;
        auto& o = body(h, "ball", {0, 0}, mass);
        h.step();
        auto& rb = o.require<RigidBody>();
        rb.addImpulse({5, -2});
        EXPECT_NEAR(rb.velocity().x, 5 / mass, 1e-5);
        EXPECT_NEAR(rb.velocity().y, -2 / mass, 1e-5);
        h.step(6);  // the authored mass holds in the simulation too, not only for the first push
        EXPECT_NEAR(rb.velocity().x, 5 / mass, 1e-4);
        rb.addImpulse({-5, 2});
        EXPECT_NEAR(rb.velocity().x, 0, 1e-4);
    }
}

TEST(Physics, RelativeImpulseTurnsWithTheBody) {
    Headless h;
    auto& o = body(h, "ball", {0, 0});
    o.localRotation = 90;
    o.require<RigidBody>().fixedRotation = false;
    h.step(2);
    o.require<RigidBody>().addRelativeImpulse({1, 0});
    EXPECT_NEAR(o.require<RigidBody>().velocity().x, 0, 1e-4);
    EXPECT_NEAR(o.require<RigidBody>().velocity().y, 1, 1e-4);
}

TEST(Physics, ObjectFollowsBodyAndDragSlowsIt) {
    Headless h;
    auto& a = body(h, "a", {0, 0});
    auto& b = body(h, "b", {0, 5});
    b.require<RigidBody>().linearDrag = 5;
    h.step();
    a.require<RigidBody>().setVelocity({1, 0});
    b.require<RigidBody>().setVelocity({1, 0});
    h.step(60);
    EXPECT_NEAR(a.position().x, 1.0f, 0.05f);
    EXPECT_LT(b.position().x, 0.5f);
}

TEST(Physics, NonSimulatedBodyNeitherMovesNorCollides) {
    Headless h;
    auto& mover = body(h, "mover", {0, 0});
    auto& sleeper = body(h, "sleeper", {3, 0});
    sleeper.require<RigidBody>().setSimulated(false);
    h.step();
    sleeper.require<RigidBody>().setVelocity({5, 0});
    mover.require<RigidBody>().setVelocity({5, 0});
    h.step(60);
    EXPECT_FLOAT_EQ(sleeper.position().x, 3.0f);
    EXPECT_GT(mover.position().x, 4.0f);  // went straight through where the sleeper is
    EXPECT_EQ(mover.require<Probe>().collisions, 0);
    EXPECT_EQ(sleeper.require<Probe>().collisions, 0);
}

TEST(Physics, CollisionEnterReachesBothSidesNamingTheOther) {
    Headless h;
    auto& mover = body(h, "mover", {0, 0});
    wall(h, {3, 0}, {1, 4});
    h.step();
    mover.require<RigidBody>().setVelocity({5, 0});
    h.step(60);
    EXPECT_LT(mover.position().x, 2.6f);  // stopped by the wall
    EXPECT_EQ(mover.require<Probe>().collisions, 1);
    EXPECT_EQ(mover.require<Probe>().contactsWith, std::vector<std::string>{"Wall"});
    EXPECT_EQ(h.world.find("Wall")->require<Probe>().contactsWith, std::vector<std::string>{"mover"});
}

TEST(Physics, MovePositionStillCollidesWithWalls) {
    Headless h;
    auto& mover = body(h, "mover", {0, 0});
    wall(h, {2, 0}, {1, 4});
    h.step();
    for (int i = 0; i < 60; ++i) {
        auto& rb = mover.require<RigidBody>();
        rb.movePosition(rb.position() + Vec2{0.2f, 0});
        h.step();
    }
    EXPECT_LT(mover.position().x, 1.1f);
    EXPECT_NEAR(mover.require<RigidBody>().velocity().x, 0, 1e-3);  // the move's velocity is not kept
}

TEST(Physics, TriggerReportsEnterStayEachStepAndLeave) {
    Headless h;
    auto& area = body(h, "area", {0, 0}, 1, true);
    area.require<RigidBody>().bodyType = BodyType::Kinematic;
    auto& visitor = body(h, "visitor", {0.5f, 0});
    h.step(10);  // 0.1667 s: 8 physics steps
    auto& probe = area.require<Probe>();
    EXPECT_EQ(probe.triggerEnters, 1);
    EXPECT_EQ(probe.triggerStays, 8);
    EXPECT_EQ(visitor.require<Probe>().triggerEnters, 1);
    EXPECT_EQ(visitor.require<Probe>().collisions, 0);  // a trigger never pushes
    visitor.localPosition = {5, 0, 0};
    h.step(2);
    EXPECT_EQ(probe.triggerLeaves, 1);
    int stays = probe.triggerStays;
    h.step(5);
    EXPECT_EQ(probe.triggerStays, stays);
}

TEST(Physics, ChildTriggerFollowsItsParent) {
    Headless h;
    auto& player = body(h, "Player", {0, 0});
    auto& swing = h.world.create("Swing", &player);
    swing.localPosition = {1, 0, 0};
    swing.add<BoxCollider>([](BoxCollider& c) { c.isTrigger = true; c.size = {0.5f, 0.5f}; });
    auto& swingProbe = swing.add<Probe>();
    auto& target = wall(h, {-1, 0}, {0.5f, 0.5f});
    target.name = "Target";
    h.step(5);
    EXPECT_EQ(swingProbe.triggerEnters, 0);
    player.localScale = {-1, 1, 0};  // facing left mirrors the swing onto the target
    h.step(5);
    EXPECT_EQ(swingProbe.triggerEnters, 1);
    EXPECT_EQ(swingProbe.contactsWith, std::vector<std::string>{"Target"});
}

// A shot made after its shooter and then handed to it (a boss's aura, a laser) has a kinematic
// body of its own; it must ride along with the moving shooter and hit what lies on the way.
TEST(Physics, KinematicBodyOnAChildFollowsItsMovingParent) {
    Headless h;
    auto& shooter = body(h, "Shooter", {0, 0});
    shooter.require<RigidBody>().setVelocity({3, 0});
    h.step();
    auto& aura = h.world.create("Aura");
    aura.localPosition = shooter.position() + Vec3{0, 1, 0};
    aura.add<RigidBody>([](RigidBody& rb) { rb.bodyType = BodyType::Kinematic; });
    aura.add<BoxCollider>([](BoxCollider& c) { c.isTrigger = true; c.size = {0.5f, 0.5f}; });
    auto& auraProbe = aura.add<Probe>();
    aura.setParent(&shooter);
    body(h, "Target", {3, 1});  // a player standing in the way
    h.step(60);
    EXPECT_GT(shooter.position().x, 2.5f);
    EXPECT_NEAR(aura.position().x, shooter.position().x, 1e-4);
    EXPECT_NEAR(aura.position().y, shooter.position().y + 1, 1e-4);
    EXPECT_EQ(auraProbe.contactsWith, std::vector<std::string>{"Target"});
}

TEST(Physics, LayerMatrixFiltersContacts) {
    Headless h;
    int ghosts = h.world.layers.indexOf("Ghost");
    h.physics.setLayersCollide(ghosts, 0, false);
    auto& ghost = body(h, "ghost", {0, 0});
    ghost.layer = ghosts;
    wall(h, {3, 0}, {1, 4});
    h.step();
    ghost.require<RigidBody>().setVelocity({5, 0});
    h.step(60);
    EXPECT_GT(ghost.position().x, 4.0f);
    EXPECT_EQ(ghost.require<Probe>().collisions, 0);
}

TEST(Physics, DestroyedBodiesLeaveTheSimulation) {
    Headless h;
    auto& a = body(h, "a", {0, 0});
    wall(h, {5, 0}, {1, 1});
    h.step(2);
    int before = h.physics.bodyCount();
    h.world.destroy(a);
    h.step(2);
    EXPECT_EQ(h.physics.bodyCount(), before - 1);
}

TEST(Physics, AShapeThatCannotBeBuiltIsReportedOnceAndTheRestSimulates) {
    LogCapture log;
    Headless h;
    auto& mover = body(h, "mover", {0, 0});
    auto& bad = h.world.create("Bad");
    bad.localPosition = {0, 5};
    auto& poly = bad.add<PolygonCollider>([](PolygonCollider& p) { p.points = {{0, 0}, {1, 0}}; });  // two points
    h.step();
    mover.require<RigidBody>().setVelocity({1, 0});
    ASSERT_NO_THROW(h.step(30));
    EXPECT_GT(mover.position().x, 0.3f);  // the step went on for everyone else
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("PolygonCollider on 'Bad'"), std::string::npos) << log.errors()[0];

    // Mended and asked to rebuild, it takes part again: here as a trigger laid over the mover.
    poly.points = {{-1, -1}, {1, -1}, {0, 1}};
    poly.isTrigger = true;
    poly.rebuild();
    mover.require<RigidBody>().setVelocity({});
    bad.localPosition = mover.position();
    h.step(3);
    EXPECT_EQ(mover.require<Probe>().triggerEnters, 1);
    EXPECT_EQ(log.errors().size(), 1u);
}

// A touch that goes on is one touch: mirroring a body, rebuilding a collider that stays on, or
// freezing a body for a while (a menu, a door) reports neither a leave nor a new enter. Only a
// touch that really ended while it was held is reported, and as a leave, once the body is back.
TEST(Physics, ATouchGoesOnThroughAMirrorARebuildAndAFreeze) {
    struct Case {
        const char* what;
        Vec2 offset;  // of the mover's box
        std::function<void(Headless&, SceneObject&)> act;
        int enters, leaves;
    };
    auto freezeFor = [](int frames, Vec2 moveTo) {
        return [=](Headless& h, SceneObject& m) {
            m.require<RigidBody>().setSimulated(false);
            h.step(frames);
            if (!(moveTo == Vec2{})) m.setPosition({moveTo.x, moveTo.y, 0});
            m.require<RigidBody>().setSimulated(true);
        };
    };
    const Case cases[] = {
        {"mirrored, its box centred", {0, 0}, [](Headless&, SceneObject& m) { m.localScale = {-1, 1, 1}; }, 1, 0},
        {"mirrored, its box off centre: rebuilt, still inside", {0.5f, 0},
         [](Headless&, SceneObject& m) { m.localScale = {-1, 1, 1}; }, 1, 0},
        {"grown: rebuilt, still inside", {0, 0}, [](Headless&, SceneObject& m) { m.localScale = {1.5f, 1.5f, 1}; }, 1, 0},
        {"frozen and back", {0, 0}, freezeFor(30, {}), 1, 0},
        {"frozen, moved away, back", {0, 0}, freezeFor(30, {10, 0}), 1, 1},
        {"collider switched off: a real end", {0, 0},
         [](Headless&, SceneObject& m) { m.require<BoxCollider>().setEnabled(false); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Headless h;
        auto& zone = h.world.create("Zone");
        zone.add<BoxCollider>([](BoxCollider& b) { b.isTrigger = true; b.size = {4, 4}; });
        auto& mover = body(h, "mover", {0, 0});
        mover.require<BoxCollider>().offset = c.offset;
        auto& probe = mover.require<Probe>();
        h.step(5);
        ASSERT_EQ(probe.triggerEnters, 1);
        const int staysBefore = probe.triggerStays;
        c.act(h, mover);
        h.step(10);
        EXPECT_EQ(probe.triggerEnters, c.enters);
        EXPECT_EQ(probe.triggerLeaves, c.leaves);
        if (c.leaves == 0) {
            EXPECT_GT(probe.triggerStays, staysBefore) << "still inside";
        }
    }
}

// The same for a body pressed against a wall: mirrored, its box (off centre along the mirror line)
// is the same shape, and no new collision.
TEST(Physics, AMirroredBodyAgainstAWallCollidesOnce) {
    Headless h;
    wall(h, {1, 0}, {1, 4});
    auto& mover = body(h, "mover", {0, 0});
    mover.require<BoxCollider>().offset = {0, -0.2f};
    auto& rb = mover.require<RigidBody>();
    for (int i = 0; i < 40; ++i) {
        if (i % 10 == 5) mover.localScale = {-mover.localScale.x, 1, 1};
        rb.setVelocity({1, 0});
        h.step();
    }
    EXPECT_EQ(mover.require<Probe>().collisions, 1);
}
