#pragma once
#include <string_view>

namespace engine {
class World;
}

namespace game {

class UIFader;

// The full-screen covers ("Room Transition", "Blackout") that hide a room while it loads.
// Raised over 0.2 s; a room changes only once the cover is whole (`coverWhole`), so no frame shows
// the new room through a half cover. Lowering also lets the player's body move again, as every
// covered load ends, but only in play: a player paused meanwhile stays still until the menu closes.
UIFader& raiseCover(engine::World& world, std::string_view name);
bool coverWhole(engine::World& world, std::string_view name);
void lowerCover(engine::World& world, std::string_view name);

// How long a covered load waits for its cover at most, should something else hold the cover down.
inline constexpr double CoverWaitLimit = 1.0;

}  // namespace game
