#pragma once
#include "engine/core/Component.h"

namespace game {

// The game's title over the first screen: it fades away on its own as soon as the game starts.
class CanvasTitle : public engine::Component {
public:
    void onStart() override;
};

}  // namespace game
