#include "engine/EngineComponents.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void registerEngineComponents() {
    registerComponent<RigidBody>("RigidBody");
    registerComponent<BoxCollider>("BoxCollider");
    registerComponent<CircleCollider>("CircleCollider");
    registerComponent<PolygonCollider>("PolygonCollider");
    registerComponent<EdgeCollider>("EdgeCollider");
}

}  // namespace engine
