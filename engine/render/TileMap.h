#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"
#include "engine/formats/TiledMap.h"
#include "engine/physics/Collider.h"

namespace engine {

// A Tiled map (content-relative path, e.g. "rooms/Room 1.tmj") drawn at its object's position:
// the map's top-left corner sits there, x grows right and y grows up, so tile (column, row)
// covers x in [column, column + 1] and y in [-row - 1, -row] for 16-pixel tiles. Tile layers are
// drawn in map order on `sortingLayer`, starting at `order`; a layer's own "sortingLayer" and
// "order" properties move it (an overhang drawn over the characters, say).
class TileMap : public Component {
public:
    std::string map;
    std::string sortingLayer = "Background";
    int order = -100;

    // Reads the map file once (it is shared between every copy) unless it is already loaded.
    void onCreate() override;
    // Uses an already parsed map: tests and the room loader.
    void setMap(TiledMap data);
    bool loaded() const { return data_ != nullptr; }
    // Throws DataError when the map cannot be read.
    const TiledMap& data();
    const TiledMap* dataIfLoaded() const { return data_.get(); }

    // World units per tile.
    Vec2 tileSize() const;
    // World position of a cell's centre, and the cell under a world position (may lie outside).
    Vec2 cellCenter(int column, int row) const;
    void cellAt(Vec2 world, int& column, int& row) const;
    // Changes one cell of a tile layer; gid 0 empties it. Rebuild the collider afterwards.
    void setTile(std::string_view layer, int column, int row, std::uint32_t gid);
    std::uint32_t tileAt(std::string_view layer, int column, int row) const;
    // Changes whenever the tiles do (another map, a changed cell), and is never reused, so a picture
    // of them can be kept until it changes.
    std::uint64_t tilesVersion() const { return version_; }

    static void describe(Fields<TileMap>& f);

private:
    std::shared_ptr<TiledMap> data_;  // copied on first write, so shared maps stay untouched
    bool shared_ = false;
    std::uint64_t version_ = 0;
    void changed();
};

// Reads a map once per path and keeps it.
std::shared_ptr<const TiledMap> loadTiledMapShared(const std::filesystem::path& file);

// The solid tiles of the TileMap on the same object as a few boxes: every solid cell is covered
// once, neighbouring cells merged into rectangles. A cell is solid when its tile has the bool
// property `property` set in one of `layers` (all tile layers when empty). Tiles change only
// when asked: call rebuild() after setTile.
class TileMapCollider : public BoxSetCollider {
public:
    std::vector<std::string> layers;
    std::string property = "solid";

    void onCreate() override;
    // Reads the tiles again and replaces the collision boxes.
    void rebuild() override;
    // In tile units, row 0 at the top.
    const std::vector<TileRect>& rects() const { return rects_; }
    // Whether the world position lies in a solid cell, by the last rebuild.
    bool isSolidAt(Vec2 world) const;

    static void describe(Fields<TileMapCollider>& f);

private:
    std::vector<TileRect> rects_;
    std::vector<bool> solid_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
