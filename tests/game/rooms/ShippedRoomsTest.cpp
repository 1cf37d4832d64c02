#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/Headless.h"
#include "engine/core/Fields.h"
#include "engine/formats/TiledMap.h"
#include "engine/formats/TiledScene.h"
#include "game/GameComponents.h"
#include "game/rooms/RoomFloor.h"
#include "game/rooms/SpawnPoint.h"
#include "tests/game/ShippedGame.h"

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

// Every new game begins at the first room's start place: one spawn point that no door leads to,
// on the room's floor, and the place a fresh game opens at.
TEST_F(ShippedRooms, TheFirstRoomHasOneStartPlaceOnItsFloor) {
    int starts = 0;
    for (auto& o : rooms()["Room 1"])
        if (const json* sp = component(o.description, "SpawnPoint"); sp && sp->at("spawnID") == game::startSpawnID) ++starts;
    EXPECT_EQ(starts, 1);
    for (auto& [room, objects] : rooms())
        for (auto& o : objects)
            if (const json* door = component(o.description, "Door"); door && o.templ == "Prefabs/Door") {
                EXPECT_NE(door->at("doorID"), game::startSpawnID) << room << ": a door to the start place";
            }

    engine::Headless h;
    h.world.templates().setContentRoot(DEEPCAVE_CONTENT_DIR);
    engine::addTiledSceneLoader(h.world);
    h.world.scenes().loadNow("Room 1");
    const engine::Vec3 start = h.world.require("SP" + std::to_string(game::startSpawnID)).position();
    EXPECT_EQ(h.world.require("Player").position(), start) << "a fresh game opens there";
    EXPECT_TRUE(game::standsOnRoomFloor(h.world, start.xy()));
    EXPECT_FALSE(game::standsOnRoomFloor(h.world, {0, -1.03f})) << "the map's outer corner is no floor";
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

// The camera shows 20 x 11.25 tiles round the player at 16:9, and the rock reaches far enough for a
// 4:3 view of the same width (20 x 15); from anywhere the player can stand, and a tile past it for
// the camera's lag, all of it is cave.
TEST_F(ShippedRooms, TheCameraNeverLooksPastTheRock) {
    const float halfW = 10 + 1, halfH = 7.5f + 1;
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

// Progress is earned: with its locks shut, a room's way on (and Room 5's vault of hearts) cannot be
// reached from where the player comes in, and opening the locks opens the way. Room 7's key is on
// the miniboss.
TEST_F(ShippedRooms, LocksShutTheWayToTheBossAndTheVault) {
    struct Case {
        int room;
        std::string arrival, locked;  // the spawn point, and a door or heart behind the locks
    };
    const Case cases[] = {{5, "SP45", "Door to Room 6"},
                          {5, "SP45", "Heart"},
                          {7, "SP67", "Door to Room 8"},
                          {8, "SP78", "Door to Room 9"}};
    for (const Case& c : cases) {
        const std::string name = "Room " + std::to_string(c.room);
        SCOPED_TRACE(name + ": " + c.locked);
        auto map = engine::loadRoomMap(DEEPCAVE_CONTENT_DIR, "rooms/" + name + ".tmj");
        const auto* walls = map.findLayer("Walls");
        ASSERT_NE(walls, nullptr);
        json origin = json::parse(std::get<std::string>(map.properties.find("origin")->value));
        auto cellOf = [&](const Placed& p) {
            auto at = p.description["position"];
            return std::pair{static_cast<int>(std::floor(at[0].get<float>() - origin[0].get<float>())),
                             static_cast<int>(std::floor(origin[1].get<float>() - at[1].get<float>()))};
        };
        std::set<std::pair<int, int>> locks, goals;
        std::pair<int, int> start{-1, -1};
        for (auto& o : rooms()[name]) {
            if (o.templ == "Prefabs/EnemyLock") locks.insert(cellOf(o));
            if (o.name == c.locked) goals.insert(cellOf(o));
            if (o.name == c.arrival) start = cellOf(o);
        }
        ASSERT_FALSE(locks.empty());
        ASSERT_FALSE(goals.empty());
        auto reaches = [&](bool locksShut) {
            std::set<std::pair<int, int>> seen{start};
            std::vector<std::pair<int, int>> todo{start};
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                if (goals.contains({x, y})) return true;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    std::pair<int, int> n{x + dx, y + dy};
                    if (n.first < 0 || n.second < 0 || n.first >= map.width || n.second >= map.height) continue;
                    if (map.tileFlag(walls->cell(n.first, n.second).gid, "solid")) continue;
                    if (locksShut && locks.contains(n)) continue;
                    if (seen.insert(n).second) todo.push_back(n);
                }
            }
            return false;
        };
        EXPECT_FALSE(reaches(true));
        EXPECT_TRUE(reaches(false));
    }
    // Each locked room holds the keys that open it.
    EXPECT_GE(count("Prefabs/EnemyKey") + count("Prefabs/Keyholder"), 4);
}

namespace {

// A shipped room's tiles, and the enemies placed on them with the distance at which each wakes.
struct Ground {
    engine::TiledMap map;
    const engine::TiledLayer* walls = nullptr;
    float originX = 0, originY = 0;
    std::vector<std::pair<std::pair<float, float>, float>> sleepers;  // where, and how near wakes it

    explicit Ground(const std::string& name) : map(engine::loadRoomMap(DEEPCAVE_CONTENT_DIR, "rooms/" + name + ".tmj")) {
        walls = map.findLayer("Walls");
        json origin = json::parse(std::get<std::string>(map.properties.find("origin")->value));
        originX = origin[0].get<float>(), originY = origin[1].get<float>();
    }
    std::pair<int, int> cellOf(const json& at) const {
        return {static_cast<int>(std::floor(at[0].get<float>() - originX)),
                static_cast<int>(std::floor(originY - at[1].get<float>()))};
    }
    bool open(std::pair<int, int> c) const {
        return c.first >= 0 && c.second >= 0 && c.first < map.width && c.second < map.height &&
               !map.tileFlag(walls->cell(c.first, c.second).gid, "solid");
    }
    // The fewest tiles within reach of an enemy that a walk from `from` to any of `to` must cross
    // (0: it can be walked unseen), or -1 when `to` cannot be reached at all.
    int exposure(std::pair<int, int> from, const std::set<std::pair<int, int>>& to) const {
        auto seen = [&](std::pair<int, int> c) {
            const float x = c.first + 0.5f + originX, y = originY - c.second - 0.5f;
            for (auto& [at, reach] : sleepers)
                if (std::hypot(x - at.first, y - at.second) <= reach) return 1;
            return 0;
        };
        std::map<std::pair<int, int>, int> best{{from, 0}};
        std::deque<std::pair<int, int>> todo{from};  // 0-1 costs: unseen steps go first
        while (!todo.empty()) {
            auto c = todo.front();
            todo.pop_front();
            if (to.contains(c)) return best[c];
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                std::pair<int, int> n{c.first + dx, c.second + dy};
                if (!open(n)) continue;
                const int cost = best[c] + seen(n);
                if (auto it = best.find(n); it != best.end() && it->second <= cost) continue;
                best[n] = cost;
                if (cost == best[c]) todo.push_front(n);
                else todo.push_back(n);
            }
        }
        return -1;
    }
};

}  // namespace

// No room's fight can be walked round: every way from the west door to the east door comes within
// reach of one of its enemies. Room 3, the hardest of the early rooms, keeps a statue where the
// player arrives, reached before anything wakes, and its way on crosses the bats' hall: at
// least 25 tiles within their reach (along its bottom edge it was 19), over four seconds of
// rolling under fire.
TEST_F(ShippedRooms, EveryFightStandsOnTheWayOnAndRoom3HasAStatueBeforeIt) {
    for (int n = 2; n <= 8; ++n) {
        const std::string name = "Room " + std::to_string(n);
        SCOPED_TRACE(name);
        Ground ground(name);
        std::pair<int, int> arrival{-1, -1};
        std::set<std::pair<int, int>> door, statues;
        for (auto& o : rooms()[name]) {
            auto at = o.description["position"];
            if (o.name == "SP" + std::to_string((n - 1) * 10 + n)) arrival = ground.cellOf(at);
            if (o.name == "Door to Room " + std::to_string(n + 1)) {
                auto c = ground.cellOf(at);
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) door.insert({c.first + dx, c.second + dy});
            }
            if (o.templ == "Prefabs/statue") statues.insert(ground.cellOf(at));
            if (o.templ.empty()) continue;
            json t = json::parse(std::ifstream(fs::path(DEEPCAVE_CONTENT_DIR) / (o.templ + ".json")));
            if (const json* e = component(t, "Enemy"); e && e->value("damagePlayer", true))
                ground.sleepers.push_back({{at[0].get<float>(), at[1].get<float>()}, e->value("attDist", 5.0f)});
        }
        ASSERT_TRUE(ground.open(arrival));
        ASSERT_FALSE(door.empty());
        ASSERT_FALSE(ground.sleepers.empty());
        const int exposed = ground.exposure(arrival, door);
        EXPECT_GT(exposed, 0) << "the way on walks round every enemy";
        if (n == 3) {
            EXPECT_GE(exposed, 25) << "the fight can be rolled past";
            EXPECT_FALSE(statues.empty());
            EXPECT_EQ(ground.exposure(arrival, statues), 0) << "the statue is not reached before the fight";
        }
    }
}

// The camera's catch-up as a player sees it: from rest, half a second of walking right (24 physics
// steps of 0.02 s at 4 units a second) takes the player 1.92 units on, and the camera, which sat on
// the player, trails it by 0.44 units.
TEST(ShippedCamera, HalfASecondOfWalkingLeavesTheCameraThatFarBehind) {
    testing_support::ShippedGame g;
    g.startPlaying();
    auto& player = g.player();
    auto& camera = g.h.world.require("Main Camera");
    g.h.step(30);
    const engine::Vec3 p0 = player.position(), c0 = camera.position();
    g.h.input.keyDown("Right");
    g.h.step(30);
    const float walked = player.position().x - p0.x, followed = camera.position().x - c0.x;
    EXPECT_NEAR(c0.x, p0.x, 0.001f) << "at rest the camera sits on the player";
    EXPECT_NEAR(walked, 1.92f, 0.005f);
    EXPECT_NEAR(walked - followed, 0.44f, 0.005f);
}
