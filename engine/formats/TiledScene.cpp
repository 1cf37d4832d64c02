/*
 * Turns the object and tile layers of a Tiled map into JSON object descriptions and builds them
 * into a World. Collecting yields one description per placed object, preceded by one for the tile
 * layers if there are any, along with a parallel list of places in the map. Building passes the
 * descriptions to an ObjectBuilder in that order and uses the places to complete error messages.
 * The scene loader first builds the room in a scratch World and runs the content checks there, and
 * only then returns a builder for the real World. Errors are DataErrors; a caller's problems list
 * gathers those of single objects instead.
 */
#include "engine/formats/TiledScene.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Fields.h"
#include "engine/core/JsonText.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileMap.h"

namespace engine {

namespace {

std::string describeObject(const TiledObject& o) {
    return "object '" + (o.name.empty() ? std::string("(unnamed)") : o.name) + "' (id " + std::to_string(o.id) + ")";
}

[[noreturn]] void fail(const std::string& mapName, const std::string& where, const std::string& what) {
    throw DataError(mapName + ": " + where + ": " + what);
}

// Tiled's object properties hold an object id; the room's objects are roots named after their
// Tiled objects, so a reference becomes the path "/Name".
using ObjectsById = std::map<std::int64_t, const TiledObject*>;

// Must agree with objectDescription and the visibility test in collect about which objects end up
// in the room, because objectReference uses it to refuse references to objects that would not
// exist there.
bool becomesSceneObject(const TiledObject& o) {
    return o.visible && (o.properties.find("template") || o.type == "Object");
}

json objectReference(const TiledProperty& p, const ObjectsById& byId, const std::string& mapName,
                     const std::string& where) {
    const std::int64_t id = std::get<std::int64_t>(p.value);
    // Id 0 is Tiled's empty reference and becomes JSON null, so it is not looked up.
    if (id == 0) return nullptr;
    auto it = byId.find(id);
    const std::string prop = "property '" + p.name + "': ";
    // byId also holds hidden and purely decorative objects, so a wrong id and an object that is
    // left out of the room get different messages.
    if (it == byId.end()) fail(mapName, where, prop + "no object with id " + std::to_string(id) + " in the map");
    const TiledObject& target = *it->second;
    if (!becomesSceneObject(target))
        fail(mapName, where, prop + "object " + std::to_string(id) + " is not placed in the room (no 'template')");
    // The reference is a path made from the name, so an unnamed target cannot be expressed.
    if (target.name.empty()) fail(mapName, where, prop + "object " + std::to_string(id) + " has no name to be found by");
    return "/" + target.name;
}

// A Tiled property value as the field readers expect it.
json valueOf(const TiledProperty& p, const ObjectsById& byId, const std::string& mapName, const std::string& where) {
    switch (p.type) {
        case TiledProperty::Type::Bool: return std::get<bool>(p.value);
        case TiledProperty::Type::Int: return std::get<std::int64_t>(p.value);
        case TiledProperty::Type::Object: return objectReference(p, byId, mapName, where);
        case TiledProperty::Type::Float: return std::get<double>(p.value);
        case TiledProperty::Type::Color: {
            // Tiled writes #AARRGGBB; data files use #RRGGBBAA.
            std::string s = std::get<std::string>(p.value);
            // Moves the alpha pair from the front to the back: "#80FF0000" gives "#" + "FF0000" +
            // "80" = "#FF000080". Strings of other lengths, such as "#FF0000", pass through
            // unchanged.
            if (s.size() == 9 && s[0] == '#') s = "#" + s.substr(3) + s.substr(1, 2);
            return s;
        }
        default: {
            const std::string& s = std::get<std::string>(p.value);
            // String and File values land here. Text starting with '[' or '{' is parsed as JSON,
            // which lets a string property carry a list or an object; text that starts so but does
            // not parse is an error, not a plain string.
            if (!s.empty() && (s[0] == '[' || s[0] == '{')) {
                try {
                    return parseContentJson<json>(s, "property '" + p.name + "'");
                } catch (const DataError& e) {
                    fail(mapName, where, e.what());
                }
            }
            return s;
        }
    }
}

// Adds "Component.field" properties to a description's component list, checking each name.
void addOverride(json& description, const TiledProperty& p, const ObjectsById& byId, const std::string& mapName,
                 const std::string& where) {
    // "Child/Grandchild/Component.field" reaches a component on a child of the template.
    const auto slash = p.name.rfind('/', p.name.find('.'));
    // The search for the slash runs backwards from the first dot, so slashes after the dot do not
    // count. "Arm/Hand/Type.field" splits into childPath "Arm/Hand" and rest "Type.field";
    // "Type.field" has an empty childPath. Callers pass only names that contain a dot.
    const std::string childPath = slash == std::string::npos ? "" : p.name.substr(0, slash);
    const std::string rest = slash == std::string::npos ? p.name : p.name.substr(slash + 1);
    auto dot = rest.find('.');
    std::string type = rest.substr(0, dot), fieldName = rest.substr(dot + 1);
    const ComponentType* t = ComponentRegistry::instance().find(type);
    if (!t) fail(mapName, where, "property '" + p.name + "': no component '" + type + "'");
    if (!t->field(fieldName)) fail(mapName, where, "property '" + p.name + "': component '" + type + "' has no field '" + fieldName + "'");
    // Indexing creates missing keys as null, which the next line turns into an array. A name
    // without a child path edits the object's own component list, one with a path edits the list
    // kept under that path in "overrides".
    json& list = childPath.empty() ? description["components"] : description["overrides"][childPath];
    if (!list.is_array()) list = json::array();
    // Several properties for one component share a single entry: "A.x" and "A.y" give one entry of
    // type A with both fields. The entry is appended only if the list has none of that type yet.
    json* entry = nullptr;
    for (auto& c : list)
        if (c["type"] == type) entry = &c;
    if (!entry) {
        list.push_back({{"type", type}});
        entry = &list.back();
    }
    (*entry)[fieldName] = valueOf(p, byId, mapName, where);
}

// Tiled turns an object about its own (x, y): the top-left corner of a rectangle, the
// bottom-left of a tile object, clockwise with y down.
Vec2 anchorOf(const TiledObject& o) {
    // Offset from Tiled's (x, y) to the centre, in pixels with y down. A tile object's origin is
    // its bottom-left, so its centre lies above, hence the negative cy. Points, polygons and
    // polylines keep a zero offset and are placed at (x, y) itself.
    float cx = 0, cy = 0;
    if (!o.tile.empty()) {
        cx = o.width / 2;
        cy = -o.height / 2;
    } else if (!o.point && o.polygon.empty() && o.polyline.empty()) {
        cx = o.width / 2;
        cy = o.height / 2;
    }
    const float a = o.rotation * 3.14159265f / 180.0f;
    // Rotates the offset about (x, y) before adding it. A 64x32 rectangle at (100, 50) turned by
    // 90 degrees has offset (32, 16), so its centre is at (100 - 16, 50 + 32) = (84, 82).
    const float x = o.x + cx * std::cos(a) - cy * std::sin(a);
    const float y = o.y + cx * std::sin(a) + cy * std::cos(a);
    // World y points up, so y changes sign along with the change to world units.
    return {x / pixelsPerUnit, -y / pixelsPerUnit};
}

// Returns null for an object that is neither a template instance nor an inline description; such
// objects may serve as notes in the map. A template takes precedence over the 'json' property.
json objectDescription(const TiledObject& o, const ObjectsById& byId, const std::string& mapName) {
    const std::string where = describeObject(o);
    const TiledProperty* tmpl = o.properties.find("template");
    const TiledProperty* inline_ = o.properties.find("json");
    bool isInline = o.type == "Object";
    Vec2 at = anchorOf(o);
    json d = json::object();
    if (tmpl) {
        if (tmpl->type != TiledProperty::Type::String && tmpl->type != TiledProperty::Type::File)
            fail(mapName, where, "property 'template' must be a string such as \"Prefabs/Rock\"");
        d["template"] = std::get<std::string>(tmpl->value);
    } else if (isInline) {
        if (!inline_ || inline_->type != TiledProperty::Type::String)
            fail(mapName, where, "an object of type 'Object' needs a string property 'json' describing it");
        try {
            d = parseContentJson<json>(std::get<std::string>(inline_->value), "property 'json'");
        } catch (const DataError& e) {
            fail(mapName, where, e.what());
        }
        if (!d.is_object()) fail(mapName, where, "property 'json' must hold one object description { ... }");
    } else {
        // A dotted property shows that the object was meant to be placed, so a missing template is
        // reported instead of silently dropping the object.
        for (auto& p : o.properties.items)
            if (p.name.find('.') != std::string::npos)
                fail(mapName, where, "property '" + p.name + "' overrides a field, but the object has no 'template'");
        return nullptr;
    }
    // An inline description keeps a name, position or rotation of its own; the values from Tiled
    // only fill the gaps. A template instance takes the Tiled name whenever there is one.
    if (!o.name.empty() && !(isInline && !tmpl && d.contains("name"))) d["name"] = o.name;
    if (!d.contains("position")) d["position"] = {at.x, at.y, 0};
    // The sign flips because Tiled counts clockwise with y down: 90 in Tiled becomes -90 here.
    if (o.rotation != 0 && !d.contains("rotation")) d["rotation"] = -o.rotation;
    for (auto& p : o.properties.items) {
        if (p.name == "template" || p.name == "json") continue;
        if (p.name == "tag" || p.name == "layer") {
            if (p.type != TiledProperty::Type::String) fail(mapName, where, "property '" + p.name + "' must be a string");
            d[p.name] = std::get<std::string>(p.value);
        } else if (p.name == "active") {
            if (p.type != TiledProperty::Type::Bool) fail(mapName, where, "property 'active' must be a bool");
            d["active"] = std::get<bool>(p.value);
        } else if (p.name.find('.') != std::string::npos) {
            addOverride(d, p, byId, mapName, where);
        } else {
            // Unknown property names are errors, so a misspelt one does not go unnoticed.
            fail(mapName, where, "property '" + p.name + "': expected \"Component.field\", \"tag\", \"layer\" or \"active\"");
        }
    }
    return d;
}

// Where the map's top-left corner lies in the world, in world units: rock drawn around a room can
// then widen the map to the left and above without moving anything placed in it.
json mapOrigin(const TiledProperty& p, const ObjectsById& byId, const std::string& mapName) {
    const std::string where = "map property 'origin'";
    json v = p.type == TiledProperty::Type::String ? valueOf(p, byId, mapName, where) : json();
    // Only a string in the form of a JSON list passes: "[-10, 5]" is parsed by valueOf into two
    // numbers, while "-10, 5" stays text and is refused.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        fail(mapName, where, "expected \"[x, y]\", the world position of the map's top-left corner");
    return {v[0], v[1], 0};
}

// The descriptions, and for each the place in the map it came from.
json collect(const TiledMap& map, const std::string& mapName, std::vector<std::string>& places,
             std::vector<std::string>* problems = nullptr) {
    json out = json::array();
    // The pointers refer into map.layers, so they hold only while the map stays unchanged. All
    // objects are entered before any is described, so a reference may point to one that comes
    // later.
    ObjectsById byId;
    for (auto& l : map.layers)
        if (l.kind == TiledLayer::Kind::Objects)
            for (auto& o : l.objects) byId.emplace(o.id, &o);
    json origin = {0, 0, 0};
    bool hasTiles = false;
    for (auto& l : map.layers) hasTiles = hasTiles || l.kind == TiledLayer::Kind::Tiles;
    if (hasTiles) {
        json tm = {{"name", "Tilemap"},
                   {"components", json::array({{{"type", "TileMap"}, {"map", mapName}}, {{"type", "TileMapCollider"}}})}};
        // Must run before the object loop, which needs the final origin. Unlike on objects, a
        // property name that fits none of the branches is ignored, and errors here throw even if a
        // problems list is given.
        for (auto& p : map.properties.items) {
            const std::string where = "map property '" + p.name + "'";
            if (p.name.find('.') != std::string::npos) {
                addOverride(tm, p, byId, mapName, "map");
            } else if (p.name == "origin") {
                origin = mapOrigin(p, byId, mapName);
                tm["position"] = origin;
            } else if (ComponentRegistry::instance().find(p.name)) {
                if (p.type != TiledProperty::Type::Bool) fail(mapName, where, "a component is added with a bool property set to true");
                if (std::get<bool>(p.value)) tm["components"].push_back({{"type", p.name}});
            }
        }
        out.push_back(std::move(tm));
        // places[i] belongs to out[i], so each push to one needs a push to the other.
        places.push_back("tile layers");
    }
    for (auto& l : map.layers) {
        if (l.kind != TiledLayer::Kind::Objects) continue;
        for (auto& o : l.objects) {
            if (!o.visible) continue;
            json d;
            try {
                d = objectDescription(o, byId, mapName);
            } catch (const DataError& e) {
                // Without a problems list the first error ends the collecting; with one, the
                // faulty object is left out and the rest go on.
                if (!problems) throw;
                problems->push_back(e.what());
                continue;
            }
            if (d.is_null()) continue;
            // Shifts each object with the map's corner, positions written in an inline description
            // included. With origin [-10, 5], an object at (3, -2) ends up at (-7, 3).
            if (auto at = d.find("position"); at != d.end() && at->is_array() && at->size() >= 2) {
                (*at)[0] = (*at)[0].get<double>() + origin[0].get<double>();
                (*at)[1] = (*at)[1].get<double>() + origin[1].get<double>();
            }
            out.push_back(std::move(d));
            places.push_back(describeObject(o));
        }
    }
    return out;
}

}  // namespace

json tiledSceneObjects(const TiledMap& map, const std::string& mapName) {
    std::vector<std::string> places;
    return collect(map, mapName, places);
}

void buildTiledScene(World& world, const TiledMap& map, const std::string& mapName,
                     std::vector<std::string>* problems) {
    std::vector<std::string> places;
    json objects = collect(map, mapName, places, problems);
    ObjectBuilder b(world, mapName);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        try {
            SceneObject& o = b.build(objects[i], nullptr);
            // Hands over the map already in memory, but only to a TileMap that names this very
            // map.
            if (auto* tm = o.get<TileMap>(); tm && tm->map == mapName) tm->setMap(map);
        } catch (const DataError& e) {
            // A template's own errors name the template file; say which map object asked for it.
            std::string what = e.what();
            // Errors from collect already carry the map name and are not prefixed twice; others
            // get the map and the place from the parallel list.
            if (what.find(mapName) == std::string::npos) what = mapName + ": " + places[i] + ": " + what;
            if (!problems) throw DataError(what);
            problems->push_back(what);
        }
    }
    b.finish(problems);
}

TiledMap loadRoomMap(const std::filesystem::path& contentRoot, const std::string& mapName) {
    TiledMap map = loadTiledMap(contentRoot / mapName);  // throws DataError naming the file
    // From here on the path is the name relative to the content root, the same one the TileMap
    // description uses.
    map.path = mapName;
    // A missing sheet would only show as an unlit room in play.
    for (auto& ts : map.tilesets) {
        // The error_code overload makes a file system error count as a missing image instead of
        // throwing its own exception type.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(ts.image, ec))
            fail(mapName, "tileset '" + ts.name + "'", "no image file '" + ts.image + "'");
    }
    return map;
}

void addTiledSceneLoader(World& world) {
    World* w = &world;
    // What the content folder holds, listed once per folder rather than at every room load.
    struct Known {
        std::filesystem::path root;
        std::optional<ContentCheck> check;
    };
    // Shared so that copies of the loader use one listing, and so that the lambda, whose captures
    // are const, can still replace its contents.
    auto known = std::make_shared<Known>();
    world.scenes().addLoader([w, known](const std::string& name) -> std::optional<Scenes::Builder> {
        const auto root = w->templates().contentRoot();
        const std::string mapName = "rooms/" + name + ".tmj";
        auto file = root / mapName;
        std::error_code ec;
        // A name without a map file is not an error; nullopt says that this loader does not have
        // the room.
        if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
        TiledMap map = loadRoomMap(root, mapName);
        {  // everything checked before the current scene is thrown away
            World scratch;
            scratch.templates().setContentRoot(root);
            scratch.beginConstruction();
            // No problems list is passed, so the first faulty object throws and the room is
            // refused.
            buildTiledScene(scratch, map, mapName);
            // The components' own checks too: a door to a room the game lacks refuses its room.
            if (!known->check || known->root != root) {
                known->check = ContentCheck::forFolder(root);
                known->root = root;
            }
            // Works on a copy so that problems found in one room do not stay in the stored check
            // and refuse the next.
            ContentCheck check = *known->check;
            for (auto* r : scratch.roots()) check.checkTree(*r, mapName);
            // And the room as a whole: what the content check refuses is not played.
            check.checkRoom(scratch, name, mapName);
            if (!check.problems.empty()) {
                std::string all = check.problems.front();
                for (std::size_t i = 1; i < check.problems.size(); ++i) all += "; " + check.problems[i];
                throw DataError(all);
            }
        }
        // The builder shares ownership of the map because it may run after this call has returned.
        auto shared = std::make_shared<TiledMap>(std::move(map));
        return Scenes::Builder([shared, mapName](World& into) { buildTiledScene(into, *shared, mapName); });
    });
}

}  // namespace engine
