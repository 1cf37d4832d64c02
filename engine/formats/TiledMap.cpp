/*
 * Reads a Tiled map from JSON into plain structures, refusing what it does not support with an
 * error that names the file and the place in it. Tile sets come first, embedded or from their own
 * files, and are sorted and checked for overlap, because layers and objects look up their tile ids
 * in them while being parsed. Nested groups are flattened into one list of layers that carry the
 * combined visibility, opacity and offset. On top of the finished map sit typed property reads,
 * tile lookups, and a pair of functions that turn flagged tiles into a solid grid and then into
 * few rectangles.
 */
#include "engine/formats/TiledMap.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Errors.h"
#include "engine/core/Excerpt.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The three flags share the 32-bit number with the tile id and must be masked off before any
// lookup.
constexpr std::uint32_t FlipH = 0x80000000u;
constexpr std::uint32_t FlipV = 0x40000000u;
constexpr std::uint32_t FlipD = 0x20000000u;

// Names a place inside one file so every error can say where a designer has to look.
struct Where {
    std::string file;
    std::string at;

    // Returns a longer place and leaves this one as it was, so one Where can be the base for many
    // children. "m.json" / "layer 'A'" / "tile (3, 2)" reads "m.json: layer 'A' tile (3, 2)".
    Where operator/(const std::string& inner) const { return {file, at.empty() ? inner : at + " " + inner}; }
    std::string text() const { return at.empty() ? file : file + ": " + at; }
    [[noreturn]] void fail(const std::string& what) const { throw DataError(text() + ": " + what); }
};

std::string inQuotes(std::string_view s) { return "'" + printableExcerpt(s, 80) + "'"; }

// The pointer leads into obj. Null means the key is absent; a key whose value is JSON null is
// still found, and then fails the caller's type check.
const json* field(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The fallback stands in for an absent key only. A key of the wrong type is an error even where a
// fallback is given, and without a fallback the key is required.
int intField(const json& obj, const char* key, const Where& w, std::optional<int> fallback = std::nullopt) {
    const json* v = field(obj, key);
    if (!v) {
        if (fallback) return *fallback;
        w.fail("missing " + inQuotes(key));
    }
    // A number written as 3.0 is a float to the JSON library and is refused here.
    if (!v->is_number_integer()) w.fail(inQuotes(key) + " must be an integer");
    // Read at 64 bits so that 3000000000 reaches the range check intact instead of wrapping in the
    // narrowing.
    auto n = v->get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        w.fail(inQuotes(key) + " is out of range");
    return static_cast<int>(n);
}

// Passes no fallback, so the key must be present. Sizes and column counts rely on this, as some of
// them are divided by later.
int positiveField(const json& obj, const char* key, const Where& w) {
    int n = intField(obj, key, w);
    if (n <= 0) w.fail(inQuotes(key) + " must be positive, got " + std::to_string(n));
    return n;
}

// An absent key counts as 0, which suits margins and spacings.
int nonNegativeField(const json& obj, const char* key, const Where& w) {
    int n = intField(obj, key, w, 0);
    if (n < 0) w.fail(inQuotes(key) + " must not be negative, got " + std::to_string(n));
    return n;
}

// Sizes, counts and offsets in pixels or cells: an image is at most 4096 pixels a side, so no
// real value is larger, and with this bound no product of two of them leaves 64 bits.
constexpr int MaxPixels = 4096;
// 4096 * 4096 is 16777216, well inside an int.
constexpr int MaxTileCount = MaxPixels * MaxPixels;
// Gids keep their top three bits for flips.
constexpr std::int64_t MaxGid = (std::int64_t{1} << 29) - 1;

// Checks the upper end only, and the limit itself is allowed; callers settle the lower end first.
int boundedField(int n, const char* key, const Where& w, int limit) {
    if (n > limit) w.fail(inQuotes(key) + " is " + std::to_string(n) + ", more than " + std::to_string(limit));
    return n;
}

float floatField(const json& obj, const char* key, const Where& w, float fallback) {
    const json* v = field(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) w.fail(inQuotes(key) + " must be a number");
    const double d = v->get<double>();
    // Written as a negated comparison so that a NaN, for which every comparison is false, would
    // fail as well.
    if (!(std::fabs(d) <= 1e9)) w.fail(inQuotes(key) + " is " + excerptOf(*v) + ", beyond 1e9 pixels");
    return static_cast<float>(d);
}

bool boolField(const json& obj, const char* key, const Where& w, bool fallback) {
    const json* v = field(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) w.fail(inQuotes(key) + " must be true or false");
    return v->get<bool>();
}

// The default fallback makes an absent key an empty string. Passing std::nullopt makes the key
// required, and any other string replaces the default.
std::string stringField(const json& obj, const char* key, const Where& w, std::optional<std::string> fallback = std::string()) {
    const json* v = field(obj, key);
    if (!v) {
        if (fallback) return *fallback;
        w.fail("missing " + inQuotes(key));
    }
    if (!v->is_string()) w.fail(inQuotes(key) + " must be a string");
    return v->get<std::string>();
}

const json& arrayField(const json& obj, const char* key, const Where& w) {
    // Static because a reference is returned: callers loop over the result directly, and a local
    // array would be gone by then.
    static const json empty = json::array();
    const json* v = field(obj, key);
    if (!v) return empty;
    if (!v->is_array()) w.fail(inQuotes(key) + " must be an array");
    return *v;
}

// An empty path stays empty instead of turning into the base directory. The joining is done on the
// text alone, without touching the disk: "maps/a" and "../img/x.png" give "maps/img/x.png". An
// absolute path replaces the base.
std::string resolvePath(const fs::path& baseDir, const std::string& relative) {
    if (relative.empty()) return {};
    return (baseDir / relative).lexically_normal().generic_string();
}

json parseJson(std::string_view text, const std::string& file) {
    json j = parseContentJson<json>(text, file);
    // The field helpers look up keys, so anything but an object is turned away before they run.
    if (!j.is_object()) throw DataError(file + ": top level must be a JSON object");
    return j;
}

// Returns nothing when the file cannot be opened, which leaves the wording to the caller, who
// knows what asked for the file.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The declared type decides both the check on the value and the kind stored, and the typed getters
// later depend on that pairing.
TiledProperty parseProperty(const json& p, const Where& owner, const fs::path& baseDir) {
    if (!p.is_object()) owner.fail("properties must be objects with name, type and value");
    TiledProperty prop;
    // The name is read against the owner's place, since the property's own place is built from it.
    prop.name = stringField(p, "name", owner, std::nullopt);
    Where w = owner / ("property " + inQuotes(prop.name));
    std::string type = stringField(p, "type", w, "string");
    const json* v = field(p, "value");
    if (!v) w.fail("missing 'value'");

    auto expect = [&](bool ok, const char* what) {
        if (!ok) w.fail(std::string("value must be ") + what + " for type " + inQuotes(type));
    };
    if (type == "string" || type == "color" || type == "file") {
        expect(v->is_string(), "a string");
        prop.type = type == "string" ? TiledProperty::Type::String
                  : type == "color"  ? TiledProperty::Type::Color
                                     : TiledProperty::Type::File;
        auto s = v->get<std::string>();
        // A file property is relative to the file it is written in, so a tile set's paths resolve
        // from the tile set's directory and not the map's.
        prop.value = prop.type == TiledProperty::Type::File ? resolvePath(baseDir, s) : s;
    } else if (type == "int" || type == "object") {
        expect(v->is_number_integer(), "an integer");
        prop.type = type == "int" ? TiledProperty::Type::Int : TiledProperty::Type::Object;
        // Object references are stored as plain ids in the same 64-bit form as ints; only the type
        // tells them apart.
        prop.value = v->get<std::int64_t>();
    } else if (type == "float") {
        expect(v->is_number(), "a number");
        prop.type = TiledProperty::Type::Float;
        // Accepts a whole number such as 2 as well, converted to double.
        prop.value = v->get<double>();
    } else if (type == "bool") {
        expect(v->is_boolean(), "true or false");
        prop.type = TiledProperty::Type::Bool;
        prop.value = v->get<bool>();
    } else {
        w.fail("unsupported property type " + inQuotes(type));
    }
    return prop;
}

TiledProperties parseProperties(const json& owner, const Where& w, const fs::path& baseDir) {
    TiledProperties props;
    // Kept with the values so that a wrong-typed read long after parsing can still name the place.
    props.origin = w.text();
    for (const json& p : arrayField(owner, "properties", w)) props.items.push_back(parseProperty(p, w, baseDir));
    return props;
}

// `w` points at the tile set: the .tsj file itself, or the entry in the map for embedded ones.
TiledTileset parseTilesetBody(const json& j, const Where& w, const fs::path& file) {
    // For an embedded set the file is the map itself, so its image path resolves from the map's
    // directory.
    const fs::path baseDir = file.parent_path();
    TiledTileset ts;
    ts.source = file.generic_string();
    ts.name = stringField(j, "name", w);
    // Tested ahead of the general read, which would take an absent image for an empty string and
    // hide the real cause.
    if (!field(j, "image"))
        w.fail("image collection tile sets are not supported; use a single tile sheet image");
    ts.image = resolvePath(baseDir, stringField(j, "image", w));
    ts.imageWidth = boundedField(positiveField(j, "imagewidth", w), "imagewidth", w, MaxPixels);
    ts.imageHeight = boundedField(positiveField(j, "imageheight", w), "imageheight", w, MaxPixels);
    ts.tileWidth = boundedField(positiveField(j, "tilewidth", w), "tilewidth", w, MaxPixels);
    ts.tileHeight = boundedField(positiveField(j, "tileheight", w), "tileheight", w, MaxPixels);
    ts.columns = boundedField(positiveField(j, "columns", w), "columns", w, MaxPixels);
    ts.tileCount = boundedField(positiveField(j, "tilecount", w), "tilecount", w, MaxTileCount);
    ts.margin = boundedField(nonNegativeField(j, "margin", w), "margin", w, MaxPixels);
    ts.spacing = boundedField(nonNegativeField(j, "spacing", w), "spacing", w, MaxPixels);
    ts.properties = parseProperties(j, w, baseDir);

    // A tile size that does not match the sheet would make every source rectangle wrong, which
    // shows up as garbage on screen far away from the cause. Reckoned in 64 bits: the sums of
    // bounded values still pass 2^31.
    const std::int64_t rows = (std::int64_t{ts.tileCount} + ts.columns - 1) / ts.columns;
    // A set with fewer tiles than columns fills only part of one row, so only those columns have
    // to fit.
    const std::int64_t usedColumns = std::min(ts.columns, ts.tileCount);
    // Spacing lies between tiles, so the one after the last tile is taken off again. Ten 16x16
    // tiles in 4 columns with spacing 1 and no margin take 3 rows, 4 * 17 - 1 = 67 pixels across
    // and 3 * 17 - 1 = 50 down.
    const std::int64_t right = ts.margin + usedColumns * (std::int64_t{ts.tileWidth} + ts.spacing) - ts.spacing;
    const std::int64_t bottom = ts.margin + rows * (std::int64_t{ts.tileHeight} + ts.spacing) - ts.spacing;
    if (right > ts.imageWidth || bottom > ts.imageHeight)
        w.fail(std::to_string(ts.tileCount) + " tiles of " + std::to_string(ts.tileWidth) + "x" +
               std::to_string(ts.tileHeight) + " in " + std::to_string(ts.columns) + " columns do not fit the " +
               std::to_string(ts.imageWidth) + "x" + std::to_string(ts.imageHeight) + " image");

    for (const json& tile : arrayField(j, "tiles", w)) {
        if (!tile.is_object()) w.fail("'tiles' entries must be objects");
        int id = intField(tile, "id", w);
        Where tw = w / ("tile " + std::to_string(id));
        if (id < 0 || id >= ts.tileCount)
            tw.fail("id is outside the tile set (" + std::to_string(ts.tileCount) + " tiles)");
        TiledProperties props = parseProperties(tile, tw, baseDir);
        // Only tiles with properties get an entry; the others read as empty through propertiesOf.
        // If an id is listed again with properties, the later list replaces the earlier.
        if (!props.items.empty()) ts.tileProperties[id] = std::move(props);
    }
    return ts;
}

TiledTileset parseTilesetEntry(const json& entry, const Where& mapWhere, const fs::path& mapPath) {
    if (!entry.is_object()) mapWhere.fail("'tilesets' entries must be objects");
    // The first gid belongs to the map's entry even when the rest of the set is in its own file,
    // so it is read here and not in parseTilesetBody.
    int firstGid = intField(entry, "firstgid", mapWhere / "tileset");
    const json* source = field(entry, "source");
    TiledTileset ts;
    if (!source) {
        Where w = mapWhere / ("tileset " + inQuotes(stringField(entry, "name", mapWhere / "tileset")));
        ts = parseTilesetBody(entry, w, mapPath);
    } else {
        // The place is needed before the type of source is known, hence the question mark for
        // anything but a string.
        Where entryWhere = mapWhere / ("tileset " + inQuotes(source->is_string() ? source->get<std::string>() : "?"));
        if (!source->is_string()) entryWhere.fail("'source' must be a string");
        fs::path tsPath = (mapPath.parent_path() / source->get<std::string>()).lexically_normal();
        if (tsPath.extension() == ".tsx") entryWhere.fail("XML tile sets are not supported; save the tile set as .tsj");
        auto text = readFile(tsPath);
        if (!text) entryWhere.fail("cannot open " + tsPath.generic_string());
        json j = parseJson(*text, tsPath.generic_string());
        // From here on errors and relative paths refer to the tile set's file instead of the map.
        ts = parseTilesetBody(j, Where{tsPath.generic_string(), ""}, tsPath);
    }
    // The last gid of the set is firstGid + tileCount - 1, reckoned in 64 bits so the sum cannot
    // overflow. A higher one would run into the flip bits.
    if (firstGid < 1 || firstGid + std::int64_t{ts.tileCount} - 1 > MaxGid)
        (mapWhere / ("tileset " + inQuotes(ts.name)))
            .fail("'firstgid' must be at least 1 and leave its tiles below gid " + std::to_string(MaxGid + 1));
    ts.firstGid = firstGid;
    return ts;
}

// Needs tile sets sorted by firstGid and free of overlap, and a gid without flip bits. With sets
// starting at 1 (100 tiles) and 101 (50 tiles), gid 120 gives local id 19 of the second, while 151
// gives 50, past its end, and so nothing. The result points into the vector and must not outlive
// it.
std::optional<TileRef> resolveIn(const std::vector<TiledTileset>& tilesets, std::uint32_t gid) {
    if (gid == 0) return std::nullopt;
    auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                               [](std::uint32_t g, const TiledTileset& ts) { return g < static_cast<std::uint32_t>(ts.firstGid); });
    // The gid lies below the first set, and there is no earlier element to step back to.
    if (it == tilesets.begin()) return std::nullopt;
    const TiledTileset& ts = *std::prev(it);
    std::uint32_t local = gid - static_cast<std::uint32_t>(ts.firstGid);
    if (local >= static_cast<std::uint32_t>(ts.tileCount)) return std::nullopt;
    return TileRef{&ts, static_cast<int>(local)};
}

// What the enclosing groups add up to. The defaults change nothing, so top-level layers keep their
// own values.
struct Inherited {
    std::string path;
    bool visible = true;
    float opacity = 1.0f;
    float offsetX = 0;
    float offsetY = 0;
};

// Reads the size and tile sets from the map while the layers are being appended, so those must be
// final before parsing starts.
class LayerParser {
public:
    LayerParser(const TiledMap& map, const fs::path& mapPath) : map_(map), baseDir_(mapPath.parent_path()) {
        mapWhere_.file = map.path;
    }

    // Walks depth first and appends to one flat list, so layers keep the order of the file with a
    // group's children in the group's place.
    void parseAll(const json& layers, const Inherited& parent, std::vector<TiledLayer>& out) {
        for (const json& l : layers) {
            if (!l.is_object()) (mapWhere_ / ("layers under " + inQuotes(parent.path))).fail("layers must be objects");
            parseOne(l, parent, out);
        }
    }

private:
    void parseOne(const json& l, const Inherited& parent, std::vector<TiledLayer>& out) {
        TiledLayer layer;
        layer.name = stringField(l, "name", mapWhere_ / "layer");
        layer.path = parent.path.empty() ? layer.name : parent.path + "/" + layer.name;
        Where w = mapWhere_ / ("layer " + inQuotes(layer.path));
        layer.id = intField(l, "id", w, 0);
        // Groups act on all they hold: a hidden group hides its layers whatever they say,
        // opacities multiply (0.5 in 0.5 gives 0.25) and offsets add.
        layer.visible = parent.visible && boolField(l, "visible", w, true);
        layer.opacity = parent.opacity * floatField(l, "opacity", w, 1.0f);
        layer.offsetX = parent.offsetX + floatField(l, "offsetx", w, 0);
        layer.offsetY = parent.offsetY + floatField(l, "offsety", w, 0);
        layer.properties = parseProperties(l, w, baseDir_);

        std::string type = stringField(l, "type", w, std::nullopt);
        // A group adds no layer of its own. Its properties have been parsed, so a malformed one
        // still fails, but they are not handed down to the children.
        if (type == "group") {
            Inherited inner{layer.path, layer.visible, layer.opacity, layer.offsetX, layer.offsetY};
            parseAll(arrayField(l, "layers", w), inner, out);
            return;
        }
        if (type == "tilelayer") {
            layer.kind = TiledLayer::Kind::Tiles;
            parseTiles(l, w, layer);
        } else if (type == "objectgroup") {
            layer.kind = TiledLayer::Kind::Objects;
            // Objects keep the order of the file.
            for (const json& o : arrayField(l, "objects", w)) layer.objects.push_back(parseObject(o, w));
        } else {
            w.fail("unsupported layer type " + inQuotes(type));
        }
        out.push_back(std::move(layer));
    }

    void parseTiles(const json& l, const Where& w, TiledLayer& layer) {
        if (field(l, "chunks")) w.fail("chunked layer data belongs to infinite maps, which are not supported");
        std::string encoding = stringField(l, "encoding", w, "csv");
        if (encoding != "csv") w.fail(inQuotes(encoding) + " layer data is not supported; set the tile layer format to CSV");
        std::string compression = stringField(l, "compression", w, "");
        if (!compression.empty()) w.fail(inQuotes(compression) + " compressed layer data is not supported; set the tile layer format to CSV");

        // An absent size means the map's size, and any other size is refused. One cell index
        // therefore means the same place in each tile layer, which buildSolidGrid relies on.
        layer.width = intField(l, "width", w, map_.width);
        layer.height = intField(l, "height", w, map_.height);
        if (layer.width != map_.width || layer.height != map_.height)
            w.fail("size " + std::to_string(layer.width) + "x" + std::to_string(layer.height) +
                   " differs from the map size " + std::to_string(map_.width) + "x" + std::to_string(map_.height));
        const json* data = field(l, "data");
        if (!data || !data->is_array()) w.fail("'data' must be an array of tile ids");
        // Both sides equal the map's, which are between 1 and 4096, so the product cannot
        // overflow.
        std::size_t expected = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        if (data->size() != expected)
            w.fail("'data' has " + std::to_string(data->size()) + " entries, expected " + std::to_string(expected) +
                   " (" + std::to_string(layer.width) + "x" + std::to_string(layer.height) + ")");

        layer.cells.reserve(expected);
        for (std::size_t i = 0; i < expected; ++i) {
            const json& v = (*data)[i];
            // A function rather than a value, so the text is put together only for a cell that
            // fails and not for each of up to millions. Index 25 in a layer 10 wide reads "tile
            // (5, 2)".
            auto at = [&] {
                return w / ("tile (" + std::to_string(i % static_cast<std::size_t>(layer.width)) + ", " +
                            std::to_string(i / static_cast<std::size_t>(layer.width)) + ")");
            };
            // The full unsigned 32-bit range is allowed, because flipped tiles set the top bits.
            // Zero passes as an empty cell.
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
                v.get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max())
                at().fail("not a tile id: " + excerptOf(v));
            layer.cells.push_back(checkedCell(static_cast<std::uint32_t>(v.get<std::int64_t>()), at));
        }
    }

    TiledObject parseObject(const json& o, const Where& layerWhere) {
        if (!o.is_object()) layerWhere.fail("'objects' entries must be objects");
        TiledObject obj;
        obj.id = intField(o, "id", layerWhere / "object");
        obj.name = stringField(o, "name", layerWhere);
        // The id is always part of the place and the name only if there is one, since names may be
        // empty or shared.
        Where w = layerWhere / ("object " + std::to_string(obj.id) + (obj.name.empty() ? "" : " " + inQuotes(obj.name)));
        if (field(o, "template")) w.fail("object templates are not supported; detach the template in Tiled");
        obj.type = stringField(o, "type", w);
        // An absent or empty type falls back to the class key; if that is absent too, the type
        // stays empty.
        if (obj.type.empty()) obj.type = stringField(o, "class", w);
        obj.x = floatField(o, "x", w, 0);
        obj.y = floatField(o, "y", w, 0);
        obj.width = floatField(o, "width", w, 0);
        obj.height = floatField(o, "height", w, 0);
        obj.rotation = floatField(o, "rotation", w, 0);
        obj.visible = boolField(o, "visible", w, true);
        obj.point = boolField(o, "point", w, false);
        obj.ellipse = boolField(o, "ellipse", w, false);
        obj.polygon = parsePoints(o, "polygon", w);
        obj.polyline = parsePoints(o, "polyline", w);
        // The key is what makes an object a tile object. Unlike a layer cell, a raw value of 0 is
        // an error here.
        if (const json* gid = field(o, "gid")) {
            if (!gid->is_number_integer() || gid->get<std::int64_t>() <= 0 ||
                gid->get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max())
                w.fail("'gid' is not a tile id: " + excerptOf(*gid));
            obj.tile = checkedCell(static_cast<std::uint32_t>(gid->get<std::int64_t>()), [&] { return w; });
        }
        obj.properties = parseProperties(o, w, baseDir_);
        return obj;
    }

    // An absent key gives an empty list, so a shape that is neither polygon nor polyline has both
    // lists empty. Points keep their order.
    static std::vector<TiledPoint> parsePoints(const json& o, const char* key, const Where& w) {
        std::vector<TiledPoint> points;
        for (const json& p : arrayField(o, key, w)) {
            if (!p.is_object()) w.fail(inQuotes(key) + " points must be objects with x and y");
            points.push_back({floatField(p, "x", w, 0), floatField(p, "y", w, 0)});
        }
        return points;
    }

    template <typename WhereFn>
    TileCell checkedCell(std::uint32_t raw, WhereFn where) const {
        TileCell cell = decodeGid(raw);
        // The lookup uses the gid with its flips removed. Checking here means that a bad id fails
        // at load with its place named, rather than at draw time.
        if (!cell.empty() && !resolveIn(map_.tilesets, cell.gid))
            where().fail("gid " + std::to_string(cell.gid) + " matches no tile set");
        return cell;
    }

    // Held by reference, so the map must outlive the parser.
    const TiledMap& map_;
    fs::path baseDir_;
    Where mapWhere_;
};

}  // namespace

// With repeated names the first one wins. The pointer is into items and lasts until that list
// changes.
const TiledProperty* TiledProperties::find(std::string_view name) const {
    for (const TiledProperty& p : items)
        if (p.name == name) return &p;
    return nullptr;
}

namespace {

// Null means the property is absent, which lets callers use their fallback. A property of another
// type throws instead, so a mistyped value in a map is not mistaken for a missing one.
template <typename T>
const T* typedValue(const TiledProperties& props, std::string_view name, const char* expected) {
    const TiledProperty* p = props.find(name);
    if (!p) return nullptr;
    if (const T* v = std::get_if<T>(&p->value)) return v;
    throw DataError((props.origin.empty() ? std::string() : props.origin + ": ") + "property " + inQuotes(name) +
                    " is not " + expected);
}

}  // namespace

bool TiledProperties::getBool(std::string_view name, bool fallback) const {
    const bool* v = typedValue<bool>(*this, name, "a bool");
    return v ? *v : fallback;
}

// Object properties are stored in the same form, so this returns their ids too.
std::int64_t TiledProperties::getInt(std::string_view name, std::int64_t fallback) const {
    const std::int64_t* v = typedValue<std::int64_t>(*this, name, "an int");
    return v ? *v : fallback;
}

double TiledProperties::getFloat(std::string_view name, double fallback) const {
    const TiledProperty* p = find(name);
    // A whole number declared as int is widened here, where typedValue would reject it. Object ids
    // are not widened and still throw.
    if (p && p->type == TiledProperty::Type::Int) return static_cast<double>(std::get<std::int64_t>(p->value));
    const double* v = typedValue<double>(*this, name, "a number");
    return v ? *v : fallback;
}

// Also reads colours and files, a file as the path already resolved during parsing.
std::string TiledProperties::getString(std::string_view name, std::string fallback) const {
    const std::string* v = typedValue<std::string>(*this, name, "a string");
    return v ? *v : fallback;
}

// 0x80000005 becomes gid 5 with the horizontal flip set.
TileCell decodeGid(std::uint32_t raw) {
    return TileCell{raw & ~(FlipH | FlipV | FlipD), (raw & FlipH) != 0, (raw & FlipV) != 0, (raw & FlipD) != 0};
}

// Local ids run left to right, then down. With 4 columns, 16x16 tiles, margin 1 and spacing 2, id
// 6 is column 2, row 1, at x = 1 + 2 * 18 = 37 and y = 1 + 18 = 19. The id is not checked, and
// columns must not be zero.
TileRect TiledTileset::sourceRect(int localId) const {
    int col = localId % columns;
    int row = localId / columns;
    return {margin + col * (tileWidth + spacing), margin + row * (tileHeight + spacing), tileWidth, tileHeight};
}

const TiledProperties& TiledTileset::propertiesOf(int localId) const {
    // One shared empty set, so that a reference can be returned for tiles without properties.
    static const TiledProperties none;
    auto it = tileProperties.find(localId);
    return it == tileProperties.end() ? none : it->second;
}

// Plain names are tried over the whole list before paths. With "A/Ground" and "B/Ground", asking
// for "Ground" gives whichever comes first, and the full path picks the other.
const TiledLayer* TiledMap::findLayer(std::string_view nameOrPath) const {
    for (const TiledLayer& l : layers)
        if (l.name == nameOrPath) return &l;
    for (const TiledLayer& l : layers)
        if (l.path == nameOrPath) return &l;
    return nullptr;
}

std::optional<TileRef> TiledMap::resolve(std::uint32_t gid) const { return resolveIn(tilesets, gid); }

bool TiledMap::tileFlag(std::uint32_t gid, std::string_view property) const {
    auto ref = resolve(gid);
    // An empty cell or unmatched gid is simply false, but a property of that name that is not a
    // bool throws.
    return ref && ref->tileset->propertiesOf(ref->localId).getBool(property, false);
}

// The order matters: size and tile sets must be complete before the layers, which are checked
// against both.
TiledMap parseTiledMap(std::string_view text, const fs::path& mapPath) {
    TiledMap map;
    map.path = mapPath.generic_string();
    const json j = parseJson(text, map.path);
    const Where w{map.path, ""};

    std::string orientation = stringField(j, "orientation", w, std::nullopt);
    if (orientation != "orthogonal") w.fail("orientation " + inQuotes(orientation) + " is not supported, only orthogonal");
    if (boolField(j, "infinite", w, false)) w.fail("infinite maps are not supported; untick 'Infinite' in the map properties");
    map.width = boundedField(positiveField(j, "width", w), "width", w, MaxPixels);
    map.height = boundedField(positiveField(j, "height", w), "height", w, MaxPixels);
    map.tileWidth = boundedField(positiveField(j, "tilewidth", w), "tilewidth", w, MaxPixels);
    map.tileHeight = boundedField(positiveField(j, "tileheight", w), "tileheight", w, MaxPixels);
    map.backgroundColor = stringField(j, "backgroundcolor", w);
    map.properties = parseProperties(j, w, mapPath.parent_path());

    for (const json& entry : arrayField(j, "tilesets", w)) map.tilesets.push_back(parseTilesetEntry(entry, w, mapPath));
    // The binary search in resolveIn needs this order, and the file's own order is not relied on.
    std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                     [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
    // Once sorted, comparing neighbours is enough. A set starting at 1 with 100 tiles allows the
    // next to start at 101 but not at 100, and two sets with the same first gid always collide.
    for (std::size_t i = 1; i < map.tilesets.size(); ++i) {
        const TiledTileset& prev = map.tilesets[i - 1];
        if (std::int64_t{prev.firstGid} + prev.tileCount > map.tilesets[i].firstGid)
            w.fail("tile sets " + inQuotes(prev.name) + " and " + inQuotes(map.tilesets[i].name) + " overlap in gid range");
    }

    // Required, unlike the other arrays, where an absent key means an empty list.
    const json* layers = field(j, "layers");
    if (!layers || !layers->is_array()) w.fail("'layers' must be an array");
    LayerParser(map, mapPath).parseAll(*layers, Inherited{}, map.layers);
    return map;
}

TiledMap loadTiledMap(const fs::path& path) {
    auto text = readFile(path);
    if (!text) throw DataError(path.generic_string() + ": cannot open map file");
    return parseTiledMap(*text, path);
}

// A cell is solid if the tile in any of the named layers has the flag. The grid is row by row at
// the map's size, and a layer's visibility and offset play no part.
std::vector<bool> buildSolidGrid(const TiledMap& map, std::span<const std::string> layerNames, std::string_view property) {
    std::vector<bool> solid(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height), false);
    for (const std::string& name : layerNames) {
        const TiledLayer* layer = map.findLayer(name);
        Where w{map.path, "layer " + inQuotes(name)};
        if (!layer) w.fail("not found");
        // Object layers have no cells, so this must come before the indexing below.
        if (layer->kind != TiledLayer::Kind::Tiles) w.fail("is an object layer, solid cells come from tile layers");
        for (std::size_t i = 0; i < solid.size(); ++i)
            if (!solid[i] && map.tileFlag(layer->cells[i].gid, property)) solid[i] = true;
    }
    return solid;
}

// Joins solid cells into runs along each row, then grows a run downwards while the next row has
// one with the same start and width. Rows 110 and 110 give a single 2x2 box; 110 and 111 give a
// 2x1 box above a 3x1 one. The boxes cover each solid cell exactly once, though not always with
// the fewest boxes possible.
std::vector<TileRect> mergeSolidCells(int width, int height, const std::vector<bool>& solid) {
    // The signs are tested first, since a negative size would turn into a huge one in the cast.
    if (width < 0 || height < 0 || solid.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("solid grid of " + std::to_string(solid.size()) + " cells does not match " +
                                    std::to_string(width) + "x" + std::to_string(height));
    std::vector<TileRect> done;
    std::vector<TileRect> open;  // boxes reaching the previous row, ordered by x
    std::vector<TileRect> next;
    for (int y = 0; y < height; ++y) {
        next.clear();
        // Index into open that only moves right, in step with x, since both the runs and the open
        // boxes are ordered by x.
        std::size_t o = 0;
        auto cellAt = [&](int x) { return solid[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; };
        for (int x = 0; x < width;) {
            if (!cellAt(x)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width && cellAt(x)) ++x;
            int runWidth = x - start;
            while (o < open.size() && open[o].x < start) done.push_back(open[o++]);
            // Both start and width must match, or the grown box would cover empty cells or leave
            // solid ones out. A box with the same start but another width stays at o and is closed
            // later.
            if (o < open.size() && open[o].x == start && open[o].w == runWidth) {
                TileRect grown = open[o++];
                ++grown.h;
                next.push_back(grown);
            } else {
                next.push_back({start, y, runWidth, 1});
            }
        }
        // Boxes not reached by a matching run in this row end here, including those to the right
        // of its last run.
        done.insert(done.end(), open.begin() + static_cast<std::ptrdiff_t>(o), open.end());
        std::swap(open, next);
    }
    // Boxes that touch the bottom row have no later row to close them.
    done.insert(done.end(), open.begin(), open.end());
    // Boxes are closed in the order they end, so they are sorted by their top left corners. No two
    // share a corner, which makes the order the same on each run.
    std::sort(done.begin(), done.end(), [](const TileRect& a, const TileRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return done;
}

}  // namespace engine
