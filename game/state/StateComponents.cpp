// World state and saving: the script components this folder makes known to data files by class name.
#include "engine/core/ContentCheck.h"
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/state/Door.h"
#include "game/state/EnemyKindsCheck.h"
#include "game/state/SaveManager.h"
#include "game/state/SaveableRoom.h"

namespace game {

void registerStateComponents() {
    using engine::registerComponent;
    registerComponent<SaveManager>("SaveManager");
    registerComponent<Door>("Door");
    engine::ContentCheck::addRoomCheck(checkRoomCanBeSaved);
    engine::ContentCheck::addFolderCheck(checkEnemyKinds);
}

}  // namespace game
