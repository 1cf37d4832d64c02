#include "engine/EngineComponents.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"

namespace engine {

void registerEngineComponents() {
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
}

}  // namespace engine
