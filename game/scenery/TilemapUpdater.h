#pragma once
#include "engine/core/Component.h"

namespace game {

// Makes the room's tile-map collider match the tiles present when the room starts, including any
// the room's own objects changed while it was being set up.
class TilemapUpdater : public engine::Component {
public:
    void onStart() override;
};

}  // namespace game
