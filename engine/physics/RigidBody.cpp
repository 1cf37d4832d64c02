#include "engine/physics/RigidBody.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void RigidBody::describe(Fields<RigidBody>& f) {
    f.field("bodyType", &RigidBody::bodyType)
        .field("mass", &RigidBody::mass)
        .field("linearDrag", &RigidBody::linearDrag)
        .field("simulated", &RigidBody::simulated_)
        .field("fixedRotation", &RigidBody::fixedRotation);
}

std::optional<FieldProblem> RigidBody::fieldProblem() const {
    return firstProblem({outsideBounds("mass", mass, 0, MaxMass), outsideBounds("linearDrag", linearDrag, 0, MaxMass)});
}

void RigidBody::onCreate() {
    physics_ = world().service<PhysicsWorld>();
    if (!physics_) return;  // a world without physics: the body only carries its settings
    b2BodyDef def;
    static const b2BodyType types[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    def.type = types[static_cast<int>(bodyType)];
    appliedType_ = bodyType;
    Vec2 p = object().position().xy();
    def.position.Set(p.x, p.y);
    def.angle = object().rotation() * b2_pi / 180.0f;
    def.fixedRotation = fixedRotation;
    appliedFixedRotation_ = fixedRotation;
    // Game code may set the drag after the builder's check; Box2D aborts on a negative one.
    def.linearDamping = linearDrag >= 0 && linearDrag <= MaxMass ? linearDrag : 0;
    appliedDrag_ = linearDrag;
    def.gravityScale = 0;
    def.enabled = simulated_;
    body_ = physics_->box2d().CreateBody(&def);
    synced_ = p;
    stepFrom_ = p;
    syncedRotation_ = object().rotation();
    physics_->add(*this);
}

void RigidBody::onDestroy() {
    if (!physics_) return;
    physics_->remove(*this);
    if (body_) physics_->box2d().DestroyBody(body_);
    body_ = nullptr;
}

Vec2 RigidBody::position() const {
    // An object moved since the last step (placed at a spawn point, say) takes its body along at
    // the next step; until then its own position is the truth.
    Vec2 placed = object().position().xy();
    if (!body_ || !(placed == synced_)) return placed;
    auto p = body_->GetPosition();
    return {p.x, p.y};
}

Vec2 RigidBody::velocity() const {
    if (!body_) return {};
    auto v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::setVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void RigidBody::addImpulse(Vec2 impulse) {
    if (!body_ || bodyType != BodyType::Dynamic) return;
    // The body's mass is set at the next step; until then use the authored value directly.
    float m = mass > 0 ? mass : 0.0001f;
    b2Vec2 v = body_->GetLinearVelocity();
    body_->SetLinearVelocity(b2Vec2(v.x + impulse.x / m, v.y + impulse.y / m));
    body_->SetAwake(true);
}

void RigidBody::addRelativeImpulse(Vec2 impulse) {
    float a = body_ ? body_->GetAngle() : object().rotation() * b2_pi / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    addImpulse({impulse.x * c - impulse.y * s, impulse.x * s + impulse.y * c});
}

void RigidBody::movePosition(Vec2 target) {
    hasMove_ = true;
    moveTarget_ = target;
}

}  // namespace engine
