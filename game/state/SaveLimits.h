#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

#include "game/state/SaveFileFormat.h"

// What a loaded save may hold. The file's shape is the reader's business; these bounds keep a
// well-formed but forged file from stalling the game (thousands of enemies), overflowing it
// (positions and scales far past any room) or building something the record does not allow.
// The rooms need no count of their own: each must be a room the game has, listed once.
// The largest shipped room holds fewer than 10 objects of one kind and measures 32 x 20 units.

namespace game {

inline constexpr std::size_t MaxRecordsPerList = 100;
inline constexpr float MaxSavedCoordinate = 1000;   // world units from the origin, either axis
inline constexpr float MaxSavedScale = 64;          // the widest shipped object is scaled 48
inline constexpr float MaxSavedMass = 10000;        // also the bound of linear drag
inline constexpr float MaxSavedStat = 1e6f;         // health, damage, speeds, timers
// randPLimit and pBase each, 0 up: the largest shipped volley is 3 + 3 (Enemy::MaxVolley, which
// play keeps to whatever a save says; 64 each with no cooldown stalled 240 frames for 14.7 s).
inline constexpr int MaxSavedProjectiles = 4;

// What the game's templates are: a drop must be a pickup, particles a particle effect.
struct TemplateKinds {
    std::function<bool(std::string_view path)> isPickup;
    std::function<bool(std::string_view path)> isParticleEffect;
};

// Throws engine::DataError naming the first value out of bounds ("rooms[2].esa_list[0].scalex:
// 1e+20 is outside -64 to 64"); checks, never changes.
void checkSaveLimits(const SaveFile& save, const TemplateKinds& kinds);

}  // namespace game
