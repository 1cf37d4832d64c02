#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class RigidBody;
class SceneObject;
class World;

// Where moving things are drawn. Bodies move in physics steps (50 a second) while frames come at
// whatever rate the screen runs, so drawing each body where the last step left it repeats a
// place every few frames and motion judders. Drawing it between where it stood before and after
// the last step, by how far the frame has got towards the next step, makes motion even at any
// frame rate, one step behind. Only the picture uses this; the game's rules see the real positions.
// Bodies keep their own two positions (RigidBody); cameras are tracked here, as the game's camera
// follows its target in physics steps too.
class MotionInterpolation : public System {
public:
    static MotionInterpolation& install(World& world);

    void beginPhysicsStep(World& world) override;
    void physicsStep(World& world, float dt) override;

    // The object's world position as drawn this frame: moved along with its nearest moving
    // ancestor (or itself). Something placed by hand since the last step is drawn where it is.
    Vec3 drawnPosition(const SceneObject& object, float stepFraction) const;

    // The same through the world's service; the real position in a world without one.
    static Vec3 drawnPosition(World& world, const SceneObject& object);

    // An object and each of its parents, with the first RigidBody of each: what may move it as
    // drawn. Finding the bodies is the dear part of a drawn position, and they change only with
    // parents and components (World::structureVersion), so whoever draws the same objects every
    // frame can find them once and keep them.
    struct Mover {
        const SceneObject* object;
        const RigidBody* body;
    };
    static void appendMovers(const SceneObject& object, std::vector<Mover>& out);
    // drawnPosition with the movers appendMovers gave for `object`, still current.
    Vec3 drawnPosition(const SceneObject& object, const Mover* movers, std::size_t count, float stepFraction) const;

private:
    struct Motion {
        ObjectRef object;
        Vec2 from, to;
    };
    std::vector<Motion> cameras_;
};

}  // namespace engine
