#include "game/flow/CanvasTitle.h"

#include "engine/core/SceneObject.h"
#include "game/flow/UIFader.h"

namespace game {

void CanvasTitle::onStart() { object().require<UIFader>().FadeOut(); }

}  // namespace game
