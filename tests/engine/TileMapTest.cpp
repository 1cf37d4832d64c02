// Tile maps as rooms: the collider built from solid tiles, its rebuild, bodies against it, and the
// room loader that turns a Tiled map's objects into template copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/Headless.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/formats/TiledScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = DEEPCAVE_FIXTURE_DIR "/render";

// The "Walls" room: a 10 x 7 box with a wall down column 5 that has a gap in row 3.
const std::vector<std::string> wallsLayout = {
    "##########",
    "#....#...#",
    "#....#...#",
    "#........#",
    "#....#...#",
    "#....#...#",
    "##########",
};

// Pushes its body to the right at a steady speed every physics step.
class Pusher : public Component {
public:
    // The speed is set anew on every step, so a body held by a wall keeps pressing and moves on
    // once the way opens. The zero y speed keeps it in its row.
    void onPhysicsStep() override { object().require<RigidBody>().setVelocity({5, 0}); }
};

// Loads the Walls room through the loader, so the collider under test is the one a loaded room
// gets. The two pointers lead into the world owned by h and last only while that scene stays
// loaded.
class TileRoom : public ::testing::Test {
protected:
    void SetUp() override {
        h.world.templates().setContentRoot(fixtures);
        addTiledSceneLoader(h.world);
        h.world.scenes().loadNow("Walls");
        map = &h.world.require("Tilemap").require<TileMap>();
        collider = &h.world.require("Tilemap").require<TileMapCollider>();
    }

    // A round body in the centre of a cell, pushed right.
    SceneObject& runner(int column, int row) {
        // In cell (2, 1) the start is (2.5, -1.5). The 0.4 radius leaves 0.1 free on both sides of
        // a one-cell gap, so a runner in the right row clears its edges.
        auto& o = h.world.create("Runner");
        o.setPosition(map->cellCenter(column, row));
        o.add<RigidBody>();
        o.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.4f; });
        o.add<Pusher>();
        return o;
    }

    Headless h;
    TileMap* map = nullptr;
    TileMapCollider* collider = nullptr;
};

TEST_F(TileRoom, ColliderCoversExactlyTheSolidTilesInFewBoxes) {
    int solid = 0;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 10; ++c) {
            bool wall = wallsLayout[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
            solid += wall;
            EXPECT_EQ(collider->isSolidAt(map->cellCenter(c, r)), wall) << "cell " << c << "," << r;
        }
    // The layout has 34 solid cells. Six boxes are enough for them: top and bottom rows of 10,
    // left and right columns of 5, and two pieces of 2 in column 5, above and below the gap.
    int covered = 0;
    for (auto& rect : collider->rects()) covered += rect.w * rect.h;
    EXPECT_EQ(covered, solid) << "every solid cell once, no open cell";
    EXPECT_LE(collider->rects().size(), 6u) << "merged, not one box per tile";

    // The boxes sit where the tiles are drawn: tile (column, row) spans x [c, c+1], y [-r-1, -r].
    ASSERT_EQ(collider->boxes.size(), collider->rects().size());
    // Rects count cells with rows going down, boxes use map units with y going up, and both lists
    // are read at the same index. The top row {0, 0, 10, 1} gives centre (0 + 10 / 2, -(0 + 1 /
    // 2)) = (5, -0.5).
    const TileRect& top = collider->rects().front();
    EXPECT_EQ(top, (TileRect{0, 0, 10, 1}));
    EXPECT_FLOAT_EQ(collider->boxes.front().center.x, 5.0f);
    EXPECT_FLOAT_EQ(collider->boxes.front().center.y, -0.5f);
    EXPECT_FLOAT_EQ(collider->boxes.front().size.x, 10.0f);
}

// Both runners start at x = 2.5 and differ only in their row, so the gap alone decides the
// outcome. With radius 0.4 a body rests at 4.6 against the wall at 5 and at 8.6 against the one at
// 9; the bounds allow 0.05 of overlap.
TEST_F(TileRoom, BodyStopsAtAWallAndPassesThroughTheGap) {
    SceneObject& blocked = runner(2, 1);
    SceneObject& free = runner(2, 3);
    h.step(120);
    EXPECT_LT(blocked.position().x, 5.0f - 0.35f) << "the wall face is at x = 5";
    EXPECT_GT(blocked.position().x, 4.0f) << "it did move up to the wall";
    EXPECT_GT(free.position().x, 7.0f) << "row 3 is open at column 5";
    EXPECT_LT(free.position().x, 9.0f - 0.35f) << "and the outer wall still holds";
}

// The same room with its top-left corner moved to (-3, 2): the picture and the walls move together.
TEST(TileMapOrigin, MovesTheWallsWithTheMap) {
    Headless h;
    h.world.templates().setContentRoot(fixtures);
    addTiledSceneLoader(h.world);
    h.world.scenes().loadNow("Walls Moved");
    auto& map = h.world.require("Tilemap").require<TileMap>();
    EXPECT_EQ(map.object().position(), (Vec3{-3, 2, 0}));
    // Unmoved, this centre is (2.5, -1.5); adding the origin (-3, 2) gives (-0.5, 0.5).
    EXPECT_EQ(map.cellCenter(2, 1), (Vec2{-0.5f, 0.5f}));
    auto& o = h.world.create("Runner");
    o.setPosition(map.cellCenter(2, 1));
    o.add<RigidBody>();
    o.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.4f; });
    o.add<Pusher>();
    h.step(120);
    EXPECT_LT(o.position().x, 2.0f - 0.35f) << "the wall face is at x = 5 - 3";
    EXPECT_GT(o.position().x, 1.0f);
}

// The three values fail in different ways: too few numbers, an entry that is not a number, and
// text that is not a list at all.
TEST(TileMapOrigin, AnOriginThatIsNotAPointIsRefused) {
    const fs::path root = fs::temp_directory_path() / "deepcave-map-origin";
    // Clears what an earlier run may have left, since a failed ASSERT below returns before the
    // last remove_all.
    fs::remove_all(root);
    fs::copy(fixtures, root, fs::copy_options::recursive);
    for (const char* bad : {"[1]", "[1, \"a\"]", "left"}) {
        json doc = json::parse(std::ifstream(fixtures / "rooms" / "Walls Moved.tmj"));
        doc["properties"][0]["value"] = bad;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // loadNow opens it.
        std::ofstream(root / "rooms" / "Walls Moved.tmj") << doc.dump();
        World world;
        world.templates().setContentRoot(root);
        addTiledSceneLoader(world);
        LogCapture log;
        world.scenes().loadNow("Walls Moved");
        EXPECT_NE(world.scenes().activeName(), "Walls Moved") << bad << " was taken";
        ASSERT_EQ(log.errors().size(), 1u) << bad;
        EXPECT_NE(log.errors()[0].find("map property 'origin'"), std::string::npos) << log.errors()[0];
    }
    fs::remove_all(root);
}

// Cell (5, 1) belongs to the inner wall. setTile changes the map only, so the old boxes hold the
// body near 4.6 until rebuild() reads the tiles again; still being pushed, it then goes through
// without a new start.
TEST_F(TileRoom, ChangedTilesCollideOnlyAfterARebuild) {
    const std::uint32_t floorGid = 1;
    map->setTile("Ground", 5, 1, floorGid);
    EXPECT_TRUE(collider->isSolidAt(map->cellCenter(5, 1))) << "the collider keeps what it was built from";
    SceneObject& body = runner(2, 1);
    h.step(60);
    EXPECT_LT(body.position().x, 4.7f);

    collider->rebuild();
    EXPECT_FALSE(collider->isSolidAt(map->cellCenter(5, 1)));
    h.step(60);
    EXPECT_GT(body.position().x, 6.0f) << "the opened cell lets it through";
}

TEST(TileMapCollider, OnlyTheNamedLayersCount) {
    TiledMap m = loadTiledMap(fixtures / "rooms" / "Walls.tmj");
    TiledLayer overlay = m.layers[0];
    overlay.name = overlay.path = "Overlay";
    for (auto& c : overlay.cells) c = decodeGid(2);  // all wall
    m.layers.push_back(overlay);
    World w;
    auto& o = w.create("Map");
    // The map is set before the collider is added, because the collider's rects are read straight
    // after add, with no rebuild() between.
    o.add<TileMap>([&](TileMap& t) { t.setMap(m); });
    auto& all = o.add<TileMapCollider>();
    EXPECT_EQ(all.rects().size(), 1u) << "the all-wall layer makes one box of the whole map";
    // With no layers named, the overlay counted too. The new list takes effect through rebuild(),
    // where an unknown name throws instead of leaving a map without walls.
    all.layers = {"Ground"};
    all.rebuild();
    EXPECT_GT(all.rects().size(), 1u);
    all.layers = {"Missing"};
    EXPECT_THROW(all.rebuild(), DataError);
}

// ---- the room loader

class RoomLoader : public ::testing::Test {
protected:
    // Registration comes first because templates, inline objects and override properties refer to
    // components by name, as in SpriteRenderer.order.
    void SetUp() override {
        registerEngineComponents();
        world.templates().setContentRoot(fixtures);
        addTiledSceneLoader(world);
    }
    World world;
};

TEST_F(RoomLoader, ObjectsBecomeTemplateCopiesAtTheirTiledPlaces) {
    world.scenes().loadNow("Objects");
    ASSERT_EQ(world.scenes().activeName(), "Objects");

    auto& tm = world.require("Tilemap").require<TileMap>();
    EXPECT_EQ(tm.map, "rooms/Objects.tmj");
    EXPECT_EQ(tm.order, -7) << "map properties set fields of the tile map object";
    EXPECT_NE(world.require("Tilemap").get<TileMapCollider>(), nullptr);

    SceneObject& point = world.require("Point Marker");
    EXPECT_EQ(point.position(), (Vec3{40 / 16.0f, -24 / 16.0f, 0})) << "Tiled pixels over 16, y flipped";
    EXPECT_EQ(point.tag, "Respawn");
    auto& sr = point.require<SpriteRenderer>();
    EXPECT_EQ(sr.order, 3);
    EXPECT_EQ(sr.sprite, (Sprite{"grid.png", 2}));
    EXPECT_NEAR(sr.color.r, 1, 1e-6);
    EXPECT_NEAR(sr.color.g, 0, 1e-6);
    EXPECT_NEAR(sr.color.a, 128 / 255.0f, 1e-6) << "Tiled's #AARRGGBB";

    // An unnamed rectangle keeps the template's name; Tiled turns it about its top-left corner,
    // so its centre (16, 8) from there ends up at (-8, 16) after a quarter turn clockwise.
    SceneObject& rect = world.require("Marker");
    // The corner is at pixel (64, 32), so the centre is (56, 48), or (3.5, -3) once divided by 16
    // with y flipped. The flip also reverses the sense of rotation, hence -90 for a clockwise
    // turn.
    EXPECT_NEAR(rect.position().x, (64 - 8) / 16.0f, 1e-5);
    EXPECT_NEAR(rect.position().y, -(32 + 16) / 16.0f, 1e-5);
    EXPECT_NEAR(rect.rotation(), -90, 1e-4);

    SceneObject& in = world.require("Inline");
    EXPECT_EQ(in.require<SpriteRenderer>().sprite.frame, 5);
    EXPECT_EQ(in.position(), (Vec3{1, -5, 0}));
    ASSERT_EQ(in.children().size(), 1u);
    EXPECT_EQ(in.children()[0]->name, "Inline Child");

    EXPECT_EQ(world.find("Note"), nullptr) << "objects without a template are notes";
    EXPECT_EQ(world.find("Hidden"), nullptr) << "hidden objects are left out";
    // The four are Tilemap, Point Marker, Marker and Inline; Inline Child hangs below its parent
    // and is no root.
    EXPECT_EQ(world.roots().size(), 4u);
}

TEST_F(RoomLoader, TheMapsOriginMovesItsObjectsWithItsTiles) {
    world.scenes().loadNow("Objects Moved");
    EXPECT_EQ(world.require("Tilemap").position(), (Vec3{-3, 2, 0}));
    // The origin is in world units and is added after the division by 16: (2.5, -1.5) + (-3, 2) =
    // (-0.5, 0.5).
    EXPECT_EQ(world.require("Point Marker").position(), (Vec3{40 / 16.0f - 3, -24 / 16.0f + 2, 0}));
}

TEST_F(RoomLoader, BrokenObjectsAreReportedWithMapObjectAndProperty) {
    struct Case { json properties; std::string type; std::string expected; };
    auto prop = [](const char* n, const char* t, json v) { return json{{"name", n}, {"type", t}, {"value", v}}; };
    const Case cases[] = {
        {{prop("template", "string", "Prefabs/Nope")}, "", "no such template 'Prefabs/Nope'"},
        {{prop("template", "int", 3)}, "", "property 'template' must be a string"},
        {{prop("template", "string", "Prefabs/Marker"), prop("Sprite.order", "int", 1)}, "",
         "object 'Thing' (id 9): property 'Sprite.order': no component 'Sprite'"},
        {{prop("template", "string", "Prefabs/Marker"), prop("SpriteRenderer.z", "int", 1)}, "",
         "property 'SpriteRenderer.z': component 'SpriteRenderer' has no field 'z'"},
        {{prop("template", "string", "Prefabs/Marker"), prop("SpriteRenderer.order", "string", "front")}, "",
         "field 'SpriteRenderer.order': expected an integer"},
        {{prop("template", "string", "Prefabs/Marker"), prop("SpriteRenderer.color", "string", "[1, 2")}, "",
         "property 'SpriteRenderer.color': not valid JSON"},
        {{prop("template", "string", "Prefabs/Marker"), prop("speed", "float", 2)}, "",
         "property 'speed': expected \"Component.field\""},
        {{prop("SpriteRenderer.order", "int", 1)}, "", "overrides a field, but the object has no 'template'"},
        {json::array(), "Object", "needs a string property 'json'"},
        {{prop("json", "string", "{\"name\": ")}, "Object", "property 'json': not valid JSON"},
        {{prop("json", "string", "{\"components\": [{\"type\": \"Nope\"}]}")}, "Object", "unknown component 'Nope'"},
    };
    for (auto& c : cases) {
        json doc = json::parse(std::ifstream(fixtures / "rooms" / "Objects.tmj"));
        // Layer 1 has to be the object layer of the fixture. Its objects give way to a single one,
        // so no other object in it can cause the error.
        doc["layers"][1]["objects"] = json::array({{{"id", 9}, {"name", "Thing"}, {"type", c.type}, {"x", 0}, {"y", 0},
                                                    {"point", true}, {"properties", c.properties}}});
        try {
            TiledMap m = parseTiledMap(doc.dump(), fixtures / "rooms" / "Objects.tmj");
            // A new world for each case keeps objects built before the throw out of the next case.
            World scratch;
            scratch.templates().setContentRoot(fixtures);
            scratch.beginConstruction();
            buildTiledScene(scratch, m, "rooms/Objects.tmj");
            ADD_FAILURE() << "accepted " << c.properties.dump();
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Objects.tmj"), std::string::npos) << what;
            EXPECT_NE(what.find("'Thing'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

// A placed template's children are tuned by path; each override lands on that child alone.
TEST_F(RoomLoader, PathPropertiesSetFieldsOfTheTemplatesChildren) {
    auto prop = [](const char* n, json v) { return json{{"name", n}, {"type", "int"}, {"value", v}}; };
    // Places one Prefabs/Post and returns it. The template property is added here, so callers pass
    // overrides only; a bad one throws before the return.
    auto build = [&](json properties) {
        json doc = json::parse(std::ifstream(fixtures / "rooms" / "Objects.tmj"));
        properties.insert(properties.begin(), json{{"name", "template"}, {"type", "string"}, {"value", "Prefabs/Post"}});
        doc["layers"][1]["objects"] = json::array({{{"id", 9}, {"name", "Post"}, {"type", ""}, {"x", 0}, {"y", 0},
                                                    {"point", true}, {"properties", properties}}});
        TiledMap m = parseTiledMap(doc.dump(), fixtures / "rooms" / "Objects.tmj");
        world.beginConstruction();
        buildTiledScene(world, m, "rooms/Objects.tmj");
        return &world.require("Post");
    };
    // The last slash parts the child path from Component.field, so the first property goes to
    // Flame below Lamp. The different values, 4 and 3, show that neither override lands on the
    // other child or on the root, which keeps its 1.
    SceneObject* post = build({prop("Lamp/Flame/SpriteRenderer.order", 4), prop("Lamp/SpriteRenderer.order", 3)});
    SceneObject* lamp = SceneObject::findObject(*post, "Lamp");
    SceneObject* flame = SceneObject::findObject(*post, "Flame");
    ASSERT_TRUE(lamp && flame);
    EXPECT_EQ(post->require<SpriteRenderer>().order, 1);
    EXPECT_EQ(lamp->require<SpriteRenderer>().order, 3);
    EXPECT_EQ(flame->require<SpriteRenderer>().order, 4);
    EXPECT_EQ(post->components().size(), 1u) << "nothing is added to the root";
    EXPECT_EQ(lamp->children().size(), 1u);

    // Two misspelt paths, then a right path with a wrong component. The message gives the path
    // down to the missing child, which tells Lamp/Flam from a missing Lamp.
    for (auto [name, expected] : {std::pair{"Wick/SpriteRenderer.order", "no child 'Wick'"},
                                  {"Lamp/Flam/SpriteRenderer.order", "no child 'Lamp/Flam'"},
                                  {"Lamp/Sprite.order", "no component 'Sprite'"}}) {
        try {
            build({prop(name, 2)});
            ADD_FAILURE() << "accepted " << name;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(RoomLoader, BrokenRoomLeavesTheCurrentSceneAsItWas) {
    const fs::path root = fs::temp_directory_path() / "deepcave-room-loader";
    fs::remove_all(root);
    fs::copy(fixtures, root, fs::copy_options::recursive);
    json doc = json::parse(std::ifstream(fixtures / "rooms" / "Objects.tmj"));
    doc["layers"][1]["objects"][0]["properties"][1]["name"] = "SpriteRenderer.odrer";
    std::ofstream(root / "rooms" / "Broken.tmj") << doc.dump();
    world.templates().setContentRoot(root);

    world.scenes().loadNow("Walls");
    // The reference turns false when its object is destroyed, so it tells the old Tilemap from a
    // new one of the same name.
    ObjectRef walls = world.find("Tilemap");
    // Capturing starts after Walls has loaded, so the one error counted below belongs to Broken.
    LogCapture log;
    auto op = world.scenes().loadAsync("Broken");
    // One step is enough for the requested load to run and set failed.
    world.step(1.0f / 60);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(world.scenes().activeName(), "Walls");
    EXPECT_TRUE(walls) << "nothing of the old room was unloaded";
    EXPECT_EQ(world.find("Point Marker"), nullptr) << "nothing of the broken room was built";
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("rooms/Broken.tmj: object 'Point Marker' (id 1): property 'SpriteRenderer.odrer'"),
              std::string::npos)
        << log.errors()[0];
    fs::remove_all(root);
}

}  // namespace
