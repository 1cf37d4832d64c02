/*
 * Checks how the player's health is shown, restored and dropped, in the small world of the
 * PlayerWorld fixture. Tests set health directly or let a spike ball do the damage, place hearts
 * within reach, and step a few frames so that contacts are felt. They then compare the health, the
 * bar's sprite, the sounds played and whether the heart is still alive.
 */
#include "engine/core/Fields.h"
#include "game/player/HealthDropper.h"
#include "game/player/HealthItem.h"
#include "tests/game/player/PlayerWorld.h"

using namespace engine;
using namespace game;
using testing_support::PlayerWorld;

using Health = PlayerWorld;

// Each boundary belongs to the lower fifth: 80.5 still shows sprite 0, while 80 shows sprite 1.
// Zero and below stay on sprite 4, the last one.
TEST_F(Health, BarShowsOneSpritePerFifthOfHealth) {
    struct Case { float hp; int sprite; };
    for (auto [hp, sprite] : {Case{100, 0}, {81, 0}, {80.5f, 0}, {80, 1}, {61, 1}, {60, 2}, {41, 2}, {40, 3},
                              {21, 3}, {20, 4}, {1, 4}, {0, 4}, {-5, 4}}) {
        player->hp = hp;
        bar->Hit();
        EXPECT_EQ(bar->spriteIndex(), sprite) << "hp " << hp;
        EXPECT_EQ(h.world.find("Health Bar")->require<UIImage>().sprite.frame, sprite) << "hp " << hp;
    }
    // A maximum of 100 shared among five sprites.
    EXPECT_FLOAT_EQ(bar->range, 20);
}

TEST_F(Health, BarAboveMaximumKeepsItsSpriteAndLooksHurtWhileThePlayerIs) {
    player->hp = 50;
    h.step();
    // The step before this put the bar on sprite 2, the one for 50; 120 has no sprite of its own,
    // so 2 must remain.
    player->hp = 120;
    h.step();
    EXPECT_EQ(h.world.find("Health Bar")->require<UIImage>().sprite.frame, 2);
    player->isHurt = true;
    h.step();
    auto& barObject = *h.world.find("Health Bar");
    EXPECT_EQ(barObject.require<UIImage>().color, (Color{0.7f, 0.3f, 0.25f, 1}));
    EXPECT_EQ(barObject.localScale, (Vec3{1.1f, 1.1f, 1}));
}

namespace {
// The returned reference dies with the heart, so tests that expect it to be taken hold on to its
// ref() instead.
SceneObject& heart(World& w, Vec2 at, int health = 20) {
    auto& o = w.create("Heart");
    o.localPosition = at;
    o.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.3f; });
    o.add<AudioSource>();
    o.add<HealthItem>([&](HealthItem& i) {
        i.health = health;
        i.audioIndex = {{"sounds/heart.wav"}};
    });
    return o;
}
}  // namespace

TEST_F(Health, HeartHealsUpToTheMaximumAndGoes) {
    struct Case { float hp; float after; };
    // A heart gives 20, so 90 would reach 110 and is capped at 100, while 50 becomes 70.
    for (auto [hp, after] : {Case{90, 100}, {50, 70}}) {
        player->hp = hp;
        playerObject->setPosition({0, 0, 0});
        auto ref = heart(h.world, {0.5f, 0}).ref();
        h.step(3);
        EXPECT_FLOAT_EQ(player->hp, after);
        EXPECT_FALSE(ref.alive());
    }
    EXPECT_EQ(plays("heart"), 2);
    EXPECT_TRUE(Audio::of(h.world).recentPlays().back().oneShot);  // outlives the heart
}

TEST_F(Health, HeartAtFullHealthStaysAndHealsAfterAHit) {
    auto& ball = spikeball({-3, 0});
    auto& h1 = heart(h.world, {0.5f, 0});
    auto ref = h1.ref();
    h.step(3);
    EXPECT_TRUE(ref.alive());
    EXPECT_FLOAT_EQ(player->hp, 100);
    // Hurt by the ball, then bump into the heart again.
    ball.setPosition({-0.5f, 0, 0});
    h.step(3);
    ASSERT_FLOAT_EQ(player->hp, 90);
    // Steps clear of the heart so that coming back makes a new contact; the first one began at
    // full health and was turned down.
    playerObject->setPosition({-1, 3, 0});
    h.step(3);
    playerObject->setPosition({0, 0, 0});
    h.step(3);
    EXPECT_FLOAT_EQ(player->hp, 100);
    EXPECT_FALSE(ref.alive());
}

// A heart dropped onto the fallen body (a statue broken by the last swing) stays for the way back:
// it never shows health in the bar beside "You died".
TEST_F(Health, AFallenPlayerTakesNoHeart) {
    player->hp = 0;
    player->isDead = true;
    auto ref = heart(h.world, {0.5f, 0}).ref();
    h.step(3);
    EXPECT_TRUE(ref.alive());
    EXPECT_FLOAT_EQ(player->hp, 0);
    EXPECT_EQ(plays("heart"), 0);
}

TEST_F(Health, HeartIgnoresAnythingButThePlayer) {
    // Below the maximum, so a heart wrongly triggered by the ball would show as 70.
    player->hp = 50;
    auto ref = heart(h.world, {5, 0}).ref();
    spikeball({5.5f, 0});
    h.step(3);
    EXPECT_TRUE(ref.alive());
    EXPECT_FLOAT_EQ(player->hp, 50);
}

TEST_F(Health, StatueLeavesExactlyOneDropAndOneEffect) {
    h.world.templates().define("Prefabs/Test Heart", json::parse(R"({"name": "Dropped Heart"})"));
    h.world.templates().define("Prefabs/Test Shards", json::parse(R"({"name": "Shards"})"));
    auto& statue = h.world.create("Statue");
    statue.localPosition = {3, 2, 0};
    statue.add<AudioSource>();
    auto& dropper = statue.add<HealthDropper>([](HealthDropper& d) {
        d.drop = {"Prefabs/Test Heart"};
        d.particles = {"Prefabs/Test Shards"};
        d.audioIndex = {{"sounds/statue_break.wav"}};
    });
    // Gives the statue a frame in the world before it is struck.
    h.step();
    dropper.Hit();
    dropper.Hit();  // two swings in one frame still break one statue
    h.step();
    EXPECT_EQ(h.world.find("Statue"), nullptr);
    int drops = 0, shards = 0;
    // Counts over all root objects, adding each name match as 0 or 1, so a second drop or effect
    // would show as 2.
    for (auto* r : h.world.roots()) {
        drops += r->name == "Dropped Heart";
        shards += r->name == "Shards";
        if (r->name == "Dropped Heart") {
            EXPECT_EQ(r->position(), (Vec3{3, 2, 0}));
        }
    }
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(shards, 1);
    EXPECT_EQ(plays("statue_break"), 1);
}

TEST_F(Health, HeartTouchedTwiceInOneStepHealsOnce) {
    player->hp = 50;
    auto& o = heart(h.world, {0.5f, 0});
    o.add<CircleCollider>([](CircleCollider& c) { c.radius = 0.25f; });  // a second shape, a second contact
    h.step(3);
    // One heal takes 50 to 70; a heal for each contact would give 90.
    EXPECT_FLOAT_EQ(player->hp, 70);
    EXPECT_EQ(plays("heart"), 1);
}
