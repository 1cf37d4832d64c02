#pragma once
#include <string_view>

namespace engine {

// Makes every engine component known to data files by its name ("RigidBody", "SpriteRenderer").
void registerEngineComponents();
// Registered by registerEngineComponents, as opposed to the game's own script components.
bool isEngineComponent(std::string_view typeName);

}  // namespace engine
