#include "game/player/HealthItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/player/Player.h"

namespace game {

void HealthItem::onCollisionEnter(engine::SceneObject& other) {
    a = object().get<engine::AudioSource>();
    if (object().destroyPending()) return;  // already taken in this step: heals once
    if (other.tag != "Player") return;
    auto& player = other.require<Player>();
    if (player.hp == player.hpMax) return;  // stays where it is for later
    if (player.isDead) return;  // nor does it raise the fallen: the way back restores health
    if (auto* clip = world().random.pick(audioIndex)) {
        if (a) a->clip = *clip;
        engine::playClipAtPoint(world(), *clip, object().position(), a ? a->volume : 1.0f);
    }
    player.hp = player.hp + static_cast<float>(health) > player.hpMax ? player.hpMax : player.hp + static_cast<float>(health);
    if (!myParticles.empty()) world().templates().instantiate(myParticles, object().position());
    world().destroy(object());
}

void HealthItem::describe(engine::Fields<HealthItem>& f) {
    f.field("health", &HealthItem::health)
        .field("myParticles", &HealthItem::myParticles)
        .field("audioIndex", &HealthItem::audioIndex)
        .field("a", &HealthItem::a);
}

}  // namespace game
