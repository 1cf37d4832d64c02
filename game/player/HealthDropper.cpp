/*
 * Breaks its object on a hit: plays a random sound, puts the drop and the particles where it
 * stood, then destroys it.
 */
#include "game/player/HealthDropper.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace game {

void HealthDropper::onStart() { a = object().get<engine::AudioSource>(); }

void HealthDropper::Hit() {
    if (object().destroyPending()) return;  // already broken this frame: one drop per statue
    engine::Vec3 at = object().position();
    if (auto* clip = world().random.pick(audioIndex)) {
        if (a) a->clip = *clip;
        // Played at a point in the world, not through the object's own source, which goes when the
        // object is destroyed below; the source only lends its volume, or 1 without one.
        engine::playClipAtPoint(world(), *clip, at, a ? a->volume : 1.0f);
    }
    if (!drop.empty()) world().templates().instantiate(drop, at);
    if (!particles.empty()) world().templates().instantiate(particles, at);
    world().destroy(object());
}

void HealthDropper::describe(engine::Fields<HealthDropper>& f) {
    f.field("type", &HealthDropper::type)
        .field("drop", &HealthDropper::drop)
        .field("particles", &HealthDropper::particles)
        .field("audioIndex", &HealthDropper::audioIndex)
        .field("a", &HealthDropper::a);
}

}  // namespace game
