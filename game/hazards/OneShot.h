#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Templates.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace game {

// A random clip of `clips` as a one-shot sound at the object, at the volume of its source when it has one.
void playRandomAt(engine::SceneObject& object, const std::vector<engine::AudioClip>& clips,
                  const engine::AudioSource* source);

// How a room piece goes for good: its sound outlives it, its effect is left where it stood, and the
// object is removed at the end of the frame.
void breakAway(engine::SceneObject& object, const std::vector<engine::AudioClip>& clips,
               const engine::AudioSource* source, const engine::TemplateRef& effect);

}  // namespace game
