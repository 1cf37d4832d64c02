#include "game/GameComponents.h"

#include "engine/core/Fields.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/PersistentObject.h"

namespace game {

void registerGameComponents() {
    using engine::registerComponent;
    // rooms
    registerComponent<PersistentObject>("PersistentObject");
    registerComponent<CameraController>("CameraController");
    // player
    registerComponent<Player>("Player");
}

}  // namespace game
