#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
}

namespace game {

class Player;

// A loose heavy ball: touching it hurts the player; the player's attack or touch knocks it away.
class Spikeball : public engine::Component {
public:
    float dmg = 10;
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
    static void describe(engine::Fields<Spikeball>& f);
};

}  // namespace game
