// Continue after a death, with something still ramming the body: alive and whole from the very
// step Continue is pressed, untouchable until the room has been replaced, never dead again.
#include "engine/physics/RigidBody.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIImage.h"
#include "game/player/Player.h"
#include "game/state/Checkpoints.h"
#include "tests/game/ShippedGame.h"

using namespace engine;
using namespace game;

namespace {

struct DeadAmongSpikes {
    testing_support::ShippedGame g;
    Player* player = nullptr;

    // A fresh spike ball on the player: a new touch every time.
    void ram() {
        auto& ball = g.h.world.templates().instantiate("Prefabs/Spikeball", g.player().position());
        ball.require<RigidBody>().bodyType = BodyType::Kinematic;
    }

    explicit DeadAmongSpikes(bool checkpoint) {
        g.startPlaying();
        player = &g.player().require<Player>();
        if (checkpoint) createCheckPoint(std::make_shared<Checkpoint>(), g.player(), false);
        player->hp = 5;
        ram();
        g.h.step(3);
        EXPECT_TRUE(player->isDead);
        EXPECT_EQ(g.state(), GameState::DeathMenu);
        for (int f = 0; f < 60; ++f) ram(), g.h.step();  // the menu comes up, the dead body still rammed
        EXPECT_FLOAT_EQ(player->hp, 0) << "the dead take no hits";
        EXPECT_EQ(g.h.world.require("Health Bar").require<UIImage>().sprite, (Sprite{"healthbar.png", 5}))
            << "the bar shows no heart";
    }
};

}  // namespace

TEST(Respawn, ContinueAmongHazardsIsAliveAndWholeAtEveryStepAndNeverDiesAgain) {
    for (bool checkpoint : {false, true}) {
        SCOPED_TRACE(checkpoint ? "at a checkpoint" : "before any checkpoint");
        DeadAmongSpikes t(checkpoint);
        const std::string room = t.g.h.world.scenes().activeName();
        ASSERT_TRUE(t.g.click("Continue"));
        int frames = 0;
        bool replaced = false;
        for (; frames < 120 && !replaced; ++frames) {
            EXPECT_FALSE(t.player->isDead) << frames;
            EXPECT_FLOAT_EQ(t.player->hp, 100) << frames;
            t.ram();
            t.g.h.step();
            replaced = t.g.h.world.find("Blackout")->require<UIGroup>().alpha >= 1 &&
                       !t.player->isRespawning;
        }
        EXPECT_TRUE(replaced) << "the room came back";
        t.g.h.step(60);
        EXPECT_FALSE(t.player->isDead);
        EXPECT_EQ(t.g.state(), GameState::InGame) << "no second death menu";
        EXPECT_FLOAT_EQ(t.player->hp, 100);
        EXPECT_EQ(t.g.h.world.scenes().activeName(), room);
    }
}
