#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void Collider::onCreate() {
    physics_ = world().service<PhysicsWorld>();
    if (physics_) physics_->add(*this);
}

void Collider::onDestroy() {
    if (!physics_) return;
    physics_->remove(*this);
    for (auto* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
    if (ownBody_) physics_->box2d().DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

void Collider::addFixture(b2Body& body, const void* shape) {
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.isSensor = isTrigger;
    def.friction = friction;
    def.density = density;
    int layer = object().layer;
    def.filter.categoryBits = static_cast<std::uint16_t>(1u << (layer & 15));
    def.filter.maskBits = physics_->maskFor(layer);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixtures_.push_back(body.CreateFixture(&def));
}

namespace {
template <class C>
void describeCommon(Fields<C>& f) {
    f.field("isTrigger", &C::isTrigger).field("offset", &C::offset).field("friction", &C::friction)
        .field("density", &C::density);
}
float absOr(float v) { float a = std::fabs(v); return a < 1e-4f ? 1e-4f : a; }
// The offset as built into the body: mirrored with the scale, so only an offset off the mirror
// line changes when the sign does.
bool sameOffsetAt(Vec2 offset, Vec2 a, Vec2 b) { return offset.x * a.x == offset.x * b.x && offset.y * a.y == offset.y * b.y; }
}  // namespace

void BoxCollider::describe(Fields<BoxCollider>& f) {
    describeCommon(f);
    f.field("size", &BoxCollider::size);
}

void BoxCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    b2PolygonShape shape;
    shape.SetAsBox(size.x * absOr(scale.x) / 2, size.y * absOr(scale.y) / 2, b2Vec2(offsetInBody.x, offsetInBody.y), 0);
    addFixture(body, &shape);
}

bool BoxCollider::sameShapeAt(Vec2 a, Vec2 b) const {
    return absOr(a.x) == absOr(b.x) && absOr(a.y) == absOr(b.y) && sameOffsetAt(offset, a, b);
}

void CircleCollider::describe(Fields<CircleCollider>& f) {
    describeCommon(f);
    f.field("radius", &CircleCollider::radius);
}

void CircleCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    b2CircleShape shape;
    shape.m_radius = radius * std::max(absOr(scale.x), absOr(scale.y));
    shape.m_p.Set(offsetInBody.x, offsetInBody.y);
    addFixture(body, &shape);
}

bool CircleCollider::sameShapeAt(Vec2 a, Vec2 b) const {
    return std::max(absOr(a.x), absOr(a.y)) == std::max(absOr(b.x), absOr(b.y)) && sameOffsetAt(offset, a, b);
}

void PolygonCollider::describe(Fields<PolygonCollider>& f) {
    describeCommon(f);
    f.field("points", &PolygonCollider::points);
}

void PolygonCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
        throw DataError("PolygonCollider on '" + object().name + "' needs 3 to 8 points");
    }
    std::vector<b2Vec2> v;
    for (auto p : points) v.emplace_back(p.x * scale.x + offsetInBody.x, p.y * scale.y + offsetInBody.y);
    // Box2D asserts on degenerate polygons; refuse them here with a message instead.
    float area = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const b2Vec2& a = v[i];
        const b2Vec2& b = v[(i + 1) % v.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-4f)
        throw DataError("PolygonCollider on '" + object().name + "': the points enclose no area");
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int>(v.size()));
    addFixture(body, &shape);
}

void EdgeCollider::describe(Fields<EdgeCollider>& f) {
    describeCommon(f);
    f.field("points", &EdgeCollider::points).field("loop", &EdgeCollider::loop);
}

void EdgeCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    if (points.size() < 2) return;
    std::vector<b2Vec2> v;
    for (auto p : points) v.emplace_back(p.x * scale.x + offsetInBody.x, p.y * scale.y + offsetInBody.y);
    b2ChainShape shape;
    if (loop && v.size() >= 3) {
        shape.CreateLoop(v.data(), static_cast<int>(v.size()));
    } else {
        // One-sided ghost vertices would make the chain's ends sticky; extend them straight.
        b2Vec2 prev = v.front() + (v.front() - v[1]);
        b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
        shape.CreateChain(v.data(), static_cast<int>(v.size()), prev, next);
    }
    addFixture(body, &shape);
}

void BoxSetCollider::makeFixtures(b2Body& body, Vec2 scale, Vec2 offsetInBody) {
    for (auto& b : boxes) {
        b2PolygonShape shape;
        shape.SetAsBox(b.size.x * absOr(scale.x) / 2, b.size.y * absOr(scale.y) / 2,
                       b2Vec2(b.center.x * scale.x + offsetInBody.x, b.center.y * scale.y + offsetInBody.y), 0);
        addFixture(body, &shape);
    }
}

}  // namespace engine
