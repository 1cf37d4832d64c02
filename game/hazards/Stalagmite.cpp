/*
 * Gives the object a random sprite when it starts and breaks it on the first Hit, using the sound
 * source that onStart cached in `a`.
 */
#include "game/hazards/Stalagmite.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/OneShot.h"

namespace game {

void Stalagmite::onStart() {
    // Both lookups may yield nothing; the sprite then stays as it was, and the object can still be
    // broken.
    if (auto* look = world().random.pick(spriteIndex))
        if (auto* sprite = object().get<engine::SpriteRenderer>()) sprite->sprite = *look;
    a = object().get<engine::AudioSource>();
}

void Stalagmite::Hit() {
    if (object().destroyPending()) return;  // two swings in one frame still break it once
    breakAway(object(), audioIndex, a, particles);
}

void Stalagmite::describe(engine::Fields<Stalagmite>& f) {
    f.field("particles", &Stalagmite::particles)
        .field("audioIndex", &Stalagmite::audioIndex)
        .field("spriteIndex", &Stalagmite::spriteIndex)
        .field("a", &Stalagmite::a);
}

}  // namespace game
