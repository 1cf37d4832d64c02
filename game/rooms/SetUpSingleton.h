#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

// The rule every persistent kind applies when created: the first instance of `Counted` in the
// game keeps its scene object across scene loads; a later copy destroys its whole object. The
// count includes the caller and anything whose destruction is still pending this frame, so two
// copies created in the same frame both go.
template <class Counted>
void SetUpSingleton(engine::Component& self, bool isPersistent) {
    if (!isPersistent) return;
    if (self.world().count<Counted>() < 2) self.object().root()->survivesSceneLoads = true;
    else self.world().destroy(self.object());
}

}  // namespace game
