/*
 * Checks the path from Tiled JSON to collision boxes. A fixture map is loaded once and read by
 * many tests: header, tile sets, flattened layers, objects and typed properties. buildSolidGrid
 * then turns a per-tile flag into a grid of solid cells, and mergeSolidCells turns such a grid
 * into rectangles, which is also tested alone on drawn and random grids. The error tests break a
 * small valid map in one way at a time and look for parts of the message, so rewording an error in
 * the reader can fail them.
 */
#include "engine/formats/TiledMap.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"

namespace {

using engine::DataError;
using engine::TileCell;
using engine::TiledLayer;
using engine::TiledMap;
using engine::TileRect;
using nlohmann::json;
namespace fs = std::filesystem;

const fs::path MapsDir = fs::path(DEEPCAVE_FIXTURE_DIR) / "maps";

// Gives the form in which the reader reports paths: dots resolved and forward slashes, so
// "../audio/cave.ogg" becomes a path beside maps, not inside it. This works on the text alone and
// does not look for the file.
std::string inMaps(const std::string& relative) { return (MapsDir / relative).lexically_normal().generic_string(); }

class TiledRoomMap : public ::testing::Test {
protected:
    // Loaded once and shared by every test of the suite, so tests may only read it; a change made
    // in one would show up in the next.
    static void SetUpTestSuite() { room = new TiledMap(engine::loadTiledMap(MapsDir / "room.tmj")); }
    static void TearDownTestSuite() { delete room; }
    static TiledMap* room;
};
TiledMap* TiledRoomMap::room = nullptr;

TEST_F(TiledRoomMap, ReadsMapHeaderAndProperties) {
    EXPECT_EQ(room->width, 5);
    EXPECT_EQ(room->height, 4);
    EXPECT_EQ(room->tileWidth, 16);
    EXPECT_EQ(room->tileHeight, 16);
    EXPECT_EQ(room->backgroundColor, "#202030");
    EXPECT_EQ(room->properties.getString("music"), inMaps("../audio/cave.ogg"));
    EXPECT_DOUBLE_EQ(room->properties.getFloat("darkness"), 0.25);
}

TEST_F(TiledRoomMap, LoadsExternalAndEmbeddedTilesetsInGidOrder) {
    ASSERT_EQ(room->tilesets.size(), 2u);
    const auto& cave = room->tilesets[0];
    EXPECT_EQ(cave.name, "cave");
    // Cave holds 6 tiles from gid 1, which takes gids 1 to 6, so items begins at 7.
    EXPECT_EQ(cave.firstGid, 1);
    EXPECT_EQ(cave.source, inMaps("tilesets/cave.tsj"));
    // Relative to the tile set file, not to the map.
    EXPECT_EQ(cave.image, inMaps("images/cave.png"));
    EXPECT_EQ(cave.columns, 3);
    EXPECT_EQ(cave.tileCount, 6);
    EXPECT_EQ(cave.properties.getString("biome"), "cave");

    const auto& items = room->tilesets[1];
    EXPECT_EQ(items.name, "items");
    EXPECT_EQ(items.firstGid, 7);
    EXPECT_EQ(items.image, inMaps("items.png"));
}

TEST_F(TiledRoomMap, SourceRectsHonourMarginAndSpacing) {
    const auto& cave = room->tilesets[0];
    // With margin 1, spacing 2 and 16-pixel tiles, the step from tile to tile is 18. Id 2 is at x
    // = 1 + 2 * 18 = 37; id 4 is in column 1 of row 1, since there are 3 columns, so both
    // coordinates are 1 + 18 = 19.
    EXPECT_EQ(cave.sourceRect(0), (TileRect{1, 1, 16, 16}));
    EXPECT_EQ(cave.sourceRect(2), (TileRect{37, 1, 16, 16}));
    EXPECT_EQ(cave.sourceRect(4), (TileRect{19, 19, 16, 16}));
}

TEST_F(TiledRoomMap, ResolvesGidsToTilesetAndLocalId) {
    struct Case {
        std::uint32_t gid;
        const char* tileset;  // nullptr: no tile
        int localId;
    };
    // Covers both ends of each set. The local id is the gid less the set's first gid, so 6 - 1 = 5
    // and 8 - 7 = 1; gid 0 means no tile, and 9 lies past the last set.
    for (const Case& c : {Case{0, nullptr, 0}, Case{1, "cave", 0}, Case{6, "cave", 5}, Case{7, "items", 0},
                          Case{8, "items", 1}, Case{9, nullptr, 0}}) {
        SCOPED_TRACE(c.gid);
        auto ref = room->resolve(c.gid);
        if (!c.tileset) {
            EXPECT_FALSE(ref);
            continue;
        }
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->tileset->name, c.tileset);
        EXPECT_EQ(ref->localId, c.localId);
    }
}

TEST_F(TiledRoomMap, FlattensGroupsInDrawOrderAndCombinesTheirState) {
    std::vector<std::string> paths;
    for (const auto& l : room->layers) paths.push_back(l.path);
    // Groups leave no entry of their own and survive only as path prefixes, so this flat list is
    // the whole draw order. A layer can be found by its short name or by its full path.
    EXPECT_EQ(paths, (std::vector<std::string>{"level/ground", "level/walls", "overlay/decor", "entities"}));

    const TiledLayer* walls = room->findLayer("walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls, room->findLayer("level/walls"));
    EXPECT_EQ(walls->kind, TiledLayer::Kind::Tiles);
    EXPECT_TRUE(walls->visible);
    EXPECT_FLOAT_EQ(walls->opacity, 0.4f);
    EXPECT_FLOAT_EQ(walls->offsetX, 5);
    EXPECT_FLOAT_EQ(walls->offsetY, 2);
    EXPECT_TRUE(walls->properties.getBool("collides"));

    const TiledLayer* decor = room->findLayer("decor");
    ASSERT_NE(decor, nullptr);
    EXPECT_FALSE(decor->visible) << "a hidden group hides its children";
}

TEST_F(TiledRoomMap, KeepsFlipFlagsAndMasksThemOffTheGid) {
    const TiledLayer& walls = *room->findLayer("walls");
    // cell() takes column, then row. The gid is compared with its flags already removed, so a
    // flipped tile can be looked up in its tile set like a plain one.
    EXPECT_EQ(walls.cell(0, 0), (TileCell{1, false, false, false}));
    EXPECT_EQ(walls.cell(4, 1), (TileCell{3, true, false, false}));
    EXPECT_EQ(walls.cell(4, 2), (TileCell{1, false, true, true}));
    EXPECT_TRUE(walls.cell(1, 1).empty());
}

// The top three bits are separate flags and the low 29 bits are the gid. 0xE0000000 sets all three
// flags over gid 0, while 0x1FFFFFFF, the largest gid, sets none and must come back whole.
TEST(TiledGid, DecodesEveryFlipBitIndependently) {
    EXPECT_EQ(engine::decodeGid(0x80000005u), (TileCell{5, true, false, false}));
    EXPECT_EQ(engine::decodeGid(0x40000005u), (TileCell{5, false, true, false}));
    EXPECT_EQ(engine::decodeGid(0x20000005u), (TileCell{5, false, false, true}));
    EXPECT_EQ(engine::decodeGid(0xE0000000u), (TileCell{0, true, true, true}));
    EXPECT_EQ(engine::decodeGid(0x1FFFFFFFu).gid, 0x1FFFFFFFu);
}

TEST_F(TiledRoomMap, ReadsObjectsWithEveryPropertyType) {
    const TiledLayer& entities = *room->findLayer("entities");
    EXPECT_EQ(entities.kind, TiledLayer::Kind::Objects);
    ASSERT_EQ(entities.objects.size(), 4u);

    const auto& start = entities.objects[0];
    EXPECT_EQ(start.name, "start");
    EXPECT_EQ(start.type, "spawn");
    EXPECT_TRUE(start.point);
    EXPECT_FLOAT_EQ(start.x, 24);
    EXPECT_FLOAT_EQ(start.y, 40);

    const auto& door = entities.objects[1];
    EXPECT_EQ(door.id, 2);
    EXPECT_EQ(door.name, "exit door");
    EXPECT_EQ(door.type, "door") << "'class' is read when 'type' is absent";
    EXPECT_FALSE(door.point);
    EXPECT_FLOAT_EQ(door.width, 16);
    EXPECT_FLOAT_EQ(door.height, 32);
    EXPECT_FLOAT_EQ(door.rotation, 90);
    const auto& p = door.properties;
    EXPECT_EQ(p.getString("target"), "deep.tmj");
    EXPECT_EQ(p.getInt("keys"), 2);
    EXPECT_DOUBLE_EQ(p.getFloat("delay"), 0.5);
    // An int property can be read as a float, here 2 as 2.0. The reverse of such leniency is the
    // next test, where an int read as a bool throws.
    EXPECT_DOUBLE_EQ(p.getFloat("keys"), 2.0);
    EXPECT_TRUE(p.getBool("locked"));
    EXPECT_EQ(p.getString("glow"), "#ff80c0ff");
    EXPECT_EQ(p.find("glow")->type, engine::TiledProperty::Type::Color);
    EXPECT_EQ(p.getString("script"), inMaps("../scripts/door.lua"));
    EXPECT_EQ(p.getInt("partner"), 3);
    EXPECT_EQ(p.find("partner")->type, engine::TiledProperty::Type::Object);
    EXPECT_EQ(p.getInt("absent", 42), 42);

    const auto& chest = entities.objects[2];
    // A tile object's gid carries flip bits just like a layer cell. The hidden chest stays in the
    // list; leaving it out is up to the code that uses the map.
    EXPECT_EQ(chest.tile, (TileCell{7, true, false, false}));
    EXPECT_FALSE(chest.visible);

    const auto& pit = entities.objects[3];
    ASSERT_EQ(pit.polygon.size(), 3u);
    EXPECT_FLOAT_EQ(pit.polygon[2].x, 8);
    EXPECT_FLOAT_EQ(pit.polygon[2].y, 12);
}

// The property is well formed and the fault lies in the call, so nothing fails at load time. The
// set of properties must therefore remember its file and object for the message.
TEST_F(TiledRoomMap, ReadingAPropertyAsTheWrongTypeNamesWhereItWasDeclared) {
    const auto& door = room->findLayer("entities")->objects[1];
    try {
        door.properties.getBool("keys");
        FAIL() << "expected DataError";
    } catch (const DataError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("room.tmj"), std::string::npos) << msg;
        EXPECT_NE(msg.find("object 2 'exit door'"), std::string::npos) << msg;
        EXPECT_NE(msg.find("'keys'"), std::string::npos) << msg;
    }
}

// A gid without a tile, a tile without properties and an unknown property name all read as false,
// so callers need not test for them first. Gid 8 is local tile 1 of items.
TEST_F(TiledRoomMap, TileFlagReadsPerTileBoolProperties) {
    EXPECT_TRUE(room->tileFlag(1, "solid"));
    EXPECT_FALSE(room->tileFlag(2, "solid")) << "explicitly false";
    EXPECT_FALSE(room->tileFlag(4, "solid")) << "tile without properties";
    EXPECT_TRUE(room->tileFlag(8, "solid")) << "embedded tile set";
    EXPECT_FALSE(room->tileFlag(0, "solid"));
    EXPECT_FALSE(room->tileFlag(1, "slippery"));
}

TEST_F(TiledRoomMap, SolidGridCombinesLayers) {
    std::vector<std::string> layers{"ground", "walls"};
    // A cell is solid when a tile in either layer has the flag. The grid goes row by row, index y
    // * 5 + x, so the gap at (2, 3) is entry 17 and the item at (2, 2) entry 12.
    auto solid = engine::buildSolidGrid(*room, layers, "solid");
    // Wall border with a non-solid gap at (2, 3), plus one solid item tile on the ground layer.
    std::vector<bool> expected{1, 1, 1, 1, 1,
                               1, 0, 0, 0, 1,
                               1, 0, 1, 0, 1,
                               1, 1, 0, 1, 1};
    EXPECT_EQ(solid, expected);

    // A run of solid cells joins the box above only if both start and width match. The single
    // cells at x = 0 and x = 4 in rows 1 and 2 join into boxes two high. Row 3 has runs two wide,
    // which match nothing above and start new boxes. The list is ordered by top row, then by x.
    auto boxes = engine::mergeSolidCells(room->width, room->height, solid);
    EXPECT_EQ(boxes, (std::vector<TileRect>{{0, 0, 5, 1}, {0, 1, 1, 2}, {4, 1, 1, 2}, {2, 2, 1, 1}, {0, 3, 2, 1}, {3, 3, 2, 1}}));
}

TEST_F(TiledRoomMap, SolidGridRejectsLayersItCannotUse) {
    struct Case {
        std::string layer;
        std::string expected;
    };
    // The third case reaches a tile: a flag that is absent counts as false, but one of another
    // type is an error, and it names the tile set file because the property is declared there.
    for (const Case& c : {Case{"lava", "layer 'lava': not found"}, Case{"entities", "object layer"},
                          Case{"decor", "cave.tsj: tile 5: property 'solid' is not a bool"}}) {
        SCOPED_TRACE(c.layer);
        std::vector<std::string> layers{c.layer};
        try {
            engine::buildSolidGrid(*room, layers, "solid");
            ADD_FAILURE() << "expected DataError";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A minimal valid map whose cases below break one thing at a time.
json validMap() {
    // Parsed anew on each call, so a case can change its copy freely. The cave set has 6 tiles
    // from gid 1, which makes 7 the first gid that this map cannot resolve.
    return json::parse(R"({
      "orientation": "orthogonal", "infinite": false, "width": 2, "height": 2, "tilewidth": 16, "tileheight": 16,
      "tilesets": [{"firstgid": 1, "source": "tilesets/cave.tsj"}],
      "layers": [
        {"type": "tilelayer", "id": 1, "name": "ground", "width": 2, "height": 2, "data": [1, 2, 3, 4]},
        {"type": "objectgroup", "id": 2, "name": "things", "objects": [{"id": 5, "name": "door", "x": 0, "y": 0}]}
      ]})");
}

TEST(TiledMapErrors, ValidBaseMapLoads) {
    // If the base map itself were refused, the cases below would fail for reasons of their own.
    // inline.tmj is only a name; its directory is what the tile set path is resolved against.
    EXPECT_NO_THROW(engine::parseTiledMap(validMap().dump(), MapsDir / "inline.tmj"));
}

TEST(TiledMapErrors, RejectsMalformedMapsNamingFileAndPlace) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        std::vector<std::string> expected;  // all must appear in the message
        std::string file = "inline.tmj";     // the file the designer has to open
    };
    auto ground = [](json& m) -> json& { return m["layers"][0]; };
    // Swaps in a valid embedded tile set and returns a reference to it, so a case can spoil one
    // field. Its 4 tiles fill the image exactly: 2 columns of 16 are 32 wide, and so are 2 rows
    // high.
    auto embedded = [](json& m) -> json& {
        return m["tilesets"][0] = {{"firstgid", 1}, {"name", "e"}, {"image", "cave.png"}, {"imagewidth", 32}, {"imageheight", 32},
                                   {"tilewidth", 16}, {"tileheight", 16}, {"columns", 2}, {"tilecount", 4}};
    };
    // Each case leaves the rest valid, so the fault it names is the one reported. A 4 x 1 layer
    // still has 4 entries, so only its shape is wrong. Data index 3 in a map 2 wide is tile (1,
    // 1), index 1 is (1, 0) and index 2 is (0, 1). The flipped gid is reported as 99, without its
    // flag. A spacing of 4096 is within its limit and gets as far as the fit test, where 16 + 4096
    // + 16 exceeds 32.
    std::vector<Case> cases{
        {"isometric", [](json& m) { m["orientation"] = "isometric"; }, {"orientation 'isometric'"}},
        {"infinite", [](json& m) { m["infinite"] = true; }, {"infinite"}},
        {"no width", [](json& m) { m.erase("width"); }, {"missing 'width'"}},
        {"short data", [&](json& m) { ground(m)["data"] = {1, 2, 3}; }, {"layer 'ground'", "3 entries, expected 4"}},
        {"long data", [&](json& m) { ground(m)["data"] = {1, 2, 3, 4, 5}; }, {"layer 'ground'", "5 entries"}},
        {"layer size", [&](json& m) { ground(m)["width"] = 4; ground(m)["height"] = 1; },
         {"layer 'ground'", "differs from the map size"}},
        {"gid past last tile", [&](json& m) { ground(m)["data"][3] = 7; },
         {"layer 'ground' tile (1, 1)", "gid 7 matches no tile set"}},
        {"flipped unknown gid", [&](json& m) { ground(m)["data"][1] = 0x80000000u | 99u; },
         {"tile (1, 0)", "gid 99"}},
        {"negative gid", [&](json& m) { ground(m)["data"][2] = -1; }, {"tile (0, 1)", "not a tile id"}},
        {"base64", [&](json& m) { ground(m)["encoding"] = "base64"; ground(m)["data"] = "AQAAAA=="; },
         {"layer 'ground'", "'base64'", "CSV"}},
        {"compressed", [&](json& m) { ground(m)["compression"] = "zlib"; }, {"layer 'ground'", "'zlib'"}},
        {"chunks", [&](json& m) { ground(m)["chunks"] = json::array(); }, {"layer 'ground'", "infinite"}},
        {"image layer", [](json& m) { m["layers"].push_back({{"type", "imagelayer"}, {"name", "sky"}}); },
         {"layer 'sky'", "unsupported layer type 'imagelayer'"}},
        {"nested layer", [](json& m) {
             // Wraps the whole layer list in one group, so ground is now one level deeper and the
             // message must give its path, 'g/ground'.
             m["layers"] = json::array({{{"type", "group"}, {"name", "g"}, {"layers", m["layers"]}}});
             m["layers"][0]["layers"][0]["data"] = {1, 2};
         }, {"layer 'g/ground'"}},
        {"object gid", [](json& m) { m["layers"][1]["objects"][0]["gid"] = 50; }, {"object 5 'door'", "gid 50"}},
        {"template", [](json& m) { m["layers"][1]["objects"][0]["template"] = "door.tx"; }, {"object 5 'door'", "template"}},
        {"property type", [](json& m) {
             m["layers"][1]["objects"][0]["properties"] = json::array({{{"name", "locked"}, {"type", "bool"}, {"value", "yes"}}});
         }, {"object 5 'door' property 'locked'", "true or false"}},
        {"property kind", [](json& m) {
             m["properties"] = json::array({{{"name", "mood"}, {"type", "class"}, {"value", json::object()}}});
         }, {"property 'mood'", "unsupported property type 'class'"}},
        {"missing tileset", [](json& m) { m["tilesets"][0]["source"] = "tilesets/missing.tsj"; },
         {"tileset 'tilesets/missing.tsj'", "cannot open"}},
        {"xml tileset", [](json& m) { m["tilesets"][0]["source"] = "tilesets/cave.tsx"; }, {".tsj"}},
        {"bad tileset", [](json& m) { m["tilesets"][0]["source"] = "tilesets/broken.tsj"; },
         {"do not fit the 32x32 image"}, "tilesets/broken.tsj"},
        {"overlapping tilesets", [](json& m) { m["tilesets"].push_back({{"firstgid", 4}, {"source", "tilesets/cave.tsj"}}); },
         {"overlap"}},
        // Near 2^31 these overflowed the fit test and crashed drawing.
        {"huge margin", [&](json& m) { embedded(m)["margin"] = 2147483647; }, {"tileset 'e'", "'margin' is 2147483647, more than 4096"}},
        {"huge spacing", [&](json& m) { embedded(m)["spacing"] = 2147483600; }, {"'spacing' is 2147483600"}},
        {"spacing that does not fit", [&](json& m) { embedded(m)["spacing"] = 4096; }, {"4 tiles of 16x16 in 2 columns do not fit"}},
        {"huge tiles", [&](json& m) { embedded(m)["tilewidth"] = 1 << 30; }, {"'tilewidth' is 1073741824"}},
        {"huge count", [&](json& m) { embedded(m)["tilecount"] = 2147483647; }, {"'tilecount' is 2147483647, more than 16777216"}},
        {"huge columns", [&](json& m) { embedded(m)["columns"] = 2147483647; }, {"'columns'"}},
        {"huge image", [&](json& m) { embedded(m)["imagewidth"] = 70000; }, {"'imagewidth' is 70000"}},
        {"last gid past the flags", [&](json& m) { embedded(m)["firstgid"] = 2147483647; }, {"'firstgid' must be at least 1 and leave"}},
        {"huge map", [](json& m) { m["width"] = 100000; }, {"'width' is 100000, more than 4096"}},
        {"far object", [](json& m) { m["layers"][1]["objects"][0]["x"] = 1e300; }, {"object 5 'door'", "'x' is 1e+300, beyond 1e9 pixels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json m = validMap();
        c.breakIt(m);
        try {
            // The changed map is written out and parsed again, so each case takes the same route
            // as a file's text.
            engine::parseTiledMap(m.dump(), MapsDir / "inline.tmj");
            ADD_FAILURE() << "expected DataError";
        } catch (const DataError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
            for (const auto& part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << msg;
        }
    }
}

TEST(TiledMapErrors, RejectsUnreadableFiles) {
    try {
        engine::loadTiledMap(MapsDir / "nowhere.tmj");
        ADD_FAILURE() << "expected DataError";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("nowhere.tmj"), std::string::npos) << e.what();
    }
    try {
        engine::parseTiledMap("{\"orientation\": \"orthogonal\",\n  \"width\": }", "broken.tmj");
        ADD_FAILURE() << "expected DataError";
    } catch (const DataError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("broken.tmj: not valid JSON"), std::string::npos) << msg;
        EXPECT_NE(msg.find("line 2"), std::string::npos) << msg;
    }
}

// The JSON library's own exception for a number past a double, and a stack overflow for deep
// nesting, both escaped a room; each is one line naming the file and where.
TEST(TiledMapErrors, NumbersPastADoubleAndDeepNestingNameTheFileAndField) {
    // dump() writes no spaces, which the search for "x":0 below relies on.
    const std::string map = validMap().dump();
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // A json value cannot hold 1e400, so the number is spliced into the text; the 5 skipped
    // characters are the length of "x":0.
    const std::string far = map.substr(0, map.find("\"x\":0")) + "\"x\":1e400" + map.substr(map.find("\"x\":0") + 5);
    // The second text drops the map's closing brace and opens 50000 arrays that are never closed.
    // The reader has to stop at a depth limit and name the field, not recurse to the end.
    const Case cases[] = {
        {"1e400", far, "inline.tmj: field 'layers[1].objects[0].x': 1e400 is too large a number"},
        {"deep property", map.substr(0, map.size() - 1) + ", \"properties\": " + std::string(50000, '[') + "}",
         "inline.tmj: field 'properties[0][0][0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            engine::parseTiledMap(c.text, MapsDir / "inline.tmj");
            ADD_FAILURE() << "expected DataError";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Grids are drawn as text, '#' solid, so each case reads as the shape it tests.
struct Grid {
    int width = 0;
    int height = 0;
    // Row by row, index y * width + x, with width * height entries.
    std::vector<bool> cells;
};

// The width comes from the first row, so all rows must have the same length. No rows give a 0 x 0
// grid.
Grid drawn(const std::vector<std::string>& rows) {
    Grid g{rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const auto& r : rows)
        for (char c : r) g.cells.push_back(c == '#');
    return g;
}

// Counts the cells where a run begins: solid, with no solid cell to the left. Testing x == 0 first
// keeps the last cell of the row above from counting as a neighbour. "#.##" has 2 runs.
int horizontalRuns(const Grid& g) {
    int runs = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.cells[y * g.width + x] && (x == 0 || !g.cells[y * g.width + x - 1])) ++runs;
    return runs;
}

// Counts how many boxes lie on each cell: a solid cell needs 1 and an open one 0, so a hole, an
// overlap and a box over open ground all show. The bounds are asserted before the counting because
// they guard the index into cover. A failed ASSERT leaves only this helper, not the test that
// called it.
void expectExactCover(const Grid& g, const std::vector<TileRect>& boxes) {
    std::vector<int> cover(g.cells.size(), 0);
    for (const TileRect& r : boxes) {
        ASSERT_GT(r.w, 0);
        ASSERT_GT(r.h, 0);
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.w, g.width);
        ASSERT_LE(r.y + r.h, g.height);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                ++cover[y * g.width + x];
            }
    }
    for (int i = 0; i < static_cast<int>(cover.size()); ++i)
        EXPECT_EQ(cover[i], g.cells[i] ? 1 : 0) << "cell (" << i % g.width << ", " << i / g.width << ")";
    // Never worse than one box per row segment; merging rows only ever lowers this.
    EXPECT_LE(static_cast<int>(boxes.size()), horizontalRuns(g));
}

TEST(TiledSolidMerge, CoversExactlyTheSolidCells) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int expectedBoxes;  // -1 when only coverage matters
    };
    // The counts follow from joining equal runs. In the L-shape the first three rows share one run
    // and the wide last row starts a second box. No checkerboard run lies below an equal one, so 5
    // rows of 3 stay 15 boxes. Widening then narrowing gives one box for each of its three shapes.
    std::vector<Case> cases{
        {"empty", {"....", "....", "...."}, 0},
        {"no cells", {}, 0},
        {"full", {"######", "######", "######", "######"}, 1},
        {"single", {"...", ".#.", "..."}, 1},
        {"column", {"#", "#", "#", "#"}, 1},
        {"checkerboard", {"#.#.#.", ".#.#.#", "#.#.#.", ".#.#.#", "#.#.#."}, 15},
        {"L-shape", {"#...", "#...", "#...", "####"}, 2},
        {"border room", {"##########", "#........#", "#........#", "#........#", "#........#", "#........#", "##########"}, 4},
        {"staircase", {"#....", "##...", "###..", "####.", "#####"}, 5},
        {"widening then narrowing", {".##.", "####", "####", ".##."}, 3},
        {"two rooms", {"#####.####", "#...#.#..#", "#####.####"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g = drawn(c.rows);
        auto boxes = engine::mergeSolidCells(g.width, g.height, g.cells);
        expectExactCover(g, boxes);
        if (c.expectedBoxes >= 0) {
            EXPECT_EQ(static_cast<int>(boxes.size()), c.expectedBoxes);
        }
    }
}

TEST(TiledSolidMerge, CoversRandomGridsExactly) {
    // The fixed seed makes every run draw the same grids, so a failing round number can be
    // repeated.
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        Grid g;
        g.width = 1 + static_cast<int>(rng() % 24);
        g.height = 1 + static_cast<int>(rng() % 24);
        int density = static_cast<int>(rng() % 101);
        // Density runs from 0 to 100 and is compared with 0 to 99, so 0 gives an empty grid and
        // 100 a full one.
        for (int i = 0; i < g.width * g.height; ++i) g.cells.push_back(static_cast<int>(rng() % 100) < density);
        SCOPED_TRACE("round " + std::to_string(round));
        expectExactCover(g, engine::mergeSolidCells(g.width, g.height, g.cells));
        // Stops at the first bad grid, as the helper's ASSERT cannot end this loop.
        if (HasFailure()) return;
    }
}

TEST(TiledSolidMerge, RejectsAGridOfTheWrongSize) {
    // A 3 x 3 grid needs 9 cells and gets 8. In the next call -1 * 0 is 0, which matches the empty
    // list, so the negative width has to be refused in its own right.
    EXPECT_THROW(engine::mergeSolidCells(3, 3, std::vector<bool>(8, true)), std::invalid_argument);
    EXPECT_THROW(engine::mergeSolidCells(-1, 0, {}), std::invalid_argument);
}

}  // namespace
