#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/CollisionLayers.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;
using testing_support::ShippedGame;

namespace {

// Every enemy template of a kind the sword kills and that is not a boss of its room: new kinds
// join the fights below as they are added to the content.
std::vector<std::string> ordinaryKinds() {
    std::vector<std::string> paths;
    const std::vector<std::string> bosses{"ENEMY1_MINIBOSS", "ENEMY2_MINIBOSS1", "ENEMY2_MINIBOSS2", "ENEMYROCK", "LUMINARY"};
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(DEEPCAVE_CONTENT_DIR) / "Prefabs")) {
        if (file.path().extension() != ".json") continue;
        auto doc = json::parse(std::ifstream(file.path()), nullptr, false);
        if (!doc.is_object() || !doc.contains("components")) continue;
        for (const auto& c : doc["components"]) {
            if (c.value("type", "") != "Enemy") continue;
            const std::string kind = c.value("enemyType", "");
            const bool corpse = kind.find("CORPSE") != std::string::npos;
            if (!corpse && c.value("canDie", true) && std::find(bosses.begin(), bosses.end(), kind) == bosses.end())
                paths.push_back("Prefabs/" + file.path().stem().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The shipped player in the big cave of Room 2, emptied of its own enemies, beside one enemy of
// `path` that is already awake.
struct OneOnOne : ShippedGame {
    Player* p = nullptr;
    Enemy* e = nullptr;
    explicit OneOnOne(const std::string& path) {
        setUpCollisionLayers(h.world);  // as the runner does: shots fly out of their shooter
        startPlaying();
        walkInto("Room 2", 12);
        for (auto* enemy : h.world.findAll<Enemy>()) h.world.destroyNow(enemy->object());
        p = &player().require<Player>();
        player().setPosition({28, -12.5f, 0});
        player().require<RigidBody>().setVelocity({0, 0});
        h.step();
        e = &h.world.templates().instantiate(path, Vec3{29.5f, -12.5f, 0}).require<Enemy>();
    }
    bool alive() { return e && !e->object().destroyPending() && e->hp > 0; }
};

}  // namespace

TEST(FairFight, TheContentHasOrdinaryKinds) {
    auto kinds = ordinaryKinds();
    for (const char* k : {"Prefabs/Enemy1", "Prefabs/Enemy2", "Prefabs/Enemy3", "Prefabs/Keyholder", "Prefabs/Collector"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << k;
}

// A player who stands still beside any one ordinary enemy for ten seconds keeps half its health:
// every touch knocks the enemy far enough away, and its dashes and shots wait long enough, that
// contacts come seconds apart rather than once per hurt window.
TEST(FairFight, AnIdlePlayerBesideOneEnemyKeepsHalfItsHealthForTenSeconds) {
    for (const auto& path : ordinaryKinds()) {
        SCOPED_TRACE(path);
        OneOnOne fight(path);
        fight.h.step(600);
        EXPECT_GE(fight.p->hp, 50);
        EXPECT_FALSE(fight.p->isDead);
    }
}

// Facing it and swinging wins: walk to its side, turn to it, swing when the sword is ready. The
// enemy dies within ten seconds and the player keeps most of its health.
TEST(FairFight, FacingAndSwingingWinsCleanly) {
    for (const auto& path : ordinaryKinds()) {
        SCOPED_TRACE(path);
        OneOnOne fight(path);
        auto& in = fight.h.input;
        int frames = 0;
        std::vector<std::string> held;
        auto hold = [&](std::vector<std::string> keys) {
            for (auto& k : held) in.keyUp(k);
            for (auto& k : keys) in.keyDown(k);
            held = std::move(keys);
        };
        for (; frames < 600 && fight.alive(); ++frames) {
            const Vec2 at = fight.player().position().xy();
            const Vec2 en = fight.e->object().position().xy();
            const bool left = en.x < at.x;
            const bool facingLeft = fight.player().localScale.x < 0;
            if (std::abs(en.x - at.x) < 1.3f && std::abs(en.y - at.y) < 0.7f) {
                if (left != facingLeft) hold({left ? "Left" : "Right"});
                else hold(frames % 10 == 0 ? std::vector<std::string>{"J"} : std::vector<std::string>{});
            } else {
                std::vector<std::string> keys;
                const Vec2 spot{en.x + (left ? 1.0f : -1.0f), en.y};
                if (spot.x - at.x > 0.1f) keys.push_back("Right");
                if (spot.x - at.x < -0.1f) keys.push_back("Left");
                if (spot.y - at.y > 0.1f) keys.push_back("Up");
                if (spot.y - at.y < -0.1f) keys.push_back("Down");
                hold(keys);
            }
            fight.h.step();
        }
        hold({});
        EXPECT_FALSE(fight.alive()) << "still standing after ten seconds";
        EXPECT_GE(fight.p->hp, 70);
    }
}
