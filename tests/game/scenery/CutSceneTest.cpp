// The boss cut scene: what starts it, what it freezes and for how long, and how it hands play
// back when something it needs is missing or goes away.
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"
#include "game/scenery/CutScene.h"
#include "game/scenery/CutSceneTrigger.h"
#include "game/scenery/NPC.h"
#include "tests/game/player/PlayerWorld.h"

using namespace engine;
using namespace game;

namespace {

// The first room's cast, plus the boss room's cut scene, a trigger at (3, 0) and a boss far off.
struct BossRoom : testing_support::PlayerWorld {
    SceneObject* boss = nullptr;
    SceneObject* trigger = nullptr;
    CameraController* camera = nullptr;

    // The boss stands at (10, 5), far outside the 1 by 1 trigger box at (3, 0), so putting a body
    // at (3, 0) touches the trigger and nothing else of the scene. The closing step runs before
    // the test body, so every test begins with the new objects already in a running world.
    BossRoom() {
        h.world.create("Cut Scene").add<CutScene>();
        boss = &h.world.create("Luminary");
        boss->localPosition = {10, 5, 0};
        trigger = &h.world.create("Cut Scene Trigger");
        trigger->localPosition = {3, 0, 0};
        trigger->add<BoxCollider>([](BoxCollider& b) {
            b.isTrigger = true;
            b.size = {1, 1};
        });
        trigger->add<CutSceneTrigger>();
        camera = &h.world.require("Main Camera").require<CameraController>();
        h.step();
    }

    // This carries a body, a collider and the tag but no enemy behaviour, so it stays where a test
    // puts it and the trigger sees a plain body that is not the player.
    SceneObject& enemyAt(Vec2 at) {
        auto& o = h.world.create("Enemy1");
        o.tag = "Enemy";
        o.localPosition = at;
        o.add<RigidBody>();
        o.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.3f; });
        return o;
    }

    bool frozen() const { return !playerObject->require<RigidBody>().simulated(); }
    GameState state() const { return gm->gameState; }
    int npcCopies() const { return h.world.count<NPC>(); }

    // Steps until the trigger has fired; returns the game time of that frame.
    double enterTrigger() {
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
        // function returns a double. If the trigger does not fire within ten frames, the failure
        // is recorded and the caller carries on.
        EXPECT_TRUE(h.stepUntil([&] { return state() == GameState::Transition; }, 10));
        return h.world.time.time;
    }
};

}  // namespace

TEST_F(BossRoom, CameraOnTheBossWithTheLineThenBackOnThePlayerExactlyFourSecondsLater) {
    // The trigger goes after firing, which would leave the raw pointer dangling. The ref can still
    // be asked whether its object is alive.
    auto triggerRef = trigger->ref();
    playerObject->setPosition({3, 0, 0});
    h.input.keyDown("Right");  // held all through: the frozen player must not move
    enterTrigger();
    // Read after the trigger fired, since the held key may already have moved the player off x = 3
    // before the freeze. The later check compares for exact equality because a body that is not
    // simulated must not drift at all.
    const float frozenX = playerObject->position().x;

    EXPECT_TRUE(frozen());
    EXPECT_EQ(camera->target, boss);
    ASSERT_EQ(npcCopies(), 1);
    auto* npc = h.world.findFirst<NPC>();
    SceneObject& copy = npc->object();
    EXPECT_EQ(copy.parent(), boss);
    EXPECT_EQ(copy.position(), boss->position());
    EXPECT_TRUE(npc->visible);
    EXPECT_FALSE(copy.require<SpriteRenderer>().enabled()) << "only the text shows";
    auto* label = copy.getInChildren<WorldText>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Bring me your arms child...");

    h.step();
    EXPECT_FALSE(triggerRef.alive()) << "the trigger fires once";

    h.step(238);  // 4 s are 240 frames from the touch: this is the last frame before they have passed
    EXPECT_EQ(state(), GameState::Transition);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(playerObject->position().x, frozenX);
    EXPECT_NEAR(h.world.require("Main Camera").position().x, boss->position().x, 0.01f)
        << "the camera followed the boss meanwhile";

    // One step, then 238, then this one make 240 frames since the touch, which is 4 s at 60 frames
    // a second. Play must come back on this very frame.
    h.step();
    EXPECT_EQ(state(), GameState::InGame);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(camera->target, playerObject);
    EXPECT_EQ(npcCopies(), 0);
    // Right has been held since before the freeze, so no new key press is needed. Ten frames are a
    // sixth of a second, and passing 0.3 in that time takes a speed above 1.8 units a second.
    h.step(10);
    EXPECT_GT(playerObject->position().x, frozenX + 0.3f) << "the player walks again";
}

TEST_F(BossRoom, AnyBodyWalkingInStartsIt) {
    enemyAt({3, 0});
    enterTrigger();
    EXPECT_TRUE(frozen());
    EXPECT_EQ(camera->target, boss);
    h.step(CutScene::duration * 60);
    EXPECT_EQ(state(), GameState::InGame);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(camera->target, playerObject);
}

TEST_F(BossRoom, ADeadPlayerShovedInStartsNothingAndTheTriggerWaits) {
    player->isDead = true;
    gm->gameState = GameState::DeathMenu;
    playerObject->setPosition({3, 0, 0});
    h.step(10);
    EXPECT_EQ(state(), GameState::DeathMenu) << "the death menu stays the game's state";
    EXPECT_TRUE(trigger->activeInHierarchy());
    EXPECT_EQ(npcCopies(), 0);
}

TEST_F(BossRoom, TwoBodiesArrivingTogetherPlayItOnce) {
    // Both centres lie 0.2 from the middle of a box that reaches 0.5 each way, so both bodies are
    // inside on the same physics step and the trigger hears of two arrivals before it can go.
    enemyAt({3, 0.2f});
    playerObject->setPosition({3, -0.2f, 0});
    enterTrigger();
    EXPECT_EQ(npcCopies(), 1);
    h.step(CutScene::duration * 60);
    EXPECT_EQ(state(), GameState::InGame);
    EXPECT_FALSE(frozen());
}

TEST_F(BossRoom, WithTheBossAlreadyDeadPlayGoesOn) {
    h.world.destroy(*boss);
    h.step();
    LogCapture log;
    auto triggerRef = trigger->ref();
    playerObject->setPosition({3, 0, 0});
    h.input.keyDown("Right");
    h.step(5);
    EXPECT_FALSE(triggerRef.alive()) << "it still fires only once per visit";
    EXPECT_EQ(state(), GameState::InGame);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(camera->target, playerObject);
    EXPECT_EQ(npcCopies(), 0);
    EXPECT_GT(playerObject->position().x, 3.1f);
    // The streamed message is evaluated only when the check fails, which means there is an error
    // to show, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(BossRoom, BossKilledDuringItStillHandsBack) {
    playerObject->setPosition({3, 0, 0});
    enterTrigger();
    // The speaking copy is the boss's child and the camera is aimed at the boss, so both lose
    // their object halfway. The hand-back must not depend on either.
    h.world.destroy(*boss);
    h.step(CutScene::duration * 60);
    EXPECT_EQ(state(), GameState::InGame);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(camera->target, playerObject);
}

TEST_F(BossRoom, CutShortByItsObjectGoingStillHandsBack) {
    playerObject->setPosition({3, 0, 0});
    enterTrigger();
    h.world.destroy(h.world.require("Cut Scene"));
    // Two frames are far short of the scene's length, so the hand-back has to come from the cut
    // scene's own removal. The copy hangs on the boss, not on this object, and has to be cleared
    // as well.
    h.step(2);
    EXPECT_EQ(state(), GameState::InGame);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(camera->target, playerObject);
    EXPECT_EQ(npcCopies(), 0);
}

TEST_F(BossRoom, AMissingPieceIsReportedAndNeverFreezesThePlayer) {
    // The camera goes first, then the cut scene itself: either way nothing starts and the trigger
    // stays armed.
    struct Case { const char* missing; const char* reported; };
    // The passes build on each other: the camera is still gone when the cut scene is removed, yet
    // the second pass expects a single error naming CutScene. The camera pointer is left alone
    // here because its object goes in the first pass.
    for (auto [missing, reported] : {Case{"Main Camera", "'Main Camera'"}, {"Cut Scene", "CutScene"}}) {
        h.world.destroy(h.world.require(missing));
        // Moving the player out and stepping makes the next placement a fresh entry. The log
        // capture starts after that, so errors from the removal itself are not counted.
        playerObject->setPosition({0, 0, 0});
        h.step(3);
        LogCapture log;
        auto triggerRef = trigger->ref();
        playerObject->setPosition({3, 0, 0});
        h.step(5);
        EXPECT_EQ(state(), GameState::InGame) << missing;
        EXPECT_FALSE(frozen()) << missing;
        EXPECT_TRUE(triggerRef.alive()) << missing;
        // The player stands in the trigger for five frames, so a single error means one report for
        // the entry and not one a frame. ASSERT also guards the front() below.
        ASSERT_EQ(log.errors().size(), 1u) << missing;
        EXPECT_NE(log.errors().front().find(reported), std::string::npos) << log.errors().front();
    }
}
