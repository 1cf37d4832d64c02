#include <optional>

#include "engine/core/Fields.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyKeyHolder.h"
#include "game/hazards/CheckPointController.h"
#include "game/hazards/Rock.h"
#include "game/player/HealthDropper.h"
#include "game/player/HealthItem.h"
#include "game/state/GameData.h"
#include "game/state/SaveFileFormat.h"
#include "game/state/SaveManager.h"
#include "tests/game/state/WorldStateWorld.h"

using namespace engine;
using namespace game;
using testing_support::WorldStateWorld;

namespace {

using RoomMemory = WorldStateWorld;

SceneObject& place(World& w, const char* path, Vec2 at) { return w.templates().instantiate(path, Vec3{at.x, at.y, 0}); }

// Enemies stand far from where the player arrives so they stay out of range and still.
constexpr Vec2 farAway{0, 30};

TEST_F(RoomMemory, LeavingARoomTwiceStoresItOnceAndReplacesTheSnapshot) {
    start(1);
    walkTo(2);
    ASSERT_EQ(memory->rooms.size(), 1u);
    auto first = memory->rooms.at("Room 1");
    EXPECT_EQ(first->roomID, "Room 1");

    walkTo(1);  // rebuilt from memory
    EXPECT_EQ(playerObject->position().xy(), (Vec2{5, 0}));  // at "SP2", beside the door back
    walkTo(2);
    ASSERT_EQ(memory->rooms.size(), 2u);
    EXPECT_NE(memory->rooms.at("Room 1"), first);  // replaced, not edited
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// Arriving from room 3 the player leaves through a door at the very spot where room 2 keeps its
// own door west. It must land at its spawn point before room 2 is simulated, whatever the phase
// of the physics step when the door is reached, and room 2 must be rebuilt from its memory.
TEST_F(RoomMemory, ComingBackLandsAtTheSpawnPointAtAnyPhaseOfThePhysicsStep) {
    contents[2] = [](World& w) { place(w, "Prefabs/Rock", {0, 3}).name = "Rock"; };
    for (int phase = 0; phase < 3; ++phase) {
        memory->rooms.clear();
        start(1);
        walkTo(2);
        h.world.require("Rock").require<Rock>().hp = 1;
        walkTo(3);
        auto remembered = memory->rooms.at("Room 2");
        h.step(phase);
        walkTo(2);
        h.step(30);
        EXPECT_EQ(h.world.scenes().activeName(), "Room 2") << "phase " << phase;
        EXPECT_EQ(playerObject->position().xy(), (Vec2{5, 0})) << "at SP3, phase " << phase;
        EXPECT_EQ(memory->rooms.at("Room 2"), remembered) << "the memory is not overwritten, phase " << phase;
        auto rocks = h.world.findAll<Rock>();
        ASSERT_EQ(rocks.size(), 1u);
        EXPECT_LT(rocks[0]->hp, 2 + rocks[0]->random) << "the broken rock as remembered, phase " << phase;
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(RoomMemory, WhatWasUsedUpStaysUsedUp) {
    contents[1] = [](World& w) {
        place(w, "Prefabs/Enemy1", farAway).name = "Slime";
        place(w, "Prefabs/Heart", {2, 2}).name = "Heart";
        place(w, "Prefabs/brownstatue", {-2, 2}).name = "Plain statue";
        place(w, "Prefabs/brownstatue", {-2, -2}).name = "Odd statue";
        place(w, "Prefabs/statue", {0, -4}).name = "Statue";
    };
    start(1);
    auto& world = h.world;
    // Kill the slime (it leaves its corpse), take the heart, make one dropper of a kind rooms do not rebuild.
    auto& slime = world.require("Slime").require<Enemy>();
    slime.hp = player->dmg;
    slime.Hit();
    world.destroy(world.require("Heart"));
    world.require("Odd statue").require<HealthDropper>().type = static_cast<Dropper>(7);
    world.require("Statue").getInChildren<CheckPointController>()->isUsed = true;
    h.step(5);
    ASSERT_EQ(world.find("Slime"), nullptr);

    walkTo(2);
    walkTo(1);

    auto enemies = world.findAll<Enemy>();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->enemyType, Enemy_Type::ENEMY1_CORPSE);
    EXPECT_EQ(countOf<HealthItem>(), 0);
    EXPECT_EQ(countOf<HealthDropper>(), 1);  // the odd kind is gone after this first restore
    auto statues = world.findAll<CheckPointController>();
    ASSERT_EQ(statues.size(), 1u);
    EXPECT_TRUE(statues[0]->isUsed);
    EXPECT_TRUE(statues[0]->object().parent()->require<Animator>().getBool("IsActive"));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// Whether a statue writes the save is the room's setting: rebuilt from the one template (which
// saves), a statue that only keeps the place still only keeps it, after a round trip as after a
// respawn, and one that saves still saves.
TEST_F(RoomMemory, AStatueThatKeepsThePlaceWithoutSavingNeverSavesAfterARoundTripOrARespawn) {
    contents[1] = [](World& w) {
        auto& resting = place(w, "Prefabs/statue", {0, -4});
        resting.name = "Resting statue";
        resting.getInChildren<CheckPointController>()->savecheck = false;
        place(w, "Prefabs/statue", {4, -4}).name = "Saving statue";
    };
    start(1);
    auto savecheckAt = [&](Vec2 at) {
        for (auto* c : h.world.findAll<CheckPointController>())
            if (Vec2::distance(c->object().parent()->position().xy(), at) < 0.01f) return std::optional<bool>(c->savecheck);
        return std::optional<bool>();
    };
    auto touch = [&](Vec2 at) {
        for (auto* c : h.world.findAll<CheckPointController>())
            if (Vec2::distance(c->object().parent()->position().xy(), at) < 0.01f) c->onTriggerEnter(*playerObject);
    };
    walkTo(2);
    walkTo(1);
    ASSERT_EQ(h.world.find("Resting statue"), nullptr) << "rebuilt from the template";
    EXPECT_EQ(savecheckAt({0, -4}), false);
    EXPECT_EQ(savecheckAt({4, -4}), true);
    touch({0, -4});
    ASSERT_TRUE(player->checkPoint);
    EXPECT_FALSE(game::saveFileExists(dataDir)) << "the resting statue keeps the place, no more";

    // Back at that checkpoint after a death: the room is rebuilt from it, with the same settings.
    player->untouchable = false;
    player->hp = 0;
    player->isDead = true;
    player->GetCheckpoint();
    h.step(60);
    EXPECT_EQ(savecheckAt({0, -4}), false);
    touch({4, -4});
    EXPECT_TRUE(game::saveFileExists(dataDir)) << "the other one still saves";
}

// An enemy killed in the very frame its room is stored is remembered by its corpse alone, and a
// corpse lies where its enemy was, even one killed before its first frame.
TEST_F(RoomMemory, AKilledEnemyIsRememberedOnlyAsItsCorpseWhereItWas) {
    start(1);
    auto& slime = place(h.world, "Prefabs/Enemy1", {5, 3}).require<Enemy>();
    slime.hp = player->dmg;
    slime.Hit();  // before its first frame: never measured
    memory->addCurrentRoom();
    const auto& stored = memory->rooms.at("Room 1")->esa_list;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].enemyType, Enemy_Type::ENEMY1_CORPSE);
    EXPECT_EQ(stored[0].pos, (Vec2{5, 3}));
}

TEST_F(RoomMemory, KeysComeBackUnderRecreatedCarriersButKeyholdersBringTheirOwn) {
    contents[1] = [](World& w) {
        auto& slime = place(w, "Prefabs/Enemy1", farAway);
        w.templates().instantiate("Prefabs/EnemyKey", slime);
        place(w, "Prefabs/Enemy1", farAway + Vec2{3, 0});
        place(w, "Prefabs/Keyholder", farAway + Vec2{-3, 0});
    };
    start(1);
    walkTo(2);
    walkTo(1);

    int carriersWithOneKey = 0, withoutKey = 0, keyholders = 0;
    for (auto* e : h.world.findAll<Enemy>()) {
        int keys = static_cast<int>(e->object().getAllInChildren<EnemyKeyHolder>(true).size());
        if (e->enemyType == Enemy_Type::KEYHOLDER) {
            ++keyholders;
            EXPECT_EQ(keys, 1) << "a keyholder carries its template's key and no added one";
        } else if (keys == 1) {
            ++carriersWithOneKey;
        } else {
            EXPECT_EQ(keys, 0);
            ++withoutKey;
        }
    }
    EXPECT_EQ(keyholders, 1);
    EXPECT_EQ(carriersWithOneKey, 1);
    EXPECT_EQ(withoutKey, 1);
    EXPECT_EQ(static_cast<int>(h.world.findAllWithTag("EnemyKey").size()), 2);
}

TEST_F(RoomMemory, RecreatedThingsKeepTheirRecordedValues) {
    contents[1] = [](World& w) {
        place(w, "Prefabs/Rock", {3, 3}).name = "Rock";
        auto& ball = place(w, "Prefabs/Spikeball", {-3, 3});
        ball.name = "Ball";
        ball.localScale = {1.5f, 1.5f, 1};
        ball.require<SpriteRenderer>().color = {1, 0, 0, 1};
        place(w, "Prefabs/Enemy2", farAway).name = "Bat";
    };
    start(1);
    auto& rock = h.world.require("Rock").require<Rock>();
    rock.hp = 40;
    auto& bat = h.world.require("Bat").require<Enemy>();
    bat.hp = 7;
    bat.shootTimer = 0.25f;
    walkTo(2);
    walkTo(1);

    auto rocks = h.world.findAll<Rock>();
    ASSERT_EQ(rocks.size(), 1u);
    const auto& recorded = memory->rooms.at("Room 1")->rock_list.at(0);
    // The restored values, then the rock's own start-up bonus on top of them again.
    float bonus = rocks[0]->hp - recorded.hp;
    EXPECT_GE(bonus, 0);
    EXPECT_LE(bonus, rocks[0]->random);
    EXPECT_NEAR(rocks[0]->hpMax - recorded.hpMax, bonus, 1e-4f) << "both sums round at their own size";

    auto balls = h.world.findAll<Spikeball>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(balls[0]->object().localScale, (Vec3{1.5f, 1.5f, 1}));
    EXPECT_EQ(balls[0]->object().require<SpriteRenderer>().color, (Color{1, 0, 0, 1}));

    auto enemies = h.world.findAll<Enemy>();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->enemyType, Enemy_Type::ENEMY2);
    EXPECT_FLOAT_EQ(enemies[0]->hp, 7);
    EXPECT_NEAR(enemies[0]->shootTimer, 0.25f, 1e-6f);  // out of range, so its timer stood still
}

TEST_F(RoomMemory, ARebuildThatFailsStillTakesTheCoverOff) {
    // A heart of the room's own making; rooms bring hearts back from the heart template.
    contents[1] = [](World& w) { w.create("Heart").add<HealthItem>(); };
    start(1);
    walkTo(2);
    // The heart's template breaks while the player is away.
    h.world.templates().define("Prefabs/Heart", json::parse(R"({"name": "Heart", "components": [{"type": "Nope"}]})"));
    walkTo(1);
    h.step(30);
    EXPECT_EQ(h.world.scenes().activeName(), "Room 1");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("room restore"), std::string::npos) << log.errors()[0];
    EXPECT_FLOAT_EQ(h.world.require("Room Transition").require<UIGroup>().alpha, 0);
    EXPECT_TRUE(playerObject->require<RigidBody>().simulated());
}

TEST(EnemyFactory, MakesOnlyTheKindsItHasTemplatesFor) {
    Headless h;
    registerGameComponents();
    const int pastTheTable = static_cast<int>(enemyKinds.back().kind) + 1;  // the first value without a row (20 today)
    for (int kind : {0, 10, 11, 12, 13, 19, pastTheTable, -1}) {
        enemySaveData r;
        r.enemyType = static_cast<Enemy_Type>(kind);
        EXPECT_EQ(GameData::createEnemy(h.world, r), nullptr) << kind;
    }
    EXPECT_TRUE(h.world.roots().empty());
}

TEST(EnemyFactory, WritesTheRecordOverTheTemplateButKeepsTheTemplatesKind) {
    Headless h;
    registerGameComponents();
    enemySaveData r;
    r.enemyType = Enemy_Type::LUMINARY;
    r.pos = {4, -2};
    r.health = 12;
    r.dashTimer = 0.5f;
    r.canDie = true;
    r.mass = 3;
    r.lineardrag = 1.5f;
    r.color = {0.5f, 0.5f, 1, 1};
    r.scalex = r.scaley = r.scalez = 2;
    SceneObject* boss = GameData::createEnemy(h.world, r);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->name, "Luminary");
    EXPECT_EQ(h.world.find("Luminary"), boss);
    EXPECT_EQ(boss->position(), (Vec3{4, -2, 0}));
    auto& e = boss->require<Enemy>();
    EXPECT_EQ(e.enemyType, Enemy_Type::LUMINARY);
    EXPECT_FLOAT_EQ(e.hp, 12);
    EXPECT_FLOAT_EQ(e.dashTimer, 0.5f);
    EXPECT_FLOAT_EQ(boss->require<RigidBody>().mass, 3);
    EXPECT_EQ(boss->localScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(boss->getInChildren<SpriteRenderer>()->color, r.color);

    // A corpse comes back from its position alone.
    enemySaveData corpse = r;
    corpse.enemyType = Enemy_Type::ENEMY1_CORPSE;
    SceneObject* c = GameData::createEnemy(h.world, corpse);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->position(), (Vec3{4, -2, 0}));
    EXPECT_NE(c->require<Enemy>().hp, 12);
    EXPECT_EQ(c->localScale, h.world.templates().instantiate("Prefabs/Enemy1corpse", Vec3{}).localScale);
}

}  // namespace
