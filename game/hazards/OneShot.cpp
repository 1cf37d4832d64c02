/*
 * Gives a room piece its parting sound and effect, then removes it.
 */
#include "game/hazards/OneShot.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

void playRandomAt(engine::SceneObject& object, const std::vector<engine::AudioClip>& clips,
                  const engine::AudioSource* source) {
    // No sound plays when pick() returns no clip.
    if (auto* clip = object.world().random.pick(clips))
        engine::playClipAtPoint(object.world(), *clip, object.position(), source ? source->volume : 1.0f);
}

void breakAway(engine::SceneObject& object, const std::vector<engine::AudioClip>& clips,
               const engine::AudioSource* source, const engine::TemplateRef& effect) {
    // The sound and effect take their place from the object and the volume from its source, so
    // both come before the destroy.
    playRandomAt(object, clips, source);
    if (!effect.empty()) object.world().templates().instantiate(effect, object.position());
    object.world().destroy(object);
}

}  // namespace game
