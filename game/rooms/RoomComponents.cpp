// Rooms: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/CanvasController.h"
#include "game/rooms/PersistentObject.h"
#include "game/rooms/SceneController.h"
#include "game/rooms/SpawnPoint.h"

namespace game {

void registerRoomComponents() {
    using engine::registerComponent;
    registerComponent<PersistentObject>("PersistentObject");
    registerComponent<CanvasController>("CanvasController");
    registerComponent<CameraController>("CameraController");
    registerComponent<SceneController>("SceneController");
    registerComponent<SpawnPoint>("SpawnPoint");
}

}  // namespace game
