/*
 * Registers the engine's component types with the shared ComponentRegistry and remembers which
 * names it added. registerEngineComponents notes how many types the registry holds, registers its
 * own, then copies the names found past that point into a set local to this file.
 * isEngineComponent only consults that set, so it answers false for every name until registration
 * has run.
 */
#include "engine/EngineComponents.h"

#include <set>
#include <string>

#include "engine/core/Fields.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/FixedJoystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {
// Built on the first call, so it is ready even during static initialisation. std::less<> lets
// count() take a string_view without building a std::string.
std::set<std::string, std::less<>>& engineNames() {
    static std::set<std::string, std::less<>> names;
    return names;
}
}  // namespace

bool isEngineComponent(std::string_view name) { return engineNames().count(name) > 0; }

void registerEngineComponents() {
    auto& registry = ComponentRegistry::instance();
    // Marks where the engine's entries begin: with 3 types already registered, `before` is 3 and
    // the loop at the end starts at index 3, leaving those out. This relies on new types being
    // appended.
    const std::size_t before = registry.types().size();
    // Data files must match the string, not the C++ type, so changing one breaks files that use
    // the old name.
    registerComponent<RigidBody>("RigidBody");
    registerComponent<BoxCollider>("BoxCollider");
    registerComponent<CircleCollider>("CircleCollider");
    registerComponent<PolygonCollider>("PolygonCollider");
    registerComponent<EdgeCollider>("EdgeCollider");
    registerComponent<SpriteRenderer>("SpriteRenderer");
    registerComponent<Camera>("Camera");
    registerComponent<Animator>("Animator");
    registerComponent<AnimationPlayer>("AnimationPlayer");
    registerComponent<ParticleSystem>("ParticleSystem");
    registerComponent<TileMap>("TileMap");
    registerComponent<TileMapCollider>("TileMapCollider");
    registerComponent<AudioSource>("AudioSource");
    registerComponent<Canvas>("Canvas");
    registerComponent<UIRect>("UIRect");
    registerComponent<UIGroup>("UIGroup");
    registerComponent<UIImage>("UIImage");
    registerComponent<UIText>("UIText");
    registerComponent<WorldText>("WorldText");
    registerComponent<UIButton>("UIButton");
    registerComponent<UIToggle>("UIToggle");
    registerComponent<UISlider>("UISlider");
    registerComponent<UIDropdown>("UIDropdown");
    registerComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    registerComponent<FixedJoystick>("FixedJoystick");
    registerComponent<OnScreenButton>("OnScreenButton");
    // Whatever this call added is the engine's; the report leaves those out.
    for (std::size_t i = before; i < registry.types().size(); ++i) engineNames().insert(registry.types()[i].name);
}

}  // namespace engine
