#include "game/hazards/CheckPointController.h"

namespace game {

void CheckPointController::describe(engine::Fields<CheckPointController>& f) {
    f.field("isUsed", &CheckPointController::isUsed).field("savecheck", &CheckPointController::savecheck);
}

}  // namespace game
