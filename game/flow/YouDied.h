#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the death menu's screen; it has no fields and does nothing.
class YouDied : public engine::Component {};

}  // namespace game
