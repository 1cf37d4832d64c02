#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/physics/Collider.h"
#include "game/rooms/SpawnPoint.h"
#include "game/state/Door.h"
#include "game/state/SaveManager.h"
#include "tests/game/player/PlayerWorld.h"

namespace testing_support {

// The persistent cast plus the room memory, and a chain of rooms built in code: room n has a door
// to each neighbour (west to n - 1, east to n + 1) and the spawn points the neighbours' doors need.
// The player arrives at "SP" + the door's id, so a door from room n carries id n and room m keeps
// a spawn point "SP" + n beside its door back to n.
struct WorldStateWorld : PlayerWorld {
    game::SaveManager* memory = nullptr;
    game::SceneController* sc = nullptr;
    std::filesystem::path dataDir;
    std::map<int, std::function<void(engine::World&)>> contents;
    engine::LogCapture log;
    static constexpr engine::Vec2 startPlace{-2, 0};  // room 1's start place

    WorldStateWorld() {
        auto& w = h.world;
        memory = &keep(w.create("Save Manager")).add<game::SaveManager>();
        sc = &w.requireFirst<game::SceneController>();
        player->untouchable = true;  // enemies in range would wear the player down between checks
        dataDir = std::filesystem::temp_directory_path() /
                  ("deepcave-world-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        h.display.persistentDataPath = dataDir;
        for (int n = 1; n <= 3; ++n) defineRoom(n, 3);
    }
    ~WorldStateWorld() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static std::string roomName(int n) { return "Room " + std::to_string(n); }

    void defineRoom(int n, int last) {
        h.world.scenes().define(roomName(n), [this, n, last](engine::World& w) {
            w.create("Floor");
            if (n > 1) door(w, n, n - 1, -8);
            if (n < last) door(w, n, n + 1, 8);
            if (n == 1) spawn(w, game::startSpawnID, startPlace.x);
            if (n > 1) spawn(w, n - 1, -5);
            if (n < last) spawn(w, n + 1, 5);
            if (auto it = contents.find(n); it != contents.end()) it->second(w);
        });
    }

    static void door(engine::World& w, int from, int to, float x) {
        auto& o = w.create("Door to " + roomName(to));
        o.localPosition = {x, 0, 0};
        o.add<engine::BoxCollider>([](engine::BoxCollider& c) {
            c.isTrigger = true;
            c.size = {1, 4};
        });
        o.add<game::Door>([&](game::Door& d) {
            d.doorID = from;
            d.goToScene = roomName(to);
        });
    }

    static void spawn(engine::World& w, int id, float x) {
        auto& o = w.create("Spawn");
        o.localPosition = {x, 0, 0};
        o.add<game::SpawnPoint>([id](game::SpawnPoint& s) { s.spawnID = id; });
    }

    // Loads room n directly, as the game's first room is.
    void start(int n) {
        h.world.scenes().loadNow(roomName(n));
        playerObject->setPosition({0, 0, 0});
        h.step();
    }

    // Walks the player into the door towards room `to` and waits until that room is in play.
    void walkTo(int to) {
        const std::string target = roomName(to);
        auto* doorObject = h.world.find("Door to " + target);
        ASSERT_NE(doorObject, nullptr) << "no door to " << target << " in " << h.world.scenes().activeName();
        playerObject->setPosition(doorObject->position());
        ASSERT_TRUE(h.stepUntil([&] { return h.world.scenes().activeName() == target; }, 60)) << target;
        // The cover fades away and the player's body is simulated again.
        h.step(30);
    }

    template <class T>
    int countOf() const {
        return static_cast<int>(h.world.findAll<T>().size());
    }
};

}  // namespace testing_support
