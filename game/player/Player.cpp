#include "game/player/Player.h"

#include "game/rooms/SetUpSingleton.h"

namespace game {

void Player::onCreate() { SetUpSingleton<Player>(*this, isPersistent); }

void Player::describe(engine::Fields<Player>& f) {
    f.field("isPersistent", &Player::isPersistent)
        .field("speed", &Player::speed)
        .field("speedBase", &Player::speedBase)
        .field("hp", &Player::hp)
        .field("hpMax", &Player::hpMax)
        .field("dmg", &Player::dmg)
        .field("isDead", &Player::isDead);
}

}  // namespace game
