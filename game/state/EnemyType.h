#pragma once
#include <array>

#include "engine/core/FieldsFwd.h"

namespace game {

// What a kind does once the player is in its reach (Enemy::AttackPlayer). A corpse does nothing
// by itself: it is only measured, hit and knocked back.
enum class EnemyRules { Corpse, ChaseAndDash, EvadeAndAim, EvadeAndSpray, Collector, Boss };

// What sets a kind apart beyond its rules (at most one each).
enum class EnemyTrait {
    None,
    OwnKey,          // its template carries a key: a rebuild adds none
    SpikeBallsOnly,  // the sword does not hurt it; spike balls do
    Miniboss,        // the strongest of its room, not an ordinary fight
};

// Every enemy kind, one row each, in saved-value order: the one place a kind is added. The factory,
// the corpse question, the rule families, the play bot, the soak, the content check, the room
// generator and the tests all read it. Columns:
//   name      as templates and save files spell it            value     the saved number
//   rules     its behaviour                                    creature  what the player sees
//   template  what it is authored in; "" for kinds only saves of old builds hold
//   rebuilt   a remembered one comes back from its template when its room is rebuilt
//   corpse    the kind its death leaves (its template's `corpse` is that kind's template); E{} for none
//   trait     see EnemyTrait
// Names and values are in save files on disk: never renumber, rename or reuse one. A kind without a
// template keeps its row so that those saves still load (its records are skipped).
// clang-format off
#define DEEPCAVE_ENEMY_KINDS(ROW) \
    ROW(ENEMY1_CORPSE,          1,  Corpse,        "slime's remains",                     "Prefabs/Enemy1corpse",                 true,  E{},                       None)           \
    ROW(ENEMY1,                 2,  ChaseAndDash,  "slime",                               "Prefabs/Enemy1",                       true,  E::ENEMY1_CORPSE,          None)           \
    ROW(ENEMY2_CORPSE,          3,  Corpse,        "bat's remains",                       "Prefabs/Enemy2corpse",                 true,  E{},                       None)           \
    ROW(ENEMY2,                 4,  EvadeAndAim,   "bat",                                 "Prefabs/Enemy2",                       true,  E::ENEMY2_CORPSE,          None)           \
    ROW(ENEMY3_CORPSE,          5,  Corpse,        "spitter bulb's remains",              "Prefabs/Enemy3corpse",                 true,  E{},                       None)           \
    ROW(ENEMY3,                 6,  EvadeAndSpray, "spitter bulb",                        "Prefabs/Enemy3",                       true,  E::ENEMY3_CORPSE,          None)           \
    ROW(KEYHOLDER,              7,  ChaseAndDash,  "horned beetle with a key",            "Prefabs/Keyholder",                    true,  E::ENEMY1_CORPSE,          OwnKey)         \
    ROW(ENEMY1_MINIBOSS,        8,  ChaseAndDash,  "crowned slime (miniboss)",            "Prefabs/Enemy1 MiniBoss Variant",      true,  E::ENEMY1_MINICORPSE,      Miniboss)       \
    ROW(ENEMY1_MINICORPSE,      9,  Corpse,        "crowned slime's remains",             "Prefabs/Enemy1MiniBosscorpse Variant", true,  E{},                       None)           \
    ROW(ENEMY2_MINIBOSS1CORPSE, 10, Corpse,        "first bat miniboss's remains",        "",                                     false, E{},                       None)           \
    ROW(ENEMY2_MINIBOSS1,       11, EvadeAndAim,   "first bat miniboss",                  "",                                     false, E::ENEMY2_MINIBOSS1CORPSE, Miniboss)       \
    ROW(ENEMY2_MINIBOSS2CORPSE, 12, Corpse,        "second bat miniboss's remains",       "",                                     false, E{},                       None)           \
    ROW(ENEMY2_MINIBOSS2,       13, EvadeAndAim,   "second bat miniboss",                 "",                                     false, E::ENEMY2_MINIBOSS2CORPSE, Miniboss)       \
    ROW(ENEMYROCK,              14, ChaseAndDash,  "rock golem",                          "Prefabs/EnemyRock",                    true,  E::ENEMYROCK_CORPSE,       SpikeBallsOnly) \
    ROW(ENEMYROCK_CORPSE,       15, Corpse,        "rock golem's rubble",                 "Prefabs/EnemyRockCorpse",              true,  E{},                       None)           \
    ROW(ENEMYCOLLECTOR,         16, Collector,     "collector eye",                       "Prefabs/Collector",                    true,  E::ENEMYCOLLECTOR_CORPSE,  None)           \
    ROW(ENEMYCOLLECTOR_CORPSE,  17, Corpse,        "collector's remains",                 "Prefabs/CollectorCorpse",              true,  E{},                       None)           \
    ROW(LUMINARY,               18, Boss,          "the Luminary (the boss)",             "Prefabs/Luminary",                     true,  E::LUMINARY_CORPSE,        None)           \
    ROW(LUMINARY_CORPSE,        19, Corpse,        "the Luminary's remains",              "Prefabs/LuminaryCorpse",               false, E{},                       None)
// clang-format on
// (The boss's remains are not rebuilt: its fall ends the game.)

// There is no 0: an Enemy with kind 0 follows no rule family, and the content check refuses it.
enum class Enemy_Type : int {
#define DEEPCAVE_ENEMY_VALUE(name, value, ...) name = value,
    DEEPCAVE_ENEMY_KINDS(DEEPCAVE_ENEMY_VALUE)
#undef DEEPCAVE_ENEMY_VALUE
};

struct EnemyKind {
    Enemy_Type kind;
    const char* name;
    EnemyRules rules;
    const char* creature;
    const char* templatePath;
    bool rebuilt;
    Enemy_Type corpse;
    EnemyTrait trait;

    constexpr bool isCorpse() const { return rules == EnemyRules::Corpse; }
};

// The rows spell a corpse kind E::NAME, read where E means Enemy_Type.
inline constexpr std::array enemyKinds{
#define DEEPCAVE_ENEMY_ROW(name, value, rules, creature, path, rebuilt, corpse, trait)                                  \
    EnemyKind{Enemy_Type::name, #name, EnemyRules::rules, creature, path, rebuilt, [] { using E = Enemy_Type; return corpse; }(), \
              EnemyTrait::trait},
    DEEPCAVE_ENEMY_KINDS(DEEPCAVE_ENEMY_ROW)
#undef DEEPCAVE_ENEMY_ROW
};

// The row of a kind; null for 0 and any value without one (a fuzzed or forged record). Asked
// every frame by every enemy: while the values run 1, 2, 3, ... the row is found at once.
constexpr const EnemyKind* enemyKind(Enemy_Type kind) {
    const auto at = static_cast<std::size_t>(static_cast<int>(kind) - 1);
    if (at < enemyKinds.size() && enemyKinds[at].kind == kind) return &enemyKinds[at];
    for (const auto& k : enemyKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// A kind with no row is no corpse: it is an unknown living thing as far as anyone can tell.
constexpr bool isCorpse(Enemy_Type kind) {
    const auto* k = enemyKind(kind);
    return k && k->isCorpse();
}

// A value without a row follows no rules, as a corpse does.
constexpr EnemyRules rulesOf(Enemy_Type kind) {
    const auto* k = enemyKind(kind);
    return k ? k->rules : EnemyRules::Corpse;
}

constexpr bool hasTrait(Enemy_Type kind, EnemyTrait trait) {
    const auto* k = enemyKind(kind);
    return k && k->trait == trait;
}

// No two rows share a value, or a save would read one kind as another; in increasing order that
// is plain to see.
static_assert([] {
    int last = 0;
    for (const auto& k : enemyKinds)
        if (static_cast<int>(k.kind) <= last) return false;
        else last = static_cast<int>(k.kind);
    return true;
}(), "enemy kinds are listed in increasing saved value");

}  // namespace game

template <>
struct engine::EnumNames<game::Enemy_Type> {
    static const std::vector<std::pair<game::Enemy_Type, const char*>>& values() {
        static const std::vector<std::pair<game::Enemy_Type, const char*>> v = [] {
            std::vector<std::pair<game::Enemy_Type, const char*>> out;
            for (const auto& k : game::enemyKinds) out.emplace_back(k.kind, k.name);
            return out;
        }();
        return v;
    }
};
