/*
 * Puts repelling and attracting fields next to tagged bodies and reads the push off the velocity
 * gained in a physics step. A field acts through its trigger circle on bodies that touch it, along
 * the line from its centre to the body, and a positive push drives outward in both kinds. The
 * strength does not depend on the distance. Since the bodies have mass 1 and no drag, the expected
 * speed is simply push times 0.02 for each step and field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/GameComponents.h"
#include "game/hazards/AttractEnemy.h"
#include "game/hazards/RepelEnemy.h"

using namespace engine;
using namespace game;

namespace {

// A room with no player: fields and plain tagged bodies of mass 1, no drag, stepped one physics
// step (0.02 s) at a time so that each step's push can be read off the velocity.
struct ForceFields : ::testing::Test {
    Headless h;

    ForceFields() {
        registerGameComponents();
        h.frameTime = 0.02;
    }

    // Serves both kinds of field, which only need a `push` member. The circle is a trigger, so it
    // reports contacts without shoving bodies aside itself, and the velocity measured is the
    // field's work alone.
    template <class Field>
    SceneObject& field(Vec2 at, float push, float radius = 2) {
        auto& o = h.world.create("Field");
        o.localPosition = at;
        o.add<CircleCollider>([&](CircleCollider& c) {
            c.isTrigger = true;
            c.radius = radius;
        });
        o.add<Field>([&](Field& f) { f.push = push; });
        return o;
    }

    RigidBody& body(Vec2 at, const std::string& tag = "Enemy") {
        auto& o = h.world.create("Body " + tag);
        o.tag = tag;
        o.localPosition = at;
        auto& rb = o.add<RigidBody>();
        o.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.1f; });
        return rb;
    }

    // Speed gained in one step by a body of mass 1: a push of 8 gives 0.16.
    static float perStep(float push) { return push * 0.02f; }
};

TEST_F(ForceFields, PushIsTheSameAtTheRimAndNearTheMiddleAndNothingOnTheMiddle) {
    field<RepelEnemy>({1, 1}, 8);
    // The three bodies sit 1.95, 0.5 and 0 away from the centre of a field with radius 2. The
    // first two get the same speed. The last has no direction to be pushed in and must stay at
    // rest.
    auto& rim = body({2.95f, 1});
    auto& near = body({1, 0.5f});
    auto& centre = body({1, 1});
    h.step();
    EXPECT_NEAR(rim.velocity().x, perStep(8), 1e-4f);
    EXPECT_NEAR(rim.velocity().y, 0, 1e-4f);
    EXPECT_NEAR(near.velocity().y, -perStep(8), 1e-4f);
    EXPECT_NEAR(near.velocity().x, 0, 1e-4f);
    EXPECT_EQ(centre.velocity(), (Vec2{0, 0}));
    // A steady force while the contact lasts: one more step, one more push.
    h.step();
    EXPECT_NEAR(near.velocity().y, -2 * perStep(8), 1e-4f);
}

TEST_F(ForceFields, EachKindPushesOnlyTheTagsItActsOn) {
    struct Case { bool repel; const char* tag; bool pushed; };
    const Case cases[] = {{false, "Enemy", true}, {false, "AttractOrb", false}, {false, "Player", false},
                          {true, "Enemy", true},  {true, "AttractOrb", true},   {true, "Untagged", false}};
    std::vector<RigidBody*> bodies;
    float x = 0;
    for (auto& c : cases) {  // side by side, each field well clear of the others
        if (c.repel) field<RepelEnemy>({x, 0}, 8);
        else field<AttractEnemy>({x, 0}, 8);
        // Each body stands one unit to the right of its field, so an outward push shows up as
        // positive x. Fields 10 apart with a radius of 2 cannot reach a neighbour's body.
        bodies.push_back(&body({x + 1, 0}, c.tag));
        x += 10;
    }
    h.step();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].pushed ? perStep(8) : 0, 1e-4f)
            << (cases[i].repel ? "repel " : "attract ") << cases[i].tag;
}

TEST_F(ForceFields, NegativePushDrawsBodiesInOfBothKinds) {
    field<AttractEnemy>({0, 0}, -8);
    field<RepelEnemy>({10, 0}, -8);
    // One body is to the right of its field and the other below, so being drawn in means negative
    // x for the first and positive y for the second.
    auto& a = body({1, 0});
    auto& b = body({10, -1});
    h.step();
    EXPECT_NEAR(a.velocity().x, -perStep(8), 1e-4f);
    EXPECT_NEAR(b.velocity().y, perStep(8), 1e-4f);
}

TEST_F(ForceFields, OverlappingFieldsAddUpEachAlongItsOwnLine) {
    field<AttractEnemy>({-1, 0}, 8);
    field<RepelEnemy>({1, 0}, 8);
    auto& rb = body({0, 1});
    h.step();
    // (1, 1)/√2 from the left field plus (-1, 1)/√2 from the right one.
    EXPECT_NEAR(rb.velocity().x, 0, 1e-4f);
    // Each field adds 0.16 / √2, about 0.113, upward, which makes 0.226 together, while the
    // sideways parts cancel.
    EXPECT_NEAR(rb.velocity().y, 2 * perStep(8) / std::sqrt(2.0f), 1e-4f);
}

TEST_F(ForceFields, BodiesOutsideTheReachAreLeftAlone) {
    field<RepelEnemy>({0, 0}, 8, 1);
    // The body's own radius of 0.1 counts towards the contact: its near edge is at 1.4, still
    // clear of the field's radius of 1.
    auto& rb = body({1.5f, 0});
    h.step(5);
    EXPECT_EQ(rb.velocity(), (Vec2{0, 0}));
}

TEST_F(ForceFields, ShippedFieldsDriveOrbsOutAndDrawEnemiesIn) {
    LogCapture quiet;  // orbs look for a player this room does not have
    h.world.templates().instantiate("Prefabs/Repel Field", Vec3{0, 0, 0});
    h.world.templates().instantiate("Prefabs/Attract Field", Vec3{20, 0, 0});
    auto& orb = h.world.templates().instantiate("Prefabs/AttractOrb", Vec3{1, 0, 0});
    auto& enemy = body({21, 0});
    h.step();
    // Only the direction is checked, so the strength set in the templates can be tuned without
    // touching this test. Both bodies stand to the right of their field: outward is positive x,
    // inward negative.
    EXPECT_GT(orb.require<RigidBody>().velocity().x, 0);
    EXPECT_LT(enemy.velocity().x, 0);
}

}  // namespace
