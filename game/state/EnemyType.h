#pragma once
#include "engine/core/FieldsFwd.h"

namespace game {

// The kind of an enemy or of the corpse it leaves. A corpse is an Enemy too, so rooms remember it
// alongside the living. There is no 0: an Enemy with kind 0 follows no rule family.
enum class Enemy_Type : int {
    ENEMY1_CORPSE = 1,
    ENEMY1 = 2,
    ENEMY2_CORPSE = 3,
    ENEMY2 = 4,
    ENEMY3_CORPSE = 5,
    ENEMY3 = 6,
    KEYHOLDER = 7,
    ENEMY1_MINIBOSS = 8,
    ENEMY1_MINICORPSE = 9,
    ENEMY2_MINIBOSS1CORPSE = 10,
    ENEMY2_MINIBOSS1 = 11,
    ENEMY2_MINIBOSS2CORPSE = 12,
    ENEMY2_MINIBOSS2 = 13,
    ENEMYROCK = 14,
    ENEMYROCK_CORPSE = 15,
    ENEMYCOLLECTOR = 16,
    ENEMYCOLLECTOR_CORPSE = 17,
    LUMINARY = 18,
    LUMINARY_CORPSE = 19,
};

}  // namespace game

template <>
struct engine::EnumNames<game::Enemy_Type> {
    static const std::vector<std::pair<game::Enemy_Type, const char*>>& values() {
        using E = game::Enemy_Type;
        static const std::vector<std::pair<E, const char*>> v = {
            {E::ENEMY1_CORPSE, "ENEMY1_CORPSE"},
            {E::ENEMY1, "ENEMY1"},
            {E::ENEMY2_CORPSE, "ENEMY2_CORPSE"},
            {E::ENEMY2, "ENEMY2"},
            {E::ENEMY3_CORPSE, "ENEMY3_CORPSE"},
            {E::ENEMY3, "ENEMY3"},
            {E::KEYHOLDER, "KEYHOLDER"},
            {E::ENEMY1_MINIBOSS, "ENEMY1_MINIBOSS"},
            {E::ENEMY1_MINICORPSE, "ENEMY1_MINICORPSE"},
            {E::ENEMY2_MINIBOSS1CORPSE, "ENEMY2_MINIBOSS1CORPSE"},
            {E::ENEMY2_MINIBOSS1, "ENEMY2_MINIBOSS1"},
            {E::ENEMY2_MINIBOSS2CORPSE, "ENEMY2_MINIBOSS2CORPSE"},
            {E::ENEMY2_MINIBOSS2, "ENEMY2_MINIBOSS2"},
            {E::ENEMYROCK, "ENEMYROCK"},
            {E::ENEMYROCK_CORPSE, "ENEMYROCK_CORPSE"},
            {E::ENEMYCOLLECTOR, "ENEMYCOLLECTOR"},
            {E::ENEMYCOLLECTOR_CORPSE, "ENEMYCOLLECTOR_CORPSE"},
            {E::LUMINARY, "LUMINARY"},
            {E::LUMINARY_CORPSE, "LUMINARY_CORPSE"},
        };
        return v;
    }
};
