#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// The player controller: one per game, kept across rooms.
class Player : public engine::Component {
public:
    bool isPersistent = true;
    float speed = 4;
    float speedBase = 4;
    float hp = 100;
    float hpMax = 100;
    float dmg = 10;
    bool isDead = false;

    void onCreate() override;
    static void describe(engine::Fields<Player>& f);
};

}  // namespace game
