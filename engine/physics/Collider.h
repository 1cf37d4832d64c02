#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"

struct b2Body;
struct b2Fixture;

namespace engine {

class ContentCheck;
class PhysicsWorld;
class RigidBody;

// What the physics accepts of a shape, in world units: no length or coordinate beyond this (Box2D
// squares them: 1e30 sizes made infinite masses), no side or gap between points below
// `MinColliderLength` (Box2D merges such points and asserts on what is left).
inline constexpr float MaxColliderLength = 10000;
inline constexpr float MaxScaledColliderLength = 100000;
inline constexpr float MinColliderLength = 0.005f;   // Box2D's linear slop

// The shape a body collides with. On an object with a RigidBody it becomes part of that body;
// elsewhere it gets a body of its own: static at the root, following its object when it sits
// under a moving parent. A trigger reports enter / stay / leave and never pushes.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0;
    float density = 1;

    void onCreate() override;
    void onDestroy() override;
    // Throws the shape away so that it is built again from the current fields at the next step.
    virtual void rebuild() { markShapeDirty(); }
    void markShapeDirty() { dirty_ = true; }

    // Values refused whatever the object's scale: bounds on every field, point counts.
    virtual std::optional<FieldProblem> fieldProblem() const;
    // What Box2D would refuse of the shape at this world scale: lengths past the bound, sides
    // too short, points it would merge. Checked before every build and by the content check.
    virtual std::optional<FieldProblem> shapeProblem(Vec2 scale) const;
    void checkContent(ContentCheck& check) const;

protected:
    // The object's scale in the world as it stands: the builder's and the check's view of the shape.
    Vec2 builtScale() const;
    friend class PhysicsWorld;
    // Adds this collider's fixtures to `body`; `scale` is the object's world scale.
    virtual void makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) = 0;
    // Whether fixtures built at scale `a` are the very shape of those built at `b`.
    virtual bool sameShapeAt(Vec2 a, Vec2 b) const { return a == b; }
    void addFixture(b2Body& body, const void* shape);

    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;   // null when the fixtures live on the object's RigidBody
    RigidBody* attached_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    Vec2 builtScale_{};
    int builtLayer_ = -1;
    bool builtTrigger_ = false;
    bool dirty_ = true;
    bool broken_ = false;  // its shape could not be built from the current fields; tried again when they change
    Vec2 synced_{};
    std::size_t physicsSlot_ = 0;  // its place in the PhysicsWorld's list
    // Its object's RigidBody, looked up again only when a component came or went somewhere.
    RigidBody* objectBody_ = nullptr;
    unsigned long long objectBodyVersion_ = ~0ull;
};

class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};
    static void describe(Fields<BoxCollider>& f);
    std::optional<FieldProblem> fieldProblem() const override;
    std::optional<FieldProblem> shapeProblem(Vec2 scale) const override;

protected:
    void makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) override;
    bool sameShapeAt(Vec2 a, Vec2 b) const override;
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;
    static void describe(Fields<CircleCollider>& f);
    std::optional<FieldProblem> fieldProblem() const override;
    std::optional<FieldProblem> shapeProblem(Vec2 scale) const override;

protected:
    void makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) override;
    bool sameShapeAt(Vec2 a, Vec2 b) const override;
};

// A convex polygon of 3 to 8 points, in the object's own units.
class PolygonCollider : public Collider {
public:
    std::vector<Vec2> points;
    static void describe(Fields<PolygonCollider>& f);
    std::optional<FieldProblem> fieldProblem() const override;
    std::optional<FieldProblem> shapeProblem(Vec2 scale) const override;

protected:
    void makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) override;
};

// A chain of line segments; closed when `loop` is set.
class EdgeCollider : public Collider {
public:
    std::vector<Vec2> points;
    bool loop = false;
    static void describe(Fields<EdgeCollider>& f);
    std::optional<FieldProblem> fieldProblem() const override;
    std::optional<FieldProblem> shapeProblem(Vec2 scale) const override;

protected:
    void makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) override;
};

// Many axis-aligned boxes in one collider: what a tile map's solid tiles become.
class BoxSetCollider : public Collider {
public:
    struct Box { Vec2 center, size; };
    std::vector<Box> boxes;
    void setBoxes(std::vector<Box> b) { boxes = std::move(b); markShapeDirty(); }

protected:
    void makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) override;
};

}  // namespace engine
