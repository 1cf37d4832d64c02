#pragma once

// Engine-only: the platform layer's entry into Input. Game code never includes this.
union SDL_Event;

namespace engine {

class World;

// Feeds one SDL event into the World's Input (and game controllers plugged in or out while the
// game runs): keys, controller buttons and left stick, mouse and touch pointers, the touch count.
// Events that are not input are ignored; the runner calls this for every event it polls.
void handleInputEvent(World& world, const SDL_Event& event);

}  // namespace engine
