/*
 * Entering the trigger plays a randomly picked clip at the figure's position, whoever enters,
 * while the visible flag follows only objects tagged Player, on entry and on leaving.
 */
#include "game/scenery/NPC.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace game {

void NPC::onStart() { a = object().get<engine::AudioSource>(); }

void NPC::onTriggerEnter(engine::SceneObject& other) {
    // Without an AudioSource on the object, the clip plays at volume 1.
    if (auto* clip = world().random.pick(audioIndex))
        engine::playClipAtPoint(world(), *clip, object().position(), a ? a->volume : 1.0f);
    if (other.tag == "Player") visible = true;
}

void NPC::onTriggerLeave(engine::SceneObject& other) {
    if (other.tag == "Player") visible = false;
}

void NPC::describe(engine::Fields<NPC>& f) {
    f.field("FadeTime", &NPC::FadeTime)
        .field("audioIndex", &NPC::audioIndex)
        .field("a", &NPC::a)
        .field("visible", &NPC::visible);
}

}  // namespace game
