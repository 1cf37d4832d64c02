#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks an enemy (on itself or a child) as carrying a key; rooms remember it as `hasKey`.
class EnemyKeyHolder : public engine::Component {};

}  // namespace game
