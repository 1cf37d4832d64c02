#include "game/GameComponents.h"

#include "engine/core/Fields.h"
#include "game/flow/GameManager.h"
#include "game/flow/MobileSupport.h"
#include "game/flow/Selector.h"
#include "game/flow/UIFader.h"
#include "game/flow/YouDied.h"
#include "game/enemies/AttractOrb.h"
#include "game/enemies/Spikeball.h"
#include "game/player/HealthBar.h"
#include "game/player/HealthDropper.h"
#include "game/player/HealthItem.h"
#include "game/player/Player.h"
#include "game/player/PlayerActionButton.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerAttack.h"
#include "game/rooms/CameraController.h"
#include "game/rooms/CanvasController.h"
#include "game/rooms/PersistentObject.h"
#include "game/rooms/SceneController.h"
#include "game/rooms/SpawnPoint.h"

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
    registerComponent<CanvasController>("CanvasController");
    registerComponent<CameraController>("CameraController");
    registerComponent<SceneController>("SceneController");
    registerComponent<SpawnPoint>("SpawnPoint");
    // player
    registerComponent<Player>("Player");
    registerComponent<PlayerAnimator>("PlayerAnimator");
    registerComponent<PlayerAttack>("PlayerAttack");
    registerComponent<PlayerActionButton>("PlayerActionButton");
    registerComponent<HealthBar>("HealthBar");
    registerComponent<HealthItem>("HealthItem");
    registerComponent<HealthDropper>("HealthDropper");
    // enemies and hazards
    registerComponent<Spikeball>("Spikeball");
    registerComponent<AttractOrb>("AttractOrb");
}

}  // namespace game
