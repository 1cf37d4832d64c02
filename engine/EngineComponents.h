#pragma once

namespace engine {

// Makes every engine component known to data files by its name ("RigidBody", "SpriteRenderer").
void registerEngineComponents();

}  // namespace engine
