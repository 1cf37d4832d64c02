#pragma once

namespace engine {

class World;

// An engine service that takes part in the frame: input polls at its start, physics steps the
// simulation and reports contacts, rendering draws, input forgets this frame's presses at its end.
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame(World&) {}
    // Before each physics step, ahead of the components' physics-step work.
    virtual void beginPhysicsStep(World&) {}
    virtual void physicsStep(World&, float /*dt*/) {}
    virtual void draw(World&) {}
    virtual void endFrame(World&) {}
};

}  // namespace engine
