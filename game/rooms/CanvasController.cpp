/*
 * Applies the singleton rule by counting Canvas components, not CanvasControllers, so a canvas
 * without this controller counts too.
 */
#include "game/rooms/CanvasController.h"

#include "engine/core/Fields.h"
#include "engine/ui/Canvas.h"
#include "game/rooms/SetUpSingleton.h"

namespace game {

void CanvasController::onCreate() { SetUpSingleton<engine::Canvas>(*this, isPersistent); }

void CanvasController::describe(engine::Fields<CanvasController>& f) {
    f.field("isPersistent", &CanvasController::isPersistent);
}

}  // namespace game
