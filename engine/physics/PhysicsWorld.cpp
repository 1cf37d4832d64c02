#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// The sync walks thousands of bodies and colliders scattered over the heap: ask for one a few
// places ahead, and for the object and Box2D body of a nearer one, whose own fields have arrived.
void PhysicsWorld::prefetchAhead(const std::vector<RigidBody*>& list, std::size_t i) {
    if (i + 8 < list.size() && list[i + 8]) prefetch(list[i + 8]);
    if (i + 4 < list.size() && list[i + 4]) {
        prefetchFrameFields(list[i + 4]->object());
        prefetch(list[i + 4]->body_);
    }
}
void PhysicsWorld::prefetchAhead(const std::vector<Collider*>& list, std::size_t i) {
    if (i + 8 < list.size() && list[i + 8]) prefetch(list[i + 8]);
    if (i + 4 < list.size() && list[i + 4]) {
        prefetchFrameFields(list[i + 4]->object());
        if (RigidBody* rb = list[i + 4]->objectBody_) prefetch(&rb->body_);
    }
}

namespace {
Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

std::uintptr_t pairKey(b2Fixture* a, b2Fixture* b) {
    auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
    if (x > y) std::swap(x, y);
    return x * 1000003u ^ y;
}
}  // namespace

// Box2D calls back in the middle of its step; the calls are only written down here and
// delivered once the step is over.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& p) : physics_(p) {}
    void BeginContact(b2Contact* c) override { record(c, true); }
    void EndContact(b2Contact* c) override { record(c, false); }

private:
    void record(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider* a = colliderOf(fa);
        Collider* b = colliderOf(fb);
        if (!a || !b) return;
        physics_.queue({&a->object(), &b->object(), fa->IsSensor() || fb->IsSensor(), begin, pairKey(fa, fb)});
    }
    PhysicsWorld& physics_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>(*this)) {
    matrix_.fill(0xffffffffu);
    world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the simulation must not touch freed bodies.
    for (auto* rb : bodies_.items())
        if (rb) { rb->body_ = nullptr; rb->physics_ = nullptr; }
    for (auto* c : colliders_.items())
        if (c) { c->ownBody_ = nullptr; c->fixtures_.clear(); c->physics_ = nullptr; }
    world_->SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::install(World& world) {
    auto p = std::make_shared<PhysicsWorld>();
    world.setService<PhysicsWorld>(p);
    world.addSystem(p.get());
    return *p;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 16 || b < 0 || b >= 16) return;
    auto set = [&](int x, int y) {
        if (collide) matrix_[static_cast<std::size_t>(x)] |= (1u << y);
        else matrix_[static_cast<std::size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    for (auto* c : colliders_.items())
        if (c) c->markShapeDirty();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= 16 || b < 0 || b >= 16) return true;
    return (matrix_[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::uint16_t PhysicsWorld::maskFor(int layer) const {
    if (layer < 0 || layer >= 16) return 0xffff;
    return static_cast<std::uint16_t>(matrix_[static_cast<std::size_t>(layer)] & 0xffffu);
}

void PhysicsWorld::queue(ContactEvent e) {
    if (e.begin || !holdingEnds_) {
        events_.push_back(std::move(e));
        return;
    }
    // A held trigger touch sends no stays while it is held: a frozen body takes no pushes.
    if (e.sensor)
        triggersTouching_.erase(std::remove_if(triggersTouching_.begin(), triggersTouching_.end(),
                                               [&](const Touching& t) { return t.key == e.key; }),
                                triggersTouching_.end());
    held_.push_back(std::move(e));
}

// A body switched off by its simulated flag alone, its object and component still on.
bool PhysicsWorld::frozen(const ObjectRef& o) {
    if (!o) return false;
    auto* rb = o->get<RigidBody>();
    return rb && rb->body_ && !rb->simulated_ && rb->enabled() && o->activeInHierarchy();
}

// Pairs a held end with a begin of the same two objects in this step's reports; what is left over
// once both objects are back in the simulation becomes the leave it was.
void PhysicsWorld::resumeHeld() {
    if (held_.empty()) return;
    auto same = [](const ContactEvent& x, const ContactEvent& y) {
        return x.sensor == y.sensor && ((x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a));
    };
    for (auto& e : dispatching_) {
        if (!e.begin || e.resumed) continue;
        auto h = std::find_if(held_.begin(), held_.end(), [&](const ContactEvent& x) { return same(x, e); });
        if (h == held_.end()) continue;
        e.resumed = true;
        held_.erase(h);
    }
    std::vector<ContactEvent> leaves;
    std::erase_if(held_, [&](ContactEvent& x) {
        if ((x.a && x.b) && (frozen(x.a) || frozen(x.b))) return false;
        leaves.push_back(std::move(x));
        return true;
    });
    dispatching_.insert(dispatching_.begin(), leaves.begin(), leaves.end());
}

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

void PhysicsWorld::add(RigidBody& rb) { bodies_.add(&rb); }
void PhysicsWorld::remove(RigidBody& rb) {
    bodies_.remove(rb);
    // The body takes its fixtures with it when destroyed. Only colliders on its own object build on
    // it (see syncCollider).
    for (auto& component : rb.object().components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->attached_ == &rb) {
            c->fixtures_.clear();
            c->attached_ = nullptr;
            c->dirty_ = true;
        }
}
void PhysicsWorld::add(Collider& c) { colliders_.add(&c); }
void PhysicsWorld::remove(Collider& c) { colliders_.remove(c); }

void PhysicsWorld::physicsStep(World& world, float dt) {
    // Nothing walks the lists between steps: the places of removed bodies and colliders go here.
    bodies_.compact();
    colliders_.compact();
    syncBefore(world, dt);
    world_->Step(dt, 8, 3);
    syncAfter();
    dispatch(world);
}

void PhysicsWorld::syncBefore(World& world, float dt) {
    const auto& bodies = bodies_.items();
    const auto& colliders = colliders_.items();
    massOrMove_.clear();
    massReset_ = false;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        prefetchAhead(bodies, i);
        if (RigidBody* rb = bodies[i]; rb && rb->body_) {
            applyBodySettings(*rb);
            if (rb->appliedMass_ != rb->mass || rb->hasMove_) massOrMove_.push_back(rb);
        }
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        prefetchAhead(colliders, i);
        if (Collider* c = colliders[i]; c && c->hasBeenCreated()) syncCollider(world, *c);
    }
    // A steady crowd has nothing left to apply: the third walk over every body is only made when
    // new fixtures reset some body's mass, and the same bodies in the same order are met either way.
    if (massReset_) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            prefetchAhead(bodies, i);
            if (RigidBody* rb = bodies[i]; rb && rb->body_) applyMassAndMove(*rb, dt);
        }
    } else {
        for (RigidBody* rb : massOrMove_) applyMassAndMove(*rb, dt);
    }
}

// What the component's fields say goes into its Box2D body: on or off, type, rotation, drag, and a
// position or rotation set from outside since the last step.
void PhysicsWorld::applyBodySettings(RigidBody& rb) {
    b2Body* body = rb.body_;
    SceneObject& o = rb.object();
    bool on = rb.simulated_ && rb.enabled() && o.activeInHierarchy();
    if (body->IsEnabled() != on) {
        // Frozen (menus, doors, cut scenes), not gone: its touches are held, not ended.
        holdingEnds_ = !on && rb.enabled() && o.activeInHierarchy();
        body->SetEnabled(on);
        holdingEnds_ = false;
    }
    if (rb.appliedType_ != rb.bodyType) {
        static const b2BodyType types[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
        body->SetType(types[static_cast<int>(rb.bodyType)]);
        rb.appliedType_ = rb.bodyType;
        rb.appliedMass_ = -1;
    }
    if (rb.appliedFixedRotation_ != rb.fixedRotation) {
        body->SetFixedRotation(rb.fixedRotation);
        rb.appliedFixedRotation_ = rb.fixedRotation;
    }
    if (rb.appliedDrag_ != rb.linearDrag) {
        body->SetLinearDamping(rb.linearDrag);
        rb.appliedDrag_ = rb.linearDrag;
    }
    Vec2 p = o.position().xy();
    float r = o.rotation();
    if (!(p == rb.synced_) || r != rb.syncedRotation_) {
        body->SetTransform(b2Vec2(p.x, p.y), r * b2_pi / 180.0f);
        rb.synced_ = p;
        rb.syncedRotation_ = r;
    }
    rb.stepFrom_ = rb.synced_;
}

// A collider's fixtures are rebuilt when its shape, scale, layer, trigger flag or body changed, and
// dropped while it is off; a collider with no body of its own follows its object.
void PhysicsWorld::syncCollider(World& world, Collider& c) {
    SceneObject& o = c.object();
    bool on = c.enabled() && o.activeInHierarchy();
    if (c.objectBodyVersion_ != world.structureVersion()) {
        c.objectBody_ = o.get<RigidBody>();
        c.objectBodyVersion_ = world.structureVersion();
    }
    RigidBody* rb = c.objectBody_;
    if (rb && !rb->body_) rb = nullptr;
    Vec3 s3 = o.lossyScale();
    Vec2 scale{s3.x, s3.y};
    // A scale that gives the same shape (a mirrored circle, a centred box) keeps the fixtures and
    // with them every touch: turning round is not a new contact.
    bool stale = c.dirty_ || !c.sameShapeAt(c.builtScale_, scale) || c.builtLayer_ != o.layer ||
                 c.builtTrigger_ != c.isTrigger || c.attached_ != rb;
    if (stale) c.broken_ = false;
    if (!on || stale) {
        // A collider that stays on and is only rebuilt keeps its touches through the rebuild.
        holdingEnds_ = on && !c.fixtures_.empty();
        dropFixtures(c, rb, on);
        holdingEnds_ = false;
    }
    if (on && c.fixtures_.empty() && !c.broken_) buildFixtures(world, c, rb, scale);
    if (c.ownBody_) followObject(c);
}

void PhysicsWorld::dropFixtures(Collider& c, RigidBody* rb, bool on) {
    for (auto* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
    c.fixtures_.clear();
    if (c.attached_ && c.attached_ != rb) c.attached_ = nullptr;
    if (c.ownBody_ && (rb || !on)) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
}

void PhysicsWorld::buildFixtures(World& world, Collider& c, RigidBody* rb, Vec2 scale) {
    SceneObject& o = c.object();
    b2Body* target = nullptr;
    if (rb) {
        target = rb->body_;
        c.attached_ = rb;
    } else {
        if (!c.ownBody_) {
            b2BodyDef def;
            // Under a moving parent the collider follows it; a root collider stays put.
            def.type = o.parent() ? b2_dynamicBody : b2_staticBody;
            def.fixedRotation = true;
            def.gravityScale = 0;
            Vec2 p = o.position().xy();
            def.position.Set(p.x, p.y);
            c.ownBody_ = world_->CreateBody(&def);
            c.synced_ = p;
        }
        target = c.ownBody_;
    }
    // A shape the fields cannot make is reported once and left out; the step goes on.
    c.broken_ = true;
    world.guarded(&c, "physics step", [&] {
        c.makeFixtures(*target, scale, {c.offset.x * scale.x, c.offset.y * scale.y});
        c.broken_ = false;
    });
    c.builtScale_ = scale;
    c.builtLayer_ = o.layer;
    c.builtTrigger_ = c.isTrigger;
    c.dirty_ = false;
    if (rb) {
        rb->appliedMass_ = -1;  // fixtures reset the mass
        massReset_ = true;
    }
}

void PhysicsWorld::followObject(Collider& c) {
    Vec2 p = c.object().position().xy();
    if (!(p == c.synced_)) {
        c.ownBody_->SetTransform(b2Vec2(p.x, p.y), 0);
        c.synced_ = p;
    }
    c.ownBody_->SetLinearVelocity(b2Vec2(0, 0));
}

// Mass comes last, as new fixtures reset it; a `movePosition` becomes the velocity that reaches its
// target in this step.
void PhysicsWorld::applyMassAndMove(RigidBody& rb, float dt) {
    b2Body* body = rb.body_;
    if (rb.appliedMass_ != rb.mass && body->GetType() == b2_dynamicBody) {
        b2MassData md;
        md.mass = rb.mass > 0 ? rb.mass : 0.0001f;
        md.center.SetZero();
        md.I = md.mass * 0.1f;
        body->SetMassData(&md);
        rb.appliedMass_ = rb.mass;
    }
    if (rb.hasMove_) {
        rb.savedVelocity_ = rb.velocity();
        Vec2 p = rb.position();
        Vec2 v = (rb.moveTarget_ - p) / dt;
        body->SetLinearVelocity(b2Vec2(v.x, v.y));
        body->SetAwake(true);
    }
}

void PhysicsWorld::syncAfter() {
    const auto& bodies = bodies_.items();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        prefetchAhead(bodies, i);
        RigidBody* rb = bodies[i];
        b2Body* body = rb ? rb->body_ : nullptr;
        if (!body) continue;
        if (rb->hasMove_) {
            body->SetLinearVelocity(b2Vec2(rb->savedVelocity_.x, rb->savedVelocity_.y));
            rb->hasMove_ = false;
        }
        if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        SceneObject& o = rb->object();
        // A kinematic body under a parent is placed by the parent: written back, its unmoved
        // position would undo the parent's move of this step.
        if (o.parent() && body->GetType() == b2_kinematicBody) continue;
        b2Vec2 p = body->GetPosition();
        o.setPosition({p.x, p.y, o.position().z});
        if (!rb->fixedRotation) o.setRotation(body->GetAngle() * 180.0f / b2_pi);
        rb->synced_ = o.position().xy();
        rb->syncedRotation_ = o.rotation();
    }
}

void PhysicsWorld::dispatch(World& world) {
    // Swapped with last step's emptied buffer, so steady play allocates nothing here; what the
    // reports themselves cause (a body destroyed mid-report) queues for the next step.
    dispatching_.swap(events_);
    events_.clear();
    resumeHeld();
    for (auto& e : dispatching_) {
        if (e.sensor) {
            if (e.begin) {
                triggersTouching_.push_back({e.key, e.a, e.b});
                if (e.resumed) continue;
            } else {
                triggersTouching_.erase(std::remove_if(triggersTouching_.begin(), triggersTouching_.end(),
                                                       [&](const Touching& t) { return t.key == e.key; }),
                                        triggersTouching_.end());
            }
        }
        if (!e.a || !e.b) continue;
        if (e.resumed) continue;
        SceneObject& a = *e.a;
        SceneObject& b = *e.b;
        if (e.sensor) {
            if (e.begin) {
                world.sendTriggerEnter(a, b);
                if (e.a && e.b) world.sendTriggerEnter(*e.b, *e.a);
            } else {
                world.sendTriggerLeave(a, b);
                if (e.a && e.b) world.sendTriggerLeave(*e.b, *e.a);
            }
        } else if (e.begin) {
            world.sendCollisionEnter(a, b);
            if (e.a && e.b) world.sendCollisionEnter(*e.b, *e.a);
        } else {
            world.sendCollisionLeave(a, b);
            if (e.a && e.b) world.sendCollisionLeave(*e.b, *e.a);
        }
    }
    dispatching_.clear();
    touchingSnapshot_.assign(triggersTouching_.begin(), triggersTouching_.end());
    for (auto& t : touchingSnapshot_) {
        if (!t.a || !t.b) continue;
        world.sendTriggerStay(*t.a, *t.b);
        if (t.a && t.b) world.sendTriggerStay(*t.b, *t.a);
    }
    touchingSnapshot_.clear();
}

}  // namespace engine
