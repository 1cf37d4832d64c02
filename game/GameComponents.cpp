#include "game/GameComponents.h"

#include "engine/core/Fields.h"
#include "game/flow/GameManager.h"
#include "game/flow/MobileSupport.h"
#include "game/flow/Selector.h"
#include "game/flow/UIFader.h"
#include "game/flow/YouDied.h"
#include "game/player/Player.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/PersistentObject.h"

namespace game {

void registerGameComponents() {
    using engine::registerComponent;
    // flow
    registerComponent<GameManager>("GameManager");
    registerComponent<UIFader>("UIFader");
    registerComponent<Selector>("Selector");
    registerComponent<YouDied>("YouDied");
    registerComponent<MobileSupport>("MobileSupport");
    // rooms
    registerComponent<PersistentObject>("PersistentObject");
    registerComponent<CameraController>("CameraController");
    // player
    registerComponent<Player>("Player");
}

}  // namespace game
