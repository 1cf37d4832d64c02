#pragma once
#include <string_view>

namespace engine {
class World;
}

namespace game {

class UIFader;

// The full-screen covers ("Room Transition", "Blackout") that hide a room while it loads.
// Raised over 0.2 s; lowering also lets the player's body move again, as every covered load ends.
UIFader& raiseCover(engine::World& world, std::string_view name);
void lowerCover(engine::World& world, std::string_view name);

}  // namespace game
