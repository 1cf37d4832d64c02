#pragma once
#include "engine/core/Component.h"

namespace game {

// An animation driver slot that drives nothing: kinds whose sprite only loops carry it.
class EnemyAnimator : public engine::Component {};

}  // namespace game
