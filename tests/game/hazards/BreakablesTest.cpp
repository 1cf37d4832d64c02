/*
 * Hits rocks and stalagmites directly through `Hit`, and once through the player's swing, then
 * reads back health, sprite, sounds and dropped effects. The builders only place an object; a
 * frame has to be stepped before a rock has its bonus, band width and player, or a stalagmite its
 * look. A breaking object stays in the world until the next step, so the tests keep an object
 * reference where they must ask whether it is gone. Sounds are counted from the world's audio
 * record, effects by the name of the root objects they create.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/Rock.h"
#include "game/hazards/Stalagmite.h"
#include "tests/game/player/PlayerWorld.h"

using namespace engine;
using namespace game;
using testing_support::PlayerWorld;

namespace {

// The player of PlayerWorld hits for its default dmg of 10; effects are marker templates so they
// can be counted.
struct Breakables : PlayerWorld {
    Breakables() {
        h.world.templates().define("Prefabs/Test Chips", json::parse(R"({"name": "Chips"})"));
        h.world.templates().define("Prefabs/Test Rubble", json::parse(R"({"name": "Rubble"})"));
    }

    // A rock with a fixed bonus of 0 unless `bonus` is given, and `sprites` cells of rock.png.
    Rock& rock(Vec2 at, float hp, float hpMax, int sprites = 4, float bonus = 0) {
        auto& o = h.world.create("Rock");
        o.localPosition = at;
        o.add<SpriteRenderer>([](SpriteRenderer& s) { s.sprite = {"rock.png", 9}; });  // no band shows 9
        o.add<BoxCollider>([](BoxCollider& b) { b.size = {0.6f, 0.6f}; });
        o.add<AudioSource>();
        // `random` is the upper end of the bonus drawn when the rock starts. Leaving it at 0 keeps
        // `hp` and `hpMax` as given, which the tests with exact band numbers rely on.
        return o.add<Rock>([&](Rock& r) {
            r.hp = hp;
            r.hpMax = hpMax;
            r.random = bonus;
            for (int i = 0; i < sprites; ++i) r.rockSprite.push_back({"rock.png", i});
            r.myParticles = {"Prefabs/Test Chips"};
            r.audioIndex = {{"sounds/rock_hit.wav"}};
            r.audioDeathIndex = {{"sounds/rock_break.wav"}};
        });
    }

    Stalagmite& stalagmite(Vec2 at) {
        auto& o = h.world.create("Stalagmite");
        o.localPosition = at;
        o.add<SpriteRenderer>();
        o.add<BoxCollider>([](BoxCollider& b) { b.size = {0.6f, 0.6f}; });
        o.add<AudioSource>();
        return o.add<Stalagmite>([](Stalagmite& s) {
            s.particles = {"Prefabs/Test Rubble"};
            s.audioIndex = {{"sounds/rock_break.wav"}};
            s.spriteIndex = {{"stalagmite.png", 0}, {"stalagmite.png", 1}, {"stalagmite.png", 2}};
        });
    }

    int roots(const char* name) {
        // Looks at root objects only, so an effect spawned as a child of something else would not
        // be counted.
        return static_cast<int>(std::count_if(h.world.roots().begin(), h.world.roots().end(),
                                              [&](SceneObject* r) { return r->name == name; }));
    }
    static int frameOf(const Rock& r) { return r.object().require<SpriteRenderer>().sprite.frame; }
};

TEST_F(Breakables, RockBonusRaisesBothEndsByTheSameDraw) {
    std::set<float> bonuses;
    for (int i = 0; i < 20; ++i) {
        auto& r = rock({float(i) * 2, 5}, 50, 100, 4, 30);
        h.step();
        float bonus = r.hpMax - 100;
        EXPECT_GE(bonus, 0);
        EXPECT_LE(bonus, 30);
        // Health and maximum rise together, so the damage already taken stays at 50: a draw of 12
        // turns 50 of 100 into 62 of 112.
        EXPECT_NEAR(r.hp - 50, bonus, 1e-4f);
        EXPECT_NEAR(r.lostHealth, 50, 1e-4f);
        // One band is the maximum, bonus included, divided by the number of sprites: 112 / 4 = 28.
        EXPECT_FLOAT_EQ(r.range, r.hpMax / 4);
        EXPECT_EQ(r.numberOfSprites, 4);
        EXPECT_EQ(r.player.get(), playerObject);
        bonuses.insert(bonus);
    }
    EXPECT_GT(bonuses.size(), 10u);  // drawn per rock, not once
}

TEST_F(Breakables, RockShowsTheBandOfTheDamageBeforeEachHitAndBreaksAtExactlyZero) {
    auto& r = rock({3, 0}, 100, 100);  // four bands of 25
    // `r` dangles once the rock is destroyed, so its end is checked through this reference.
    auto ref = r.object().ref();
    h.step();
    // Damage before hit k is 10 (k - 1): the 10th hit leaves exactly 0.
    const int bands[] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3};
    for (int k = 0; k < 10; ++k) {
        r.Hit();
        EXPECT_EQ(frameOf(r), bands[k]) << "hit " << k + 1;
        EXPECT_FLOAT_EQ(r.lostHealth, 10.0f * float(k));
        // No step follows the tenth hit inside the loop, because the health of 0 is still read
        // from the rock below and the next step removes it.
        if (k < 9) {
            h.step();
            ASSERT_TRUE(ref.alive()) << "hit " << k + 1;
        }
    }
    EXPECT_FLOAT_EQ(r.hp, 0);
    h.step();
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(plays("rock_hit"), 10);
    EXPECT_EQ(plays("rock_break"), 1);
    EXPECT_TRUE(Audio::of(h.world).recentPlays().back().oneShot);  // heard after the rock is gone
    EXPECT_EQ(roots("Chips"), 10);
}

TEST_F(Breakables, FreshRockFromTheTemplateShowsFiftyLostPointsAtItsFirstHit) {
    auto& o = h.world.templates().instantiate("Prefabs/Rock", Vec3{3, 0, 0});
    h.step();
    auto& r = o.require<Rock>();
    ASSERT_GT(r.hpMax, 100);  // the bonus makes each band wider than 25
    r.Hit();
    // The template starts 50 points below its maximum. With a maximum of 112 the bands are 28
    // wide, so 50 falls in the second one, frame 1; at exactly 100 it would already open the
    // third.
    EXPECT_EQ(o.require<SpriteRenderer>().sprite, (Sprite{"rock.png", 1}));
    EXPECT_FLOAT_EQ(r.hp, r.hpMax - 60);
}

TEST_F(Breakables, RockPastItsBandsKeepsTheSpriteItShows) {
    struct Case { float hp; bool breaks; };
    // The damage before the hit is 100, 105 and -30, which all lie outside the four bands from 0
    // up to 100. The last rock still has 120 after the hit and so survives.
    for (auto [hp, breaks] : {Case{0, true}, {-5, true}, {130, false}}) {  // lost = hpMax, beyond it, below 0
        auto& r = rock({3, 0}, 100, 100);
        h.step();
        r.hp = hp;
        auto ref = r.object().ref();
        r.Hit();
        EXPECT_EQ(frameOf(r), 9) << "hp " << hp;
        h.step();
        EXPECT_EQ(ref.alive(), !breaks) << "hp " << hp;
        if (ref.alive()) h.world.destroyNow(r.object());
    }
}

TEST_F(Breakables, RockWithoutSpritesStillTakesHits) {
    auto& r = rock({3, 0}, 30, 100, 0);
    h.step();
    // With no sprites there is no band width to work out and `range` stays 0. The hit must still
    // take its 10 points and leave the sprite from the builder alone.
    EXPECT_FLOAT_EQ(r.range, 0);
    r.Hit();
    EXPECT_FLOAT_EQ(r.hp, 20);
    EXPECT_EQ(frameOf(r), 9);
}

TEST_F(Breakables, EachBreakableBreaksOnceWhenHitTwiceInOneFrame) {
    // With 10 health the first hit lands exactly on 0. The second arrives before the step that
    // removes the rock, so it finds a broken rock still present and must add no sound, no chips
    // and no second break.
    auto& r = rock({3, 0}, 10, 100);
    auto& s = stalagmite({-3, 0});
    h.step();
    r.Hit();
    r.Hit();  // two swings overlapping
    s.Hit();
    s.Hit();
    h.step();
    EXPECT_EQ(h.world.find("Rock"), nullptr);
    EXPECT_EQ(h.world.find("Stalagmite"), nullptr);
    EXPECT_EQ(plays("rock_hit"), 1);
    EXPECT_EQ(plays("rock_break"), 2);  // one rock, one stalagmite
    EXPECT_EQ(roots("Chips"), 1);
    EXPECT_EQ(roots("Rubble"), 1);
}

TEST_F(Breakables, StalagmiteTakesARandomLookAndBreaksAtOneHitWithSoundAndEffect) {
    std::set<int> looks;
    for (int i = 0; i < 12; ++i) {
        auto& s = stalagmite({float(i) * 2, 5});
        h.step();
        auto& sprite = s.object().require<SpriteRenderer>().sprite;
        EXPECT_EQ(sprite.sheet, "stalagmite.png");
        looks.insert(sprite.frame);
    }
    // Two different looks are enough to show a draw for each stalagmite; asking for all three
    // would make the test depend on luck.
    EXPECT_GT(looks.size(), 1u);

    auto& s = stalagmite({4, -2});
    h.step();
    s.Hit();
    h.step();
    EXPECT_EQ(plays("rock_break"), 1);
    auto& play = Audio::of(h.world).recentPlays().back();
    EXPECT_TRUE(play.oneShot);
    EXPECT_EQ(play.position, (Vec3{4, -2, 0}));
    auto* rubble = h.world.find("Rubble");
    ASSERT_NE(rubble, nullptr);
    EXPECT_EQ(rubble->position(), (Vec3{4, -2, 0}));
    // The twelve from the loop above still stand; the thirteenth was the one hit.
    EXPECT_EQ(h.world.findAll<Stalagmite>().size(), 12u);  // only the one hit is gone
}

TEST_F(Breakables, SwingHitsTheRockAndTheStalagmiteItTouches) {
    h.step(15);
    // The boxes are 0.6 high and centred 0.3 above and below the player's line, so they meet at
    // its height and a single swing can touch both.
    auto& r = rock({1.1f, 0.3f}, 100, 100);
    stalagmite({1.1f, -0.3f});
    h.step(2);
    press("J");
    h.step(3);
    EXPECT_FLOAT_EQ(r.hp, 90);
    EXPECT_EQ(h.world.findAll<Stalagmite>().size(), 0u);
    h.step(30);
    EXPECT_FLOAT_EQ(r.hp, 90);  // one swing, one hit
}

}  // namespace
