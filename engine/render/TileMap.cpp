/*
 * Gives an object a tile map, converts between its cells and world positions, and turns its solid
 * cells into collision boxes. Maps loaded from files are shared between components until setTile
 * first changes one, which gives that component its own copy. Loading, replacing or editing a map
 * gives it a new version number. The collider reads the TileMap on its own object and keeps the
 * resulting grid, so later edits reach collisions only through another rebuild().
 */
#include "engine/render/TileMap.h"

#include <atomic>
#include <cmath>
#include <map>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<const TiledMap> loadTiledMapShared(const std::filesystem::path& file) {
    static std::map<std::filesystem::path, std::shared_ptr<const TiledMap>> cache;
    // Normalised so that "a/../b/m" and "b/m" share one entry. A load that throws stores nothing
    // and is tried again next time.
    auto key = file.lexically_normal();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<const TiledMap>(loadTiledMap(key));
    cache.emplace(key, m);
    return m;
}

void TileMap::describe(Fields<TileMap>& f) {
    f.field("map", &TileMap::map).field("sortingLayer", &TileMap::sortingLayer).field("order", &TileMap::order);
}

void TileMap::onCreate() {
    if (!data_ && !map.empty()) data();
}

void TileMap::changed() {
    // One counter serves all maps, so no two changes get the same number, even on different
    // TileMaps.
    static std::atomic<std::uint64_t> versions{0};
    version_ = ++versions;
}

void TileMap::setMap(TiledMap d) {
    data_ = std::make_shared<TiledMap>(std::move(d));
    // This map belongs to the component alone, so setTile may edit it in place.
    shared_ = false;
    changed();
}

const TiledMap& TileMap::data() {
    if (!data_) {
        if (map.empty()) throw DataError("TileMap on '" + object().name + "' names no map");
        // Shared read-only until a cell changes; the const_pointer_cast is undone by setTile's copy.
        data_ = std::const_pointer_cast<TiledMap>(loadTiledMapShared(world().templates().contentRoot() / map));
        shared_ = true;
        changed();
    }
    return *data_;
}

Vec2 TileMap::tileSize() const {
    // Being const, this cannot load the map; until data() or setMap() has run, a tile counts as 1
    // x 1 unit.
    if (!data_) return {1, 1};
    return {static_cast<float>(data_->tileWidth) / pixelsPerUnit, static_cast<float>(data_->tileHeight) / pixelsPerUnit};
}

Vec2 TileMap::cellCenter(int column, int row) const {
    Vec2 t = tileSize();
    // The object sits at the map's top-left corner and rows run down while y runs up: with 1-unit
    // tiles, column 2, row 3 is centred on local (2.5, -3.5).
    Vec3 local{(static_cast<float>(column) + 0.5f) * t.x, -(static_cast<float>(row) + 0.5f) * t.y, 0};
    return object().transformPoint(local).xy();
}

void TileMap::cellAt(Vec2 world, int& column, int& row) const {
    Vec2 t = tileSize();
    Vec3 local = object().inverseTransformPoint(world);
    // floor rather than a plain cast, which would round -0.25 to column 0 instead of -1, outside
    // the map.
    column = static_cast<int>(std::floor(local.x / t.x));
    row = static_cast<int>(std::floor(-local.y / t.y));
}

namespace {
TiledLayer* tileLayer(TiledMap& m, std::string_view name) {
    for (auto& l : m.layers)
        if (l.kind == TiledLayer::Kind::Tiles && (l.name == name || l.path == name)) return &l;
    return nullptr;
}
}  // namespace

void TileMap::setTile(std::string_view layer, int column, int row, std::uint32_t gid) {
    data();
    // The loaded map is also the cache's, so it is copied before the first write. The layer is
    // looked up afterwards, since a pointer taken earlier would lead into the shared map.
    // References from an earlier data() still show the old one.
    if (shared_) {
        data_ = std::make_shared<TiledMap>(*data_);
        shared_ = false;
    }
    TiledLayer* l = tileLayer(*data_, layer);
    if (!l) throw MissingObject("tile layer '" + std::string(layer) + "' in " + data_->path);
    // An unknown layer throws, but a cell outside the layer is ignored.
    if (column < 0 || row < 0 || column >= l->width || row >= l->height) return;
    // Cells lie row by row: in a layer 10 wide, column 3 of row 2 is index 23.
    l->cells[static_cast<std::size_t>(row * l->width + column)] = decodeGid(gid);
    changed();
}

std::uint32_t TileMap::tileAt(std::string_view layer, int column, int row) const {
    // Unlike setTile, this does not load the map; 0 also answers for an unknown layer or a cell
    // outside it.
    if (!data_) return 0;
    auto* l = tileLayer(*data_, layer);
    if (!l || column < 0 || row < 0 || column >= l->width || row >= l->height) return 0;
    return l->cell(column, row).gid;
}

// ---- TileMapCollider

void TileMapCollider::describe(Fields<TileMapCollider>& f) {
    f.field("layers", &TileMapCollider::layers)
        .field("property", &TileMapCollider::property)
        .field("isTrigger", &TileMapCollider::isTrigger)
        .field("friction", &TileMapCollider::friction);
}

void TileMapCollider::onCreate() {
    rebuild();
    BoxSetCollider::onCreate();
}

void TileMapCollider::rebuild() {
    auto* tm = object().get<TileMap>();
    if (!tm) throw MissingObject("TileMap on '" + object().name + "' for its TileMapCollider");
    const TiledMap& m = tm->data();
    std::vector<std::string> names = layers;
    // With no layers named, every tile layer counts.
    if (names.empty())
        for (auto& l : m.layers)
            if (l.kind == TiledLayer::Kind::Tiles) names.push_back(l.path);
    solid_ = buildSolidGrid(m, names, property);
    width_ = m.width;
    height_ = m.height;
    rects_ = mergeSolidCells(width_, height_, solid_);
    Vec2 t = tm->tileSize();
    std::vector<Box> out;
    out.reserve(rects_.size());
    for (auto& r : rects_)
        out.push_back({{(static_cast<float>(r.x) + static_cast<float>(r.w) / 2) * t.x,
                        -(static_cast<float>(r.y) + static_cast<float>(r.h) / 2) * t.y},
                       {static_cast<float>(r.w) * t.x, static_cast<float>(r.h) * t.y}});
    setBoxes(std::move(out));
}

bool TileMapCollider::isSolidAt(Vec2 world) const {
    auto* tm = object().get<TileMap>();
    if (!tm || !tm->loaded()) return false;
    int c = 0, r = 0;
    tm->cellAt(world, c, r);
    // The bounds are those of the last rebuild(), matching solid_; outside them nothing is solid.
    if (c < 0 || r < 0 || c >= width_ || r >= height_) return false;
    return solid_[static_cast<std::size_t>(r * width_ + c)];
}

}  // namespace engine
