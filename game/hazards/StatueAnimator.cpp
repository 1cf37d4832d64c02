/*
 * Polls the checkpoint below the statue each frame and mirrors its isUsed flag into the animator's
 * "IsActive". The first frame that finds it used also spawns the particles and plays a sound,
 * after which clipPlayed holds both back.
 */
#include "game/hazards/StatueAnimator.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/hazards/CheckPointController.h"
#include "game/hazards/OneShot.h"

namespace game {

void StatueAnimator::onStart() { a = object().get<engine::AudioSource>(); }

void StatueAnimator::onFrame() {
    auto* checkpoint = object().getInChildren<CheckPointController>();
    // A statue without a checkpoint below it is a setup error, so this throws rather than leaving
    // it dark.
    if (!checkpoint) throw engine::MissingObject("the CheckPointController of statue '" + object().name + "'");
    auto& animator = object().require<engine::Animator>();
    if (!checkpoint->isUsed) {
        animator.setBool("IsActive", false);
        return;
    }
    animator.setBool("IsActive", true);
    // Nothing here resets clipPlayed: if isUsed dropped and came back, the animation would follow
    // but the effect would not repeat.
    if (clipPlayed) return;
    if (!particles.empty()) world().templates().instantiate(particles, object().position());
    engine::log("Ding");
    PlaySound();
    clipPlayed = true;
}

void StatueAnimator::PlaySound() { playRandomAt(object(), audioIndex, a); }

void StatueAnimator::describe(engine::Fields<StatueAnimator>& f) {
    f.field("particles", &StatueAnimator::particles)
        .field("audioIndex", &StatueAnimator::audioIndex)
        .field("a", &StatueAnimator::a)
        .field("clipPlayed", &StatueAnimator::clipPlayed);
}

}  // namespace game
