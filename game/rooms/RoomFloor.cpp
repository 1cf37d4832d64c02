/*
 * Finds the tile map through the first wall collider, then tests one cell; a missing collider, map
 * or map data gives false.
 */
#include "game/rooms/RoomFloor.h"

#include "engine/core/World.h"
#include "engine/render/TileMap.h"

namespace game {

bool standsOnRoomFloor(const engine::World& world, engine::Vec2 at) {
    auto* walls = world.findFirst<engine::TileMapCollider>();
    auto* tiles = walls ? walls->object().get<engine::TileMap>() : nullptr;
    const engine::TiledMap* map = tiles ? tiles->dataIfLoaded() : nullptr;
    if (!map) return false;
    int column = 0, row = 0;
    tiles->cellAt(at, column, row);
    if (column < 0 || row < 0 || column >= map->width || row >= map->height) return false;
    bool drawn = false;
    // A layer may be smaller than the map, so its own size is checked before reading; one
    // non-empty tile in any tile layer is enough.
    for (auto& layer : map->layers)
        if (layer.kind == engine::TiledLayer::Kind::Tiles && column < layer.width && row < layer.height)
            drawn = drawn || !layer.cell(column, row).empty();
    return drawn && !walls->isSolidAt(at);
}

}  // namespace game
