#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
}

namespace game {

class Player;

// A loose ball the player knocks away (spike balls, orbs): it measures the player each frame and a
// hit pushes it along the player-to-ball line of that measurement. Not a kind of its own.
class KnockedBall : public engine::Component {
public:
    float knockback = 6;
    engine::RigidBody* rb2d = nullptr;
    engine::Ref<Player> player;  // null once the player it measured is gone
    float myX = 0, myY = 0;
    float playerX = 0, playerY = 0;
    engine::Vec2 vectorToPlayer;
    engine::Vec2 myVector;
    engine::Vec2 newVector;
    engine::Vec2 playerVector;
    float dist = 0;

    // Knocked along the player-to-ball line measured at the last frame.
    void Hit();
    void UpdateVariables();

    void onStart() override;
    void onFrame() override { UpdateVariables(); }
};

}  // namespace game
