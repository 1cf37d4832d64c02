#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// Maps are authored in Tiled and exported as JSON (.tmj) with tile sets kept in their own JSON
// files (.tsj) so several maps share one tile set. Everything here is plain data: the renderer
// walks `layers` in order, the physics setup asks for a solid grid and merges it into boxes.

struct TiledProperty {
    enum class Type { String, Int, Float, Bool, Color, File, Object };
    std::string name;
    Type type = Type::String;
    // Color stays as written ("#AARRGGBB"); File is resolved against the file that declared it;
    // Object is the referenced object id (0 means none).
    std::variant<bool, std::int64_t, double, std::string> value;
};

class TiledProperties {
public:
    std::vector<TiledProperty> items;
    // Where these properties were declared ("maps/a.tmj: object 7"), so a lookup of the wrong
    // type can report the place a designer has to fix.
    std::string origin;

    const TiledProperty* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

    // Absent properties give the fallback; a property of the wrong type is a content mistake and
    // throws DataError rather than being silently read as the fallback.
    bool getBool(std::string_view name, bool fallback = false) const;
    std::int64_t getInt(std::string_view name, std::int64_t fallback = 0) const;     // Int, Object
    double getFloat(std::string_view name, double fallback = 0.0) const;             // Float, Int
    std::string getString(std::string_view name, std::string fallback = {}) const;  // String, Color, File
};

struct TileRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const TileRect&) const = default;
};

// One cell of a tile layer, or the tile of a tile object. gid 0 means empty.
struct TileCell {
    std::uint32_t gid = 0;
    bool flipH = false;
    bool flipV = false;
    bool flipD = false;  // anti-diagonal flip: together with H/V it encodes 90-degree rotations
    bool empty() const { return gid == 0; }
    bool operator==(const TileCell&) const = default;
};

// Splits a raw gid as stored by Tiled into the tile id and its flip flags.
TileCell decodeGid(std::uint32_t raw);

struct TiledTileset {
    int firstGid = 1;
    std::string name;
    std::string source;  // the .tsj file, or the map file for an embedded tile set
    std::string image;   // resolved against `source`'s directory
    int imageWidth = 0;
    int imageHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int columns = 0;
    int tileCount = 0;
    int margin = 0;
    int spacing = 0;
    TiledProperties properties;
    std::unordered_map<int, TiledProperties> tileProperties;  // by local id; only tiles that have any

    // Pixel rectangle of a local tile id inside `image`.
    TileRect sourceRect(int localId) const;
    // Properties of one tile, or an empty set for tiles without any.
    const TiledProperties& propertiesOf(int localId) const;
};

struct TiledPoint {
    float x = 0;
    float y = 0;
};

struct TiledObject {
    int id = 0;
    std::string name;
    std::string type;  // Tiled's "type", called "class" by some versions
    float x = 0;       // pixels; top-left for rectangles, bottom-left for tile objects
    float y = 0;
    float width = 0;
    float height = 0;
    float rotation = 0;  // degrees clockwise
    bool visible = true;
    bool point = false;
    bool ellipse = false;
    std::vector<TiledPoint> polygon;   // relative to (x, y)
    std::vector<TiledPoint> polyline;  // relative to (x, y)
    TileCell tile;                     // set for tile objects
    TiledProperties properties;
};

struct TiledLayer {
    enum class Kind { Tiles, Objects };
    Kind kind = Kind::Tiles;
    int id = 0;
    std::string name;
    std::string path;  // name prefixed by enclosing groups, e.g. "level/walls"
    // Visibility, opacity and offset already include those of enclosing groups, so a renderer
    // can use them as they are.
    bool visible = true;
    float opacity = 1.0f;
    float offsetX = 0;
    float offsetY = 0;
    int width = 0;  // in tiles, tile layers only
    int height = 0;
    std::vector<TileCell> cells;  // row-major, row 0 at the top
    std::vector<TiledObject> objects;
    TiledProperties properties;

    const TileCell& cell(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
};

struct TileRef {
    const TiledTileset* tileset = nullptr;
    int localId = 0;
};

struct TiledMap {
    std::string path;
    int width = 0;  // in tiles
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::string backgroundColor;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;  // ascending firstGid
    std::vector<TiledLayer> layers;      // draw order, groups flattened

    // Searches by name first, then by group path.
    const TiledLayer* findLayer(std::string_view nameOrPath) const;
    // Empty cells (gid 0) and gids outside every tile set give nullopt.
    std::optional<TileRef> resolve(std::uint32_t gid) const;
    // False for empty cells and tiles without the property.
    bool tileFlag(std::uint32_t gid, std::string_view property) const;
};

// Throws DataError naming the file and the layer, tile or object at fault.
TiledMap loadTiledMap(const std::filesystem::path& path);
// `mapPath` names the map in errors and is the base for relative tile set sources, which are
// still read from disk.
TiledMap parseTiledMap(std::string_view json, const std::filesystem::path& mapPath);

// A cell is solid when its tile in any of the given tile layers has `property` set to true.
// Row-major, row 0 at the top. Unknown layers and object layers are DataErrors.
std::vector<bool> buildSolidGrid(const TiledMap& map, std::span<const std::string> layerNames,
                                 std::string_view property);

// Covers every solid cell exactly once with few axis-aligned rectangles (tile units): maximal
// horizontal runs per row, then runs with the same span in consecutive rows become one box.
// Sorted by top row, then left column. Throws std::invalid_argument on a size mismatch.
std::vector<TileRect> mergeSolidCells(int width, int height, const std::vector<bool>& solid);

}  // namespace engine
