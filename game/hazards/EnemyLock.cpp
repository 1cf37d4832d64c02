/*
 * Counts the objects tagged "EnemyKey" every frame and breaks the barrier away once none is left.
 */
#include "game/hazards/EnemyLock.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/hazards/OneShot.h"

namespace game {

int EnemyLock::countKeys() const { return static_cast<int>(world().findAllWithTag("EnemyKey").size()); }

void EnemyLock::onStart() {
    // A count of zero does not open the barrier here; onFrame() counts again and decides.
    count = countKeys();
    a = object().get<engine::AudioSource>();
}

void EnemyLock::onFrame() {
    count = countKeys();
    // The audio source may be null, in which case the sound plays at full volume.
    if (count <= 0) breakAway(object(), audioIndex, a, myParticles);  // the passage is free
}

void EnemyLock::describe(engine::Fields<EnemyLock>& f) {
    f.field("myParticles", &EnemyLock::myParticles)
        .field("count", &EnemyLock::count)
        .field("audioIndex", &EnemyLock::audioIndex)
        .field("a", &EnemyLock::a);
}

}  // namespace game
