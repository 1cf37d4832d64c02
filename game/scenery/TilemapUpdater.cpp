#include "game/scenery/TilemapUpdater.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TileMap.h"

namespace game {

void TilemapUpdater::onStart() {
    object().require<engine::TileMap>();
    // Rebuilding in place keeps the collider's authored layers and solid property, which a fresh
    // collider would lose.
    if (auto* collider = object().get<engine::TileMapCollider>()) collider->rebuild();
    else object().add<engine::TileMapCollider>();
}

}  // namespace game
