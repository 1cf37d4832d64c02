// Player: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/player/HealthBar.h"
#include "game/player/HealthDropper.h"
#include "game/player/HealthItem.h"
#include "game/player/Player.h"
#include "game/player/PlayerActionButton.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerAttack.h"

namespace game {

void registerPlayerComponents() {
    using engine::registerComponent;
    registerComponent<Player>("Player");
    registerComponent<PlayerAnimator>("PlayerAnimator");
    registerComponent<PlayerAttack>("PlayerAttack");
    registerComponent<PlayerActionButton>("PlayerActionButton");
    registerComponent<HealthBar>("HealthBar");
    registerComponent<HealthItem>("HealthItem");
    registerComponent<HealthDropper>("HealthDropper");
}

}  // namespace game
