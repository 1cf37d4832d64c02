/*
 * Keeps one list of shots per world, created on first use, and destroys from its front when a new
 * shot would pass the cap. Entries of vanished shots stay until the list is full or counted, so
 * adding is usually a plain append.
 */
#include "game/attacks/LiveShots.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

LiveShots& LiveShots::of(engine::World& world) {
    if (auto* s = world.service<LiveShots>()) return *s;
    auto s = std::make_shared<LiveShots>();
    world.setService<LiveShots>(s);
    return *s;
}

void LiveShots::forgetGone() {
    std::erase_if(shots_, [](const engine::ObjectRef& r) { return !r || r->destroyPending(); });
}

void LiveShots::add(engine::World& world, engine::SceneObject& shot) {
    // Swept first, so that shots already gone do not cost a live one its place.
    if (shots_.size() >= MaxLiveShots) forgetGone();
    // With 128 still alive, one goes, 127 remain and the new shot makes 128 again.
    while (shots_.size() >= MaxLiveShots) {
        if (!told_) {
            told_ = true;
            engine::log("shots: more than " + std::to_string(MaxLiveShots) + " alive in the world; the oldest make way");
        }
        if (auto oldest = shots_.front()) world.destroy(*oldest);
        shots_.pop_front();
    }
    shots_.emplace_back(&shot);
}

std::size_t LiveShots::count() {
    forgetGone();
    return shots_.size();
}

}  // namespace game
