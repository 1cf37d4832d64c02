#pragma once
#include "engine/core/Component.h"

namespace game {

// The game's title over the first screen: it fades away on its own as soon as the game starts.
// It belongs to the title screen: once anything else shows, it is never more visible than the
// main menu, so a game started before it has faded plays with no title over it.
class CanvasTitle : public engine::Component {
public:
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
