#include "game/player/PlayerAttack.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/enemies/AttractOrb.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Spikeball.h"
#include "game/hazards/Rock.h"
#include "game/hazards/Stalagmite.h"
#include "game/player/HealthDropper.h"
#include "game/player/Player.h"

namespace game {

void PlayerAttack::onStart() {
    auto& animator = object().require<engine::Animator>();
    world().destroy(object(), animator.currentStateLength());
    auto& source = object().require<engine::AudioSource>();
    if (auto* clip = world().random.pick(audioIndex)) {
        source.clip = *clip;
        source.play();
    }
}

void PlayerAttack::onFrame() {
    // A hair of drift in world space, the same whichever way the player faces.
    object().translate(engine::Vec3{0.01f, 0.01f, 0} * 0.001f);
}

void PlayerAttack::onTriggerEnter(engine::SceneObject& other) {
    // A swing begun just before a fatal blow strikes nothing once its player has fallen.
    if (auto* player = object().getInParent<Player>(); player && player->isDead) return;
    // Every test stands alone: one object carrying two of these is hit by both.
    // Rock golems shrug off the sword; only spike balls hurt them.
    if (auto* enemy = other.get<Enemy>()) {
        if (!hasTrait(enemy->enemyType, EnemyTrait::SpikeBallsOnly)) enemy->Hit();
        else glanceOff(other);
    }
    if (auto* ball = other.get<Spikeball>()) ball->Hit();
    if (auto* rock = other.get<Rock>()) rock->Hit();
    if (auto* stalagmite = other.get<Stalagmite>()) stalagmite->Hit();
    if (auto* dropper = other.get<HealthDropper>()) dropper->Hit();
    if (auto* orb = other.get<AttractOrb>()) orb->Hit();
}

// Two thirds of the way from the swing to the golem's middle is about where the blade meets its stone.
void PlayerAttack::glanceOff(engine::SceneObject& golem) {
    const engine::Vec3 from = object().position();
    const engine::Vec3 at = from + (golem.position() - from) * 0.65f;
    if (auto* clip = world().random.pick(audioGlance)) {
        auto* source = object().get<engine::AudioSource>();
        engine::playClipAtPoint(world(), *clip, at, source ? source->volume : 1.0f);
    }
    if (!glance.empty()) world().templates().instantiate(glance, at);
}

void PlayerAttack::describe(engine::Fields<PlayerAttack>& f) {
    f.field("audioIndex", &PlayerAttack::audioIndex)
        .field("audioGlance", &PlayerAttack::audioGlance)
        .field("glance", &PlayerAttack::glance);
}

}  // namespace game
