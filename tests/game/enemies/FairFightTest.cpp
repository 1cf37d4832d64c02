#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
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
    for (const auto& k : enemyKinds) {
        if (!*k.templatePath || k.isCorpse() || k.rules == EnemyRules::Boss) continue;
        if (k.trait == EnemyTrait::Miniboss || k.trait == EnemyTrait::SpikeBallsOnly) continue;
        auto doc = json::parse(std::ifstream(std::filesystem::path(DEEPCAVE_CONTENT_DIR) / (std::string(k.templatePath) + ".json")));
        for (const auto& c : doc["components"])
            if (c.value("type", "") == "Enemy" && c.value("canDie", true)) paths.push_back(k.templatePath);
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

// Keys held in a fight, and the plain way to fight: walk to the enemy's side, turn to it, swing
// whenever a new press can go in.
struct Swordsman {
    OneOnOne& fight;
    std::vector<std::string> held;
    void hold(std::vector<std::string> keys) {
        auto& in = fight.h.input;
        for (auto& k : held) in.keyUp(k);
        for (auto& k : keys) in.keyDown(k);
        held = std::move(keys);
    }
    // Beside it: face it and swing. Elsewhere: walk to its side, unless `stand` keeps the player put.
    void swing(int frame, bool stand = false) {
        const Vec2 at = fight.player().position().xy();
        const Vec2 en = fight.e->object().position().xy();
        const bool left = en.x < at.x;
        const bool facingLeft = fight.player().localScale.x < 0;
        const bool beside = std::abs(en.x - at.x) < 1.3f && std::abs(en.y - at.y) < 0.7f;
        if ((beside || stand) && left != facingLeft) return hold({left ? "Left" : "Right"});
        if (beside || stand) return hold(frame % 10 == 0 ? std::vector<std::string>{"J"} : std::vector<std::string>{});
        std::vector<std::string> keys;
        const Vec2 spot{en.x + (left ? 1.0f : -1.0f), en.y};
        if (spot.x - at.x > 0.1f) keys.push_back("Right");
        if (spot.x - at.x < -0.1f) keys.push_back("Left");
        if (spot.y - at.y > 0.1f) keys.push_back("Up");
        if (spot.y - at.y < -0.1f) keys.push_back("Down");
        hold(keys);
    }
};

// Facing it and swinging wins: walk to its side, turn to it, swing when the sword is ready. The
// enemy dies within ten seconds and the player keeps most of its health.
TEST(FairFight, FacingAndSwingingWinsCleanly) {
    for (const auto& path : ordinaryKinds()) {
        SCOPED_TRACE(path);
        OneOnOne fight(path);
        Swordsman you{fight, {}};
        for (int frames = 0; frames < 600 && fight.alive(); ++frames) {
            you.swing(frames);
            fight.h.step();
        }
        you.hold({});
        EXPECT_FALSE(fight.alive()) << "still standing after ten seconds";
        EXPECT_GE(fight.p->hp, 70);
    }
}

// The miniboss braces (tinted) for 36 frames, then charges for up to 36 frames at 5.5 units a
// second, unmoved by the sword, for 20 hp a touch; then it reels for 54 frames. Standing on the
// spot and swinging at it cannot hold it off; rolling through the charge as it starts, then
// striking while it reels, wins.
TEST(FairFight, TheMinibossPunishesStandingAndSwinging) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        OneOnOne fight("Prefabs/Enemy1 MiniBoss Variant");
        fight.h.world.random.seed(seed);
        Swordsman you{fight, {}};
        int frames = 0;
        for (; frames < 600 && fight.alive() && !fight.p->isDead; ++frames) {
            you.swing(frames, /*stand=*/true);
            fight.h.step();
        }
        you.hold({});
        // A third of the player's health or more within ten seconds (it used to cost nothing).
        EXPECT_TRUE(fight.p->isDead || fight.p->hp <= 66) << "hp " << fight.p->hp << " after " << frames << " frames";
    }
}

// A charge's touch costs its 20 hp and does not knock the miniboss back, whichever of the two
// bodies hears of the contact first; it reels from its next frame.
TEST(FairFight, TheMinibossChargeCostsTheSameWhicheverSideHearsOfTheTouchFirst) {
    for (bool enemyFirst : {true, false}) {
        SCOPED_TRACE(enemyFirst ? "enemy first" : "player first");
        OneOnOne fight("Prefabs/Enemy1 MiniBoss Variant");
        fight.h.world.random.seed(1);
        ASSERT_TRUE(fight.h.stepUntil([&] { return fight.e->charge() == Enemy::Charge::Charging; }, 600));
        const float hp = fight.p->hp;
        if (enemyFirst) fight.e->onCollisionEnter(fight.player());
        fight.p->onCollisionEnter(fight.e->object());
        if (!enemyFirst) fight.e->onCollisionEnter(fight.player());
        EXPECT_EQ(fight.p->hp, hp - 20);
        EXPECT_EQ(fight.e->charge(), Enemy::Charge::Charging) << "until its own frame";
        fight.h.step();
        EXPECT_EQ(fight.e->charge(), Enemy::Charge::Reeling);
    }
}

TEST(FairFight, RollingThroughTheMinibossChargeWins) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        OneOnOne fight("Prefabs/Enemy1 MiniBoss Variant");
        fight.h.world.random.seed(seed);
        Swordsman you{fight, {}};
        int frames = 0, braced = 0;
        for (; frames < 1200 && fight.alive() && !fight.p->isDead; ++frames) {
            braced = fight.e->charge() == Enemy::Charge::WindingUp ? braced + 1 : 0;
            if (braced >= 30) {
                // The wind-up is nearly over: roll at it, through where the charge will run.
                const bool left = fight.e->object().position().x < fight.player().position().x;
                you.hold({left ? "Left" : "Right", "K"});
            } else if (fight.e->braced()) {
                you.hold({});  // wait for it rather than walk into the charge
            } else {
                you.swing(frames);
            }
            fight.h.step();
        }
        you.hold({});
        EXPECT_FALSE(fight.alive()) << "still standing after twenty seconds";
        EXPECT_GE(fight.p->hp, 70);
    }
}
