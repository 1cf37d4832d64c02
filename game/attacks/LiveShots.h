#pragma once
#include <cstddef>
#include <deque>

#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// The shots enemies have let out that still exist in one world, oldest first. Past MaxLiveShots
// the oldest goes as a new one comes (said once in the log), so a room or a save full of fast
// shooters stays a bounded amount of work a frame.
class LiveShots {
public:
    // A shipped room holds at most a dozen or so at once (a bat's spits and a spitter bulb's sprays).
    static constexpr std::size_t MaxLiveShots = 128;

    static LiveShots& of(engine::World& world);
    void add(engine::World& world, engine::SceneObject& shot);
    std::size_t count();

private:
    void forgetGone();
    std::deque<engine::ObjectRef> shots_;
    bool told_ = false;
};

}  // namespace game
