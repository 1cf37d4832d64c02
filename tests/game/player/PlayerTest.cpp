#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/enemies/AttractOrb.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerAttack.h"
#include "tests/game/player/PlayerWorld.h"

using namespace engine;
using namespace game;
using testing_support::PlayerWorld;

using PlayerContacts = PlayerWorld;

TEST_F(PlayerContacts, SecondContactInTheSameStepIsIgnoredByTheHurtWindow) {
    spikeball({0.5f, 0});
    spikeball({-0.5f, 0});
    h.step(2);  // both touch in the first physics step
    EXPECT_FLOAT_EQ(player->hp, 90);
    EXPECT_TRUE(player->isHurt);
    EXPECT_EQ(plays("hurt1"), 1);
    h.step(9);  // 0.15 s later the window has closed
    EXPECT_FALSE(player->isHurt);
}

TEST_F(PlayerContacts, AHitWhileRollingDoesNothingNotEvenASound) {
    press("K");
    ASSERT_TRUE(player->isRolling);
    EXPECT_EQ(plays("roll"), 1);
    auto& ball = spikeball({0.5f, 0});
    h.step(3);
    EXPECT_FLOAT_EQ(player->hp, 100);
    EXPECT_EQ(plays("hurt1"), 0);
    EXPECT_NEAR(ball.require<RigidBody>().velocity().x, 0, 1e-3);  // nor is the ball knocked away
}

TEST_F(PlayerContacts, LethalHitPlaysHitThenDeathAndOpensTheDeathMenuOnce) {
    player->hp = 5;
    spikeball({0.5f, 0}, 10);
    h.step(2);
    EXPECT_FLOAT_EQ(player->hp, 0) << "a hit takes what health there is, never more";
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(player->isHurt);
    auto& recent = Audio::of(h.world).recentPlays();
    ASSERT_GE(recent.size(), 2u);
    EXPECT_EQ(recent[recent.size() - 2].clip, "sounds/hurt1.wav");
    EXPECT_EQ(recent.back().clip, "sounds/death.wav");
    EXPECT_EQ(gm->gameState, GameState::DeathMenu);
    auto* deathMenu = SceneObject::findObject(h.world.require("Menu_UIPanel"), "Death_menu");
    EXPECT_TRUE(deathMenu->activeSelf());
    EXPECT_EQ(bar->spriteIndex(), 4);
    EXPECT_EQ(h.world.find("Health Bar")->require<UIImage>().sprite, (Sprite{"healthbar.png", 4}));
    // The death menu leaves the body and the animation running, so the "dead" animation plays.
    EXPECT_TRUE(playerObject->require<RigidBody>().simulated());
    EXPECT_TRUE(h.world.find("Player Sprite")->require<Animator>().enabled());

    h.step(150);  // the menu's fade has finished
    float alpha = deathMenu->require<UIGroup>().alpha;
    EXPECT_FLOAT_EQ(alpha, 1);

    // The dead take no hits: no sound, no damage, no second death menu.
    int deaths = plays("death");
    spikeball({0, 0.5f}, 10);
    h.step(2);
    EXPECT_FLOAT_EQ(player->hp, 0);
    EXPECT_EQ(plays("death"), deaths);
    EXPECT_EQ(plays("hurt1"), 1);
    EXPECT_FLOAT_EQ(deathMenu->require<UIGroup>().alpha, 1);  // not faded in again from 0
    EXPECT_FLOAT_EQ(bar->hp, 0);
}

TEST_F(PlayerContacts, UntouchablePlayerTakesNoDamage) {
    player->untouchable = true;
    spikeball({0.5f, 0});
    h.step(3);
    EXPECT_FLOAT_EQ(player->hp, 100);
}

using PlayerMovement = PlayerWorld;

TEST_F(PlayerMovement, DiagonalInputIsNotNormalised) {
    auto distanceAfterHolding = [&](std::initializer_list<const char*> keys) {
        playerObject->setPosition({0, 0, 0});
        h.step();
        for (auto* k : keys) h.input.keyDown(k);
        h.step(60);
        for (auto* k : keys) h.input.keyUp(k);
        Vec3 p = playerObject->position();
        h.step();
        return Vec2(p.x, p.y);
    };
    Vec2 straight = distanceAfterHolding({"Right"});
    Vec2 diagonal = distanceAfterHolding({"Right", "Up"});
    EXPECT_GT(straight.x, 3.5f);
    EXPECT_NEAR(diagonal.x, diagonal.y, 1e-3f);
    EXPECT_NEAR(diagonal.magnitude() / straight.magnitude(), std::sqrt(2.0f), 0.01f);
    EXPECT_EQ(player->movement, (Vec2{0, 0}));
}

TEST_F(PlayerMovement, FacingFollowsHorizontalInputAndMirrorsTheSwing) {
    h.input.keyDown("Left");
    h.step();
    EXPECT_EQ(playerObject->localScale, (Vec3{-1, 1, 0}));
    h.input.keyUp("Left");
    h.step(15);
    press("J");
    auto* swing = playerObject->getInChildren<PlayerAttack>();
    ASSERT_NE(swing, nullptr);
    EXPECT_LT(swing->object().position().x, playerObject->position().x);  // on the left side
    h.input.keyDown("D");
    h.step();
    EXPECT_EQ(playerObject->localScale, (Vec3{1, 1, 0}));
    EXPECT_GT(swing->object().position().x, playerObject->position().x);
}

TEST_F(PlayerMovement, InputIsReadOnlyInPlay) {
    gm->gameState = GameState::PauseMenu;
    h.input.keyDown("Right");
    h.step(30);
    EXPECT_EQ(player->movement, (Vec2{0, 0}));
    EXPECT_NEAR(playerObject->position().x, 0, 1e-4f);
}

using PlayerAttacks = PlayerWorld;

TEST_F(PlayerAttacks, HoldingAttackStartsSwingsNoCloserThanTheCooldown) {
    std::vector<long long> starts;
    float last = player->cooldown;
    for (int i = 0; i < 90; ++i) {
        h.input.keyUp("J");
        h.input.keyDown("J");  // a fresh press every frame
        h.step();
        if (player->cooldown > last) starts.push_back(h.world.time.frameCount);
        last = player->cooldown;
    }
    ASSERT_GE(starts.size(), 3u);
    // Made before frame 1; 0.2 s of frames (12, give or take the float rounding of the frame
    // time) must pass before the first, and 0.3 s (18 frames) between two.
    EXPECT_GE(starts[0], 13);
    EXPECT_LE(starts[0], 14);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 18);
        EXPECT_LE(starts[i] - starts[i - 1], 19);
    }
}

TEST_F(PlayerAttacks, CooldownRunsDownInEveryState) {
    gm->gameState = GameState::MainMenu;
    h.step(30);
    gm->gameState = GameState::InGame;
    press("J");
    EXPECT_NE(playerObject->getInChildren<PlayerAttack>(), nullptr);
}

TEST_F(PlayerAttacks, SwingLivesExactlyItsAnimationAndPlaysASwingSound) {
    h.step(15);
    press("J");
    auto* swing = playerObject->getInChildren<PlayerAttack>();
    ASSERT_NE(swing, nullptr);
    auto ref = swing->object().ref();
    h.step();  // its first frame: the 0.25 s swing is scheduled from here
    EXPECT_EQ(plays("swing1") + plays("swing2"), 1);
    h.step(14);
    EXPECT_TRUE(ref.alive());
    h.step(1);
    EXPECT_FALSE(ref.alive());
}

TEST_F(PlayerAttacks, SwingKnocksTheBallAwayFromThePlayer) {
    h.step(15);
    auto& ball = spikeball({1.1f, 0});  // clear of the player's body, inside the swing
    h.step(2);
    press("J");
    h.step(3);
    EXPECT_GT(ball.require<RigidBody>().velocity().x, 0.5f);
    EXPECT_FLOAT_EQ(player->hp, 100);
}

using PlayerGone = PlayerWorld;

TEST_F(PlayerGone, BallsAndOrbsSayThePlayerIsMissingInsteadOfReadingIt) {
    auto& ball = spikeball({3, 0});
    auto& orb = h.world.create("Orb");
    orb.localPosition = {-3, 0};
    orb.add<RigidBody>();
    orb.add<AttractOrb>();
    h.step();
    ASSERT_EQ(ball.require<Spikeball>().player.get(), player);
    ASSERT_EQ(orb.require<AttractOrb>().player.get(), player);

    LogCapture log;
    h.world.destroy(*playerObject);
    h.step(2);
    EXPECT_FALSE(ball.require<Spikeball>().player);
    EXPECT_FALSE(orb.require<AttractOrb>().player);
    for (const char* who : {"Spikeball on 'Spikeball'", "AttractOrb on 'Orb'"})
        EXPECT_EQ(std::count_if(log.errors().begin(), log.errors().end(),
                                [&](const std::string& l) { return l.starts_with(who) && l.ends_with("the player"); }),
                  1)
            << who;  // one frame after the player went
}

// The numbers of the roll a player feels: 0.375 s of rolling, 22 or 23 frames at 60 a second
// (the wait ends on the first frame at or past it), and a new roll no sooner than 0.5 s (30
// frames) after the last began, however often the key goes down.
TEST_F(PlayerMovement, TheRollLastsThreeEighthsOfASecondAndItsCooldownHolds) {
    std::vector<long long> starts;
    int rollingFrames = 0;
    bool was = false;
    for (int i = 0; i < 100; ++i) {
        h.input.keyUp("K");
        h.input.keyDown("K");  // a fresh press every frame
        h.step();
        if (player->isRolling && !was) starts.push_back(h.world.time.frameCount);
        if (player->isRolling && starts.size() == 1) ++rollingFrames;
        was = player->isRolling;
    }
    EXPECT_GE(rollingFrames, 22);
    EXPECT_LE(rollingFrames, 23);
    ASSERT_EQ(starts.size(), 4u);  // frames 1, 31, 61, 91
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 30);
    EXPECT_EQ(plays("roll"), 4);
    EXPECT_FLOAT_EQ(player->speed, 6) << "rolling speed while the fourth roll runs";
}

// A hit that leaves exactly nothing kills; one that leaves anything does not.
TEST_F(PlayerContacts, AHitThatLeavesExactlyZeroKills) {
    struct Case { float hp; bool dies; };
    for (auto [hp, dies] : {Case{10.5f, false}, Case{10, true}}) {
        SCOPED_TRACE(hp);
        player->hp = hp;
        auto& ball = spikeball({0.5f, 0}, 10);
        h.step(2);
        EXPECT_EQ(player->isDead, dies);
        EXPECT_FLOAT_EQ(player->hp, dies ? 0 : 0.5f);
        EXPECT_EQ(gm->gameState, dies ? GameState::DeathMenu : GameState::InGame);
        h.world.destroyNow(ball);
        h.step(10);
    }
}

// A swing begun just before a fatal blow lives on for its quarter second: it strikes what comes
// into it while the player stands, and nothing once the player has fallen.
TEST_F(PlayerAttacks, ASwingStrikesNothingOnceThePlayerHasFallen) {
    for (bool falls : {false, true}) {
        SCOPED_TRACE(falls ? "fallen" : "standing");
        h.step(30);  // the sword ready again
        press("J");
        ASSERT_NE(playerObject->getInChildren<PlayerAttack>(), nullptr);
        if (falls) {
            player->hp = 0;
            player->Hit();
            ASSERT_TRUE(player->isDead);
        }
        auto& slime = h.world.templates().instantiate("Prefabs/Enemy1", Vec3{0.8f, 0, 0}).require<Enemy>();
        const float before = slime.hp;
        h.step(3);
        EXPECT_EQ(slime.hp < before, !falls);
        h.world.destroyNow(slime.object());
    }
}
