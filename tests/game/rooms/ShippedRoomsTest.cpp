#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/Headless.h"
#include "engine/formats/TiledMap.h"
#include "engine/formats/TiledScene.h"
#include "game/GameComponents.h"

namespace fs = std::filesystem;
using engine::json;

namespace {

// A shipped room as its map describes it: what each placed object is and how it is tuned.
struct Placed {
    std::string name, templ;
    json description;
};

const json* component(const json& d, const std::string& type) {
    if (auto it = d.find("components"); it != d.end())
        for (auto& c : *it)
            if (c.value("type", "") == type) return &c;
    return nullptr;
}

class ShippedRooms : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game::registerGameComponents();
        const fs::path root = DEEPCAVE_CONTENT_DIR;
        for (auto& e : fs::directory_iterator(root / "rooms")) {
            if (e.path().extension() != ".tmj") continue;
            const std::string name = e.path().stem().string();
            const std::string mapName = "rooms/" + name + ".tmj";
            auto objects = engine::tiledSceneObjects(engine::loadRoomMap(root, mapName), mapName);
            for (auto& d : objects) {
                Placed p{d.value("name", ""), d.value("template", ""), d};
                rooms()[name].push_back(p);
                // Children placed with an object (a key on an enemy) count as placed too.
                if (auto it = d.find("children"); it != d.end())
                    for (auto& c : *it) rooms()[name].push_back({c.value("name", ""), c.value("template", ""), c});
            }
        }
    }
    static std::map<std::string, std::vector<Placed>>& rooms() {
        static std::map<std::string, std::vector<Placed>> r;
        return r;
    }
    static int count(const std::string& templ) {
        int n = 0;
        for (auto& [room, objects] : rooms())
            for (auto& o : objects) n += o.templ == templ;
        return n;
    }
};

}  // namespace

TEST_F(ShippedRooms, NineRoomsEachBuildAndOnlyTheFirstHoldsThePersistentObjects) {
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "Room " + std::to_string(n);
        ASSERT_TRUE(rooms().contains(name)) << name;
        engine::Headless h;
        h.world.templates().setContentRoot(DEEPCAVE_CONTENT_DIR);
        engine::addTiledSceneLoader(h.world);
        EXPECT_NO_THROW(h.world.scenes().loadNow(name)) << name;
        EXPECT_EQ(h.world.scenes().activeName(), name);
        for (const char* t : {"Prefabs/Player", "Prefabs/Main Camera", "Prefabs/UI/Canvas", "Prefabs/Game Manager",
                              "Prefabs/Scene Controller", "Prefabs/Save Manager"}) {
            int here = 0;
            for (auto& o : rooms()[name]) here += o.templ == t;
            EXPECT_EQ(here, n == 1 ? 1 : 0) << name << " " << t;
        }
    }
}

// Each door leads to a room that has the spawn point it names, clear of that room's doors, and a
// door leading back.
TEST_F(ShippedRooms, EveryDoorLandsAtItsSpawnPointAndHasAWayBack) {
    std::set<int> ids;
    int doors = 0;
    for (auto& [room, objects] : rooms()) {
        for (auto& o : objects) {
            const json* door = component(o.description, "Door");
            if (o.templ != "Prefabs/Door" || !door) continue;
            ++doors;
            const int id = door->at("doorID").get<int>();
            const std::string to = door->at("goToScene").get<std::string>();
            EXPECT_TRUE(ids.insert(id).second) << "door id " << id << " used twice";
            ASSERT_TRUE(rooms().contains(to)) << room << " door " << id << " leads to missing " << to;

            const Placed* spawn = nullptr;
            bool wayBack = false;
            for (auto& t : rooms()[to]) {
                if (const json* sp = component(t.description, "SpawnPoint"); sp && sp->at("spawnID") == id) spawn = &t;
                if (const json* back = component(t.description, "Door"); back && back->at("goToScene") == room)
                    wayBack = true;
            }
            ASSERT_NE(spawn, nullptr) << to << " has no SP" << id << " for the door from " << room;
            EXPECT_EQ(spawn->name, "SP" + std::to_string(id));
            EXPECT_TRUE(wayBack) << to << " has no door back to " << room;
            // Arriving inside a door's trigger would send the player straight on.
            auto at = spawn->description["position"];
            for (auto& t : rooms()[to]) {
                if (t.templ != "Prefabs/Door") continue;
                auto p = t.description["position"];
                const float dx = std::abs(at[0].get<float>() - p[0].get<float>());
                const float dy = std::abs(at[1].get<float>() - p[1].get<float>());
                EXPECT_FALSE(dx < 1.5f && dy < 2.0f) << "SP" << id << " in " << to << " stands in a door";
            }
        }
    }
    EXPECT_GE(doors, 16) << "eight links, both ways";
}

TEST_F(ShippedRooms, EveryKindOfThingIsPlacedSomewhere) {
    for (const char* t : {"Prefabs/Enemy1", "Prefabs/Enemy2", "Prefabs/Enemy3", "Prefabs/Keyholder",
                          "Prefabs/Enemy1 MiniBoss Variant", "Prefabs/EnemyRock", "Prefabs/Collector",
                          "Prefabs/Luminary", "Prefabs/EnemyLock", "Prefabs/EnemyKey", "Prefabs/Spikeball",
                          "Prefabs/AttractOrb", "Prefabs/Attract Field", "Prefabs/Repel Field", "Prefabs/Rock",
                          "Prefabs/Stalagmite", "Prefabs/Heart", "Prefabs/brownstatue", "Prefabs/Cut Scene",
                          "Prefabs/Cut Scene Trigger", "Prefabs/NPC"})
        EXPECT_GE(count(t), 1) << t;
    EXPECT_GE(count("Prefabs/statue"), 3);

    int silent = 0, scenery = 0, shadows = 0;
    for (auto& [room, objects] : rooms())
        for (auto& o : objects) {
            if (o.templ == "Prefabs/statue")
                if (auto it = o.description.find("overrides"); it != o.description.end() && it->contains("Checkpoint"))
                    for (auto& c : (*it)["Checkpoint"]) silent += c.value("savecheck", true) == false;
            scenery += component(o.description, "DetailObject") != nullptr;
            for (auto& c : o.description.value("children", json::array())) shadows += component(c, "ShadowScript") != nullptr;
        }
    EXPECT_GE(silent, 1) << "one statue takes a checkpoint without saving";
    EXPECT_GE(scenery, 1);
    EXPECT_GE(shadows, 1);

    int bosses = 0;
    for (auto& o : rooms()["Room 9"]) bosses += o.templ == "Prefabs/Luminary" && o.name == "Luminary";
    EXPECT_EQ(bosses, 1) << "the cut scene finds the boss by the name Luminary";
}

// Nothing is awake where a player arrives (a door's spawn point) or comes back to life (a statue):
// a player who stands there is safe, since enemies out of reach never move.
TEST_F(ShippedRooms, NoEnemyWakesWhereThePlayerArrives) {
    auto reach = [](const std::string& templ) {
        json t = json::parse(std::ifstream(fs::path(DEEPCAVE_CONTENT_DIR) / (templ + ".json")));
        const json* e = component(t, "Enemy");
        return e ? e->value("attDist", 5.0f) : -1.0f;
    };
    for (auto& [room, objects] : rooms())
        for (auto& here : objects) {
            if (here.templ != "Prefabs/Spawn Point" && here.templ != "Prefabs/statue") continue;
            auto at = here.description["position"];
            for (auto& enemy : objects) {
                const float r = enemy.templ.empty() ? -1 : reach(enemy.templ);
                if (r < 0) continue;
                auto p = enemy.description["position"];
                const float d = std::hypot(at[0].get<float>() - p[0].get<float>(), at[1].get<float>() - p[1].get<float>());
                EXPECT_GT(d, r + 1) << room << ": " << enemy.name << " wakes at " << r << " from " << here.name;
            }
        }
}

// The camera shows 20 x 11.25 tiles round the player (letterboxed the same in a 4:3 window); from
// anywhere the player can stand, and a tile past it for the camera's lag, all of it is cave.
TEST_F(ShippedRooms, TheCameraNeverLooksPastTheRock) {
    const float halfW = 10 + 1, halfH = 5.625f + 1;
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "Room " + std::to_string(n);
        SCOPED_TRACE(name);
        auto map = engine::loadRoomMap(DEEPCAVE_CONTENT_DIR, "rooms/" + name + ".tmj");
        const auto* floor = map.findLayer("Floor");
        const auto* walls = map.findLayer("Walls");
        ASSERT_TRUE(floor && walls);
        auto drawn = [&](int c, int r) {
            return c >= 0 && r >= 0 && c < map.width && r < map.height &&
                   (floor->cell(c, r).gid != 0 || walls->cell(c, r).gid != 0);
        };
        int open = 0, bare = 0;
        for (int r = 0; r < map.height; ++r)
            for (int c = 0; c < map.width; ++c) {
                if (floor->cell(c, r).gid == 0 || map.tileFlag(walls->cell(c, r).gid, "solid")) continue;
                ++open;
                for (int y = static_cast<int>(std::floor(r + 0.5f - halfH)); y <= static_cast<int>(r + 0.5f + halfH); ++y)
                    for (int x = static_cast<int>(std::floor(c + 0.5f - halfW)); x <= static_cast<int>(c + 0.5f + halfW); ++x)
                        bare += !drawn(x, y);
            }
        EXPECT_GT(open, 50);
        EXPECT_EQ(bare, 0) << "tiles of empty map or past its edge in view";
    }
}
