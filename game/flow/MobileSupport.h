#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the object that holds the phone controls; the on-screen joystick is placed under it.
class MobileSupport : public engine::Component {};

}  // namespace game
