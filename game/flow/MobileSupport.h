#pragma once
#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

// Marks the object that holds the phone controls; the on-screen joystick is placed under it.
class MobileSupport : public engine::Component {};

// Replaces the on-screen joystick with a fresh copy of "Prefabs/Fixed Joystick" under the phone
// controls and hands it to the player, so no touch held before carries over. Nothing happens
// when there is no joystick (a desktop game that never made one).
void rebuildFixedJoystick(engine::World& world);

}  // namespace game
