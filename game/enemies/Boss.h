#pragma once
#include "engine/core/World.h"
#include "game/enemies/Enemy.h"

namespace game {

// The boss of the room while it lives: the first active Enemy of boss rules (the Luminary) with hit
// points left.
inline Enemy* livingBoss(const engine::World& world) {
    for (auto* e : world.findAll<Enemy>())
        if (rulesOf(e->enemyType) == EnemyRules::Boss && e->hp > 0) return e;
    return nullptr;
}

}  // namespace game
