#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SlotList.h"
#include "engine/core/System.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

class b2World;

namespace engine {

// Box2D behind the engine's bodies and colliders. Install it with PhysicsWorld::install(world);
// it then steps with the frame and delivers contact reports after each step, never inside it.
class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& install(World& world);

    // Whether objects on these two layers collide (both ways). Everything collides by default.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    void physicsStep(World& world, float dt) override;

    b2World& box2d() { return *world_; }
    int bodyCount() const;

    // Bookkeeping for bodies and colliders; they register themselves when created.
    void add(RigidBody& rb);
    void remove(RigidBody& rb);  // also forgets the fixtures that colliders had on it
    void add(Collider& c);
    void remove(Collider& c);

    struct ContactEvent {
        ObjectRef a, b;  // the colliders' objects
        bool sensor;
        bool begin;
        std::uintptr_t key;
        bool resumed = false;  // a touch that went on through a rebuild or a freeze: not a new one
    };
    void queue(ContactEvent e);
    std::uint16_t maskFor(int layer) const;

private:
    class Listener;
    void syncBefore(World& world, float dt);
    void applyBodySettings(RigidBody& rb);
    void syncCollider(World& world, Collider& c);
    void dropFixtures(Collider& c, RigidBody* rb, bool on);
    void buildFixtures(World& world, Collider& c, RigidBody* rb, Vec2 scale);
    static void followObject(Collider& c);
    static void applyMassAndMove(RigidBody& rb, float dt);
    void syncAfter();
    static void prefetchAhead(const std::vector<RigidBody*>& list, std::size_t i);
    static void prefetchAhead(const std::vector<Collider*>& list, std::size_t i);
    void dispatch(World& world);
    void resumeHeld();
    static bool frozen(const ObjectRef& o);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    // In the order they were made (the order Box2D is told about them); taken out in constant time.
    SlotList<RigidBody, RigidBody*, &RigidBody::physicsSlot_> bodies_;
    SlotList<Collider, Collider*, &Collider::physicsSlot_> colliders_;
    std::vector<ContactEvent> events_, dispatching_;
    struct Touching { std::uintptr_t key; ObjectRef a, b; };
    std::vector<Touching> triggersTouching_, touchingSnapshot_;
    // Ends that our own sync caused (a live collider's fixtures rebuilt, a body frozen) are held
    // back instead of reported: if the same two objects touch again once both are back, the touch
    // simply goes on; otherwise the leave is reported then.
    bool holdingEnds_ = false;
    std::vector<ContactEvent> held_;
    // The bodies whose mass or `movePosition` is left to apply once the colliders are built; all
    // of them when a collider built fixtures on a body this step (which resets its mass).
    std::vector<RigidBody*> massOrMove_;
    bool massReset_ = false;
    std::array<std::uint32_t, 32> matrix_{};
};

}  // namespace engine
