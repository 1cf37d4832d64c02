#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FieldsFwd.h"
#include "engine/formats/TiledMap.h"

namespace engine {

class World;

// Rooms are Tiled maps: the scene "Room 1" is <content>/rooms/Room 1.tmj.
//  - Its tile layers become one root object "Tilemap" with a TileMap and a TileMapCollider, placed
//    so that the map's top-left corner is at world (0, 0): Tiled pixel (px, py) is world
//    (px / 16, -py / 16), since Tiled's y grows downwards and the world's upwards.
//  - Each object with a string property "template" ("Prefabs/Rock") becomes a copy of that template,
//    named as the Tiled object (when it has a name), at the object's position: a point object's
//    point, the centre of a rectangle, ellipse or tile object. Its other properties override fields:
//    "SpawnPoint.spawnID" = 2 sets that field of that component (adding the component when the
//    template lacks it); "tag", "layer" and "active" set the object's own. Colours and numbers keep
//    their Tiled types; a string property starting with '[' or '{' is read as JSON, for vectors
//    and lists.
//  - An object of type (class) "Object" with a string property "json" holds an object
//    description inline, in the format of template files; its position defaults to the
//    Tiled object's.
//  - Map properties name components for the "Tilemap" object: a bool property "TilemapUpdater"
//    = true adds that component, "TileMap.order" = 5 sets a field.
//  - Other Tiled objects (notes, regions without a template) are left out.
//  - An object property (Tiled's object reference) sets an object field to the referenced map
//    object, which must be placed in the room and named.
// Every error names the map file, the object and the property. A map is checked whole, in a
// scratch world, before the current scene is unloaded.
void addTiledSceneLoader(World& world);

// Builds the objects of `map` into `world` (the caller wraps it in a construction). `mapName`
// is the content-relative path of the map file, which the TileMap reads. Given `problems`, a broken
// object is added there and the others are still built (the content check); otherwise it throws.
void buildTiledScene(World& world, const TiledMap& map, const std::string& mapName,
                     std::vector<std::string>* problems = nullptr);

// Reads <contentRoot>/<mapName> ("rooms/Room 1.tmj") and checks that its tile set images exist.
TiledMap loadRoomMap(const std::filesystem::path& contentRoot, const std::string& mapName);

// The object descriptions (template format) that a map's objects turn into, in map order.
json tiledSceneObjects(const TiledMap& map, const std::string& mapName);

}  // namespace engine
