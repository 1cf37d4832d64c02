#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"

struct b2Body;

namespace engine {

class PhysicsWorld;

// The bound of a body's mass and of its linear drag.
inline constexpr float MaxMass = 1e6f;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
template <>
struct EnumNames<BodyType> {
    static const std::vector<std::pair<BodyType, const char*>>& values() {
        static const std::vector<std::pair<BodyType, const char*>> v = {
            {BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"}, {BodyType::Static, "Static"}};
        return v;
    }
};

// The 2D physics body of a scene object. Top-down: no gravity, no rotation unless asked for.
// Its object's position follows the body after every physics step; moving the object moves the
// body at the next step.
class RigidBody : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float linearDrag = 0;
    bool fixedRotation = true;

    // When off, the body neither moves nor collides.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on) { simulated_ = on; }

    Vec2 position() const;
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Instant change of momentum: the velocity changes by impulse / mass.
    void addImpulse(Vec2 impulse);
    // The same, with the impulse given in the body's own frame.
    void addRelativeImpulse(Vec2 impulse);
    // Reaches `target` within the next physics step, colliding on the way.
    void movePosition(Vec2 target);

    // Where the body stood before the last physics step, and where that step left it; the picture
    // draws it in between. An object placed by hand since then stands somewhere else.
    Vec2 lastStepFrom() const { return stepFrom_; }
    Vec2 lastStepTo() const { return synced_; }

    static void describe(Fields<RigidBody>& f);
    // Box2D asserts on a negative drag; a mass past a million makes its inertia overflow.
    std::optional<FieldProblem> fieldProblem() const;

    void onCreate() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    bool simulated_ = true;
    b2Body* body_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    Vec2 synced_{};               // object position last written by or to the body
    Vec2 stepFrom_{};             // that position as the last step began
    float syncedRotation_ = 0;
    bool hasMove_ = false;
    Vec2 moveTarget_{};
    Vec2 savedVelocity_{};
    float appliedMass_ = -1, appliedDrag_ = -1;
    BodyType appliedType_ = BodyType::Dynamic;
    bool appliedFixedRotation_ = true;
    std::size_t physicsSlot_ = 0;  // its place in the PhysicsWorld's list
};

}  // namespace engine
