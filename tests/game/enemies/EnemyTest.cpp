/*
 * Exercises how an enemy measures, moves, attacks, takes hits and dies, using small enemies built
 * in code. A test places an enemy near the player, sets its fields in a callback before the first
 * frame, steps the world in frames of 1/60 s, and then reads fields, velocities, shot counts and
 * the record of played sounds. The aliases of EnemyWorld only group the tests by subject. Where
 * several cases run in one test they share a world, so a case removes its enemies before the next
 * and, where sounds are counted exactly, clears the sound record too.
 */
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/attacks/LiveShots.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Spikeball.h"
#include "game/player/PlayerAttack.h"
#include "tests/game/enemies/EnemyWorld.h"

using namespace engine;
using namespace game;
using testing_support::EnemyWorld;
using E = Enemy_Type;

// ---- measuring and moving -------------------------------------------------------------------

using EnemyMeasure = EnemyWorld;

// The vector is a unit vector from the player to the enemy: from (0, 0) to (3, 4) the distance is
// 5, which gives (3/5, 4/5) = (0.6, 0.8). Code that moves an enemy towards the player therefore
// has to negate it. Zero speed keeps the enemy where it was measured.
TEST_F(EnemyMeasure, VectorToPlayerPointsAwayFromThePlayer) {
    auto& e = enemy(E::ENEMY2, {3, 4}, [](Enemy& en) { en.speed = 0; });
    h.step();
    EXPECT_NEAR(e.vectorToPlayer.x, 0.6f, 1e-5f);
    EXPECT_NEAR(e.vectorToPlayer.y, 0.8f, 1e-5f);
    EXPECT_NEAR(e.dist, 5, 1e-5f);
    EXPECT_EQ(e.myVector, (Vec2{e.myX, e.myY}));
    EXPECT_EQ(e.playerVector, (Vec2{0, 0}));
}

// The enemy stands to the right of the player at x = 3, so a negative x velocity is an approach
// and a positive one a retreat. ENEMY2 and ENEMY3 get an evadeDist of 4, which puts the player
// inside it and makes them back off; the others get 1 or 2 and close in.
TEST_F(EnemyMeasure, ChaseAndDashPullTowardsThePlayerEvadeAndKnockbackPushAway) {
    struct Case { E kind; bool dashNow; float evadeDist; float sign; };
    for (auto [kind, dashNow, evadeDist, sign] : {Case{E::ENEMY1, false, 2, -1}, Case{E::ENEMY1, true, 2, -1},
                                                 Case{E::ENEMY2, false, 4, +1}, Case{E::ENEMY3, false, 4, +1},
                                                 Case{E::LUMINARY, false, 1, -1}}) {
        auto& e = enemy(kind, {3, 0}, [&](Enemy& en) {
            en.evadeDist = evadeDist;
            // A timer equal to its cooldown already makes the dash due, so it happens in the
            // single frame stepped below.
            if (dashNow) en.dashCD = 0, en.dashTimer = 0;
        });
        h.step();
        Vec2 v = velocityOf(e);
        EXPECT_GT(v.x * sign, 0) << static_cast<int>(kind);
        EXPECT_NEAR(v.y, 0, 1e-4f);
        if (dashNow) { EXPECT_GT(-v.x, e.dashSpeed * 0.9f); }  // the dash impulse, not just a frame of chase
        e.Knockback();
        // The knock-back is added to the velocity the enemy already has, along the vector measured
        // in the last step. Comparing with the earlier v.x keeps the check valid for approaching
        // and retreating kinds alike; the 0.99 leaves room for rounding.
        EXPECT_GT(velocityOf(e).x, v.x + e.knockback * 0.99f);
        h.world.destroyNow(e.object());
    }
}

// At distance zero there is no direction to normalise, and the result has to be a zero vector, not
// NaN, which would spread into velocity and position. The enemy has no collider here, because
// contact with the player would push the two apart and hide the case.
TEST_F(EnemyMeasure, AnEnemyRightOnThePlayerAddsNothing) {
    auto& e = enemy(E::ENEMY1, {0, 0}, [](Enemy& en) { en.dashCD = 0; }, /*collider=*/false);
    h.step();
    EXPECT_EQ(e.vectorToPlayer, (Vec2{0, 0}));
    EXPECT_EQ(plays("spit"), 1);  // it did dash, along a zero vector
    e.Hit();
    h.step(5);
    EXPECT_EQ(velocityOf(e), (Vec2{0, 0}));
    EXPECT_EQ(e.object().position(), (Vec3{0, 0, 0}));
}

// ---- range and timers -----------------------------------------------------------------------

using EnemyRange = EnemyWorld;

// Both timers start at 3 against a cooldown of 2, so both attacks are overdue from the start. At
// distance 8 the enemies are out of range and the timers must stay at exactly 3 for a whole
// second; at distance 4 both attacks go off in one frame.
TEST_F(EnemyRange, OutOfRangeNothingAdvancesAndAPastDueTimerFiresOnTheFirstFrameInRange) {
    auto& dasher = enemy(E::ENEMY1, {8, 0}, [](Enemy& en) {
        en.dash = true, en.dashTimer = 3, en.dashCD = 2;
    });
    auto& shooter = enemy(E::ENEMY2, {0, 8}, [](Enemy& en) {
        en.shoot = true, en.shootTimer = 3, en.shootCD = 2, en.speed = 0;
    });
    h.step(60);
    EXPECT_FLOAT_EQ(dasher.dashTimer, 3);
    EXPECT_FLOAT_EQ(shooter.shootTimer, 3);
    EXPECT_FALSE(dasher.isRunning);
    EXPECT_EQ(plays("spit"), 0);
    EXPECT_EQ(shots(), 0);
    EXPECT_EQ(velocityOf(dasher), (Vec2{0, 0}));

    dasher.object().setPosition({4, 0, 0});
    shooter.object().setPosition({0, 4, 0});
    h.step();
    EXPECT_TRUE(dasher.isRunning);
    // Attacking resets the timer to zero and picks a new cooldown. For the shot it lies between
    // shootDelay and shootRandCD; for the dash only the upper bound is checked.
    EXPECT_FLOAT_EQ(dasher.dashTimer, 0);
    EXPECT_LE(dasher.dashCD, dasher.dashRandCD);
    EXPECT_EQ(shots(), 1);
    EXPECT_FLOAT_EQ(shooter.shootTimer, 0);
    EXPECT_GE(shooter.shootCD, shooter.shootDelay);
    EXPECT_LE(shooter.shootCD, shooter.shootRandCD);
    EXPECT_EQ(plays("spit"), 2);  // the dash and the shot
}

// With the timer and cooldown both zero the first dash is due although dash was never switched on.
// After it the cooldown is above zero and the timer no longer advances, so two seconds pass
// without a second dash.
TEST_F(EnemyRange, WithDashOffTheDefaultsDashOnceOnTheFirstFrameInRange) {
    auto& e = enemy(E::ENEMY1, {4, 0}, [](Enemy& en) { en.dashCD = 0, en.dashTimer = 0; });
    h.step(120);
    EXPECT_EQ(plays("spit"), 1);
    EXPECT_FLOAT_EQ(e.dashTimer, 0);
    EXPECT_GT(e.dashCD, 0);
}

// Here the same zero timer and zero cooldown do not lead to a shot, unlike the dash above. The
// timer also stays at zero, so the cooldown is never passed. Both speeds are zero so that the
// enemy remains at 1.5, close enough to attack.
TEST_F(EnemyRange, WithShootOffNothingIsEverShot) {
    for (E kind : {E::ENEMY2, E::ENEMY3, E::ENEMYCOLLECTOR, E::LUMINARY}) {
        auto& e = enemy(kind, {1.5f, 0}, [](Enemy& en) {
            en.shootCD = 0, en.shootTimer = 0, en.speed = 0, en.dashSpeed = 0;
        });
        h.step(120);
        EXPECT_EQ(shots(), 0) << static_cast<int>(kind);
        EXPECT_FLOAT_EQ(e.shootTimer, 0);
        h.world.destroyNow(e.object());
    }
}

// ---- shots ----------------------------------------------------------------------------------

using EnemyShots = EnemyWorld;

// The shooter is straight above the player, so the aimed shot must fly down at the full
// shootSpeed: (0, -7). It has no parent, so it does not move along with the shooter. The timer of
// 1 is past the zero cooldown, which fires the shot in the first frame.
TEST_F(EnemyShots, AimedShotFliesAtWhereThePlayerWas) {
    auto& e = enemy(E::ENEMY2, {0, 4}, [](Enemy& en) {
        en.shootCD = 0, en.shootTimer = 1, en.speed = 0, en.shootSpeed = 7;
    });
    h.step();
    auto shot = h.world.findFirst<Enemy3Projectile>();
    ASSERT_NE(shot, nullptr);
    Vec2 v = shot->object().require<RigidBody>().velocity();
    EXPECT_NEAR(v.x, 0, 1e-4f);
    EXPECT_NEAR(v.y, -7, 1e-4f);
    EXPECT_EQ(shot->object().parent(), nullptr);
    EXPECT_EQ(e.a->lastPlayed().path, "sounds/spit.wav");  // on its own source, not one-shot
}

TEST_F(EnemyShots, SprayHasExactlyTheSumOfBothPartsAtWholeAnglesAndOurSpeed) {
    struct Case { int randPLimit, pBase, expected; };
    // The count is limit plus base, with nothing fired when the sum is not positive: 3 + 3 gives 6
    // shots, while -3 + 1 gives -2 and so none. An empty volley still resets the timer and picks a
    // new cooldown, as the checks after the loop require.
    for (auto [limit, base, expected] : {Case{3, 3, 6}, Case{0, 1, 1}, Case{2, 0, 2}, Case{0, 0, 0}, Case{-3, 1, 0}}) {
        auto& e = enemy(E::ENEMY3, {0, 3}, [&](Enemy& en) {
            en.randPLimit = limit, en.pBase = base;
            en.shootCD = 0.5f, en.shootTimer = 1, en.speed = 0, en.shootSpeed = 4;
        });
        h.step();
        auto all = h.world.findAll<Enemy3Projectile>();
        EXPECT_EQ(static_cast<int>(all.size()), expected) << limit << " + " << base;
        for (auto* s : all) {
            float deg = s->object().rotation();
            // A whole number of degrees equals its own floor. The range is half open, so 360 may
            // not appear beside 0 as a second name for the same direction.
            EXPECT_EQ(deg, std::floor(deg));
            EXPECT_GE(deg, 0);
            EXPECT_LT(deg, 360);
            EXPECT_FLOAT_EQ(s->shootSpeed, 4);
        }
        EXPECT_FLOAT_EQ(e.shootTimer, 0);
        EXPECT_GE(e.shootCD, e.shootDelay);
        h.step(3);
        // Launched from inside the shooter and beside each other, yet none broke on them.
        EXPECT_EQ(shots(), expected);
        // A shot flies along its own rotation: at 90 degrees a speed of 4 gives (0, 4). This is
        // read after three more frames, so it also shows that nothing has deflected or slowed the
        // shots.
        for (auto* s : h.world.findAll<Enemy3Projectile>()) {
            float rad = s->object().rotation() * 3.14159265f / 180;
            Vec2 v = s->object().require<RigidBody>().velocity();
            EXPECT_NEAR(v.x, 4 * std::cos(rad), 1e-3f);
            EXPECT_NEAR(v.y, 4 * std::sin(rad), 1e-3f);
            h.world.destroyNow(s->object());
        }
        h.world.destroyNow(e.object());
    }
}

// The odds equal those of drawing a limit from 3, 4 or 5 afresh before each further shot. Stopping
// at three needs a 3, which is 1/3. Stopping at four needs no 3 and then no 5, which is 2/3 × 2/3
// = 4/9. The remaining 2/9 reach five.
TEST_F(EnemyShots, ParentedVolleySizeIsThreeFourOrFiveAtOneThirdFourNinthsTwoNinths) {
    auto& e = enemy(E::ENEMYCOLLECTOR, {0, 2.5f}, [](Enemy& en) { en.speed = 0, en.dashSpeed = 0, en.shootCD = 0; });
    std::map<std::size_t, int> sizes;
    const int volleys = 900;
    for (int i = 0; i < volleys; ++i) {
        // A timer far past the cooldown forces a volley in every frame. The children are destroyed
        // below, so the next count holds one volley only.
        e.shootTimer = 100;
        h.step();
        auto kids = e.object().children();
        ++sizes[kids.size()];
        for (auto* k : kids) {
            EXPECT_EQ(k->position().xy(), e.object().position().xy());
            h.world.destroyNow(*k);
        }
        ASSERT_EQ(e.shootTimer, 0);
    }
    // This comes before the lookups because operator[] on a map adds a missing key, which would
    // change the size. Of 900 volleys 300, 400 and 200 are expected; the margin of 45 is about
    // three standard deviations, as the widest is near 15.
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_NEAR(sizes[3], volleys / 3, 45);
    EXPECT_NEAR(sizes[4], volleys * 4 / 9, 45);
    EXPECT_NEAR(sizes[5], volleys * 2 / 9, 45);
}

// The middle case puts the player at exactly evadeDist, 2, where the boss must not act yet. With
// both speeds at zero the boss cannot drift over that boundary between placement and check. A dash
// by this kind shows as isRolling, and its shots are its children.
TEST_F(EnemyShots, BossRollsAndShootsOnlyStrictlyInsideEvadeDist) {
    struct Case { float distance; bool acts; };
    for (auto [distance, acts] : {Case{1.5f, true}, Case{2, false}, Case{2.5f, false}}) {
        auto& e = enemy(E::LUMINARY, {distance, 0}, [](Enemy& en) {
            en.evadeDist = 2, en.speed = 0, en.dashSpeed = 0;
            en.dash = true, en.dashCD = 0;
            en.shoot = true, en.shootCD = 0;
        });
        h.step(2);
        EXPECT_EQ(e.isRolling, acts) << distance;
        EXPECT_EQ(e.object().children().size() > 0, acts) << distance;
        if (!acts) { EXPECT_GT(e.shootTimer, 0); }  // keeps growing while the player stays out
        h.world.destroyNow(e.object());
    }
}

TEST_F(EnemyShots, BossShootsOnTheFirstFrameThePlayerComesCloserAndItsRollEnds) {
    auto& e = enemy(E::LUMINARY, {3, 0}, [](Enemy& en) {
        en.evadeDist = 2, en.speed = 0, en.dashSpeed = 0;
        en.dash = true, en.dashCD = 0.5f, en.shoot = true, en.shootCD = 0.5f;
    });
    // One second passes with cooldowns of half a second, so roll and shot are both overdue but
    // held back by the distance of 3. Moving to distance 1 must release both in the very next
    // frame.
    h.step(60);
    EXPECT_EQ(e.object().children().size(), 0u);
    EXPECT_FALSE(e.isRolling);
    e.object().setPosition({1, 0, 0});
    h.step();
    EXPECT_GT(e.object().children().size(), 0u);
    EXPECT_TRUE(e.isRolling);

    // A hit while rolling: no sound, no damage, no knock-back, no hurt window.
    float hp = e.hp;
    Vec2 v = velocityOf(e);
    e.Hit();
    EXPECT_FLOAT_EQ(e.hp, hp);
    EXPECT_EQ(plays("enemy_hit"), 0);
    EXPECT_EQ(velocityOf(e), v);
    EXPECT_FALSE(e.isHit);

    // Switching the dash off and setting a huge cooldown rules out a second roll, which would keep
    // isRolling set. The 23 frames make 0.383 s, just past the roll's 0.375 s.
    e.dash = false, e.dashCD = 1000;
    h.step(23);  // 0.375 s after the roll began
    EXPECT_FALSE(e.isRolling);
}

// ---- hits and deaths ------------------------------------------------------------------------

using EnemyHits = EnemyWorld;

// The enemy starts at rest on the player's right, so the hit leaves it with exactly its knockback
// of 5 along x. The velocity is read straight after Hit, before another physics step can change
// it.
TEST_F(EnemyHits, WithoutCanDieAHitSoundsOpensTheWindowAndKnocksBackButDoesNoDamage) {
    auto& e = enemy(E::ENEMY1_CORPSE, {3, 0}, [](Enemy& en) { en.canDie = false, en.knockback = 5; });
    h.step();
    e.Hit();
    EXPECT_FLOAT_EQ(e.hp, 20);
    EXPECT_EQ(plays("enemy_hit"), 1);
    EXPECT_TRUE(e.isHit);
    EXPECT_NEAR(velocityOf(e).x, 5, 1e-4f);
    EXPECT_EQ(named("Test Corpse"), 0);
}

// The window is counted from the first hit. After 8 frames (0.133 s) it is still open, and after
// 10 (0.167 s) it has closed. Had the second hit, at frame 5, restarted it, it would stay open
// until about frame 14.
TEST_F(EnemyHits, ASecondHitInsideTheWindowDoesNotLengthenIt) {
    auto& e = enemy(E::ENEMY1_CORPSE, {3, 0}, [](Enemy& en) { en.canDie = false; });
    h.step();
    e.Hit();
    h.step(5);
    e.Hit();
    h.step(3);
    EXPECT_TRUE(e.isHit);
    h.step(2);  // 10 frames after the first hit, more than 0.15 s
    EXPECT_FALSE(e.isHit);
    EXPECT_FLOAT_EQ(e.isHitTimer, 0);
}

TEST_F(EnemyHits, AHitThatReachesZeroKillsOnceAndLeavesOneCorpse) {
    struct Case { float hp; int corpses; };
    // A hit takes 10 health, and zero counts as dead: 10.5 leaves 0.5 and the enemy lives, 10
    // leaves 0 and it dies, 5 goes below zero and it dies as well.
    for (auto [hp, corpses] : {Case{10.5f, 0}, Case{10, 1}, Case{5, 1}}) {
        auto& e = enemy(E::ENEMY1_CORPSE, {3, 0}, [&](Enemy& en) { en.hp = hp; });
        // Smoke from an earlier case is not destroyed at the end of the loop, so the later check
        // compares with this count instead of expecting one.
        int smokes = named("Test Smoke");
        h.step();
        e.object().setPosition({3, 1, 0});  // moved since it was last measured: the corpse lies where it is
        e.Hit();
        EXPECT_EQ(named("Test Corpse"), corpses) << hp;
        if (corpses) {
            EXPECT_EQ(named("Test Smoke"), smokes + 1);
            EXPECT_EQ(plays("enemy_death"), 1);
            // The corpse carries an Enemy component too. It was created after the enemy, which is
            // still in the world at this point, so it is the second entry.
            auto* first = h.world.findAll<Enemy>()[1];
            EXPECT_EQ(first->object().position(), (Vec3{3, 1, 0}));
            h.step(2);
            EXPECT_EQ(h.world.findAll<Enemy>().size(), 1u);  // the enemy is gone, its corpse stays
        }
        for (auto* en : h.world.findAll<Enemy>()) h.world.destroyNow(en->object());
        engine::Audio::of(h.world).clearRecord();
    }
}

// Whatever strikes a dead enemy in the moment before it goes (a second swing in the same frame, a
// spike ball, a golem's rock blow, the player's own body) finds nothing: one death, one corpse,
// one smoke, one death sound, no further hit sound or knock-back, and the player is not hurt.
TEST_F(EnemyHits, NothingStrikesAnEnemyAlreadyDead) {
    // The ball needs no collider or place in the scene, because the case below calls
    // onCollisionEnter with it directly.
    auto& ballObject = keep(h.world.create("Ball"));
    ballObject.add<game::Spikeball>();
    struct Case {
        const char* what;
        std::function<void(Enemy&)> strike;
    };
    const Case cases[] = {
        {"a second swing", [](Enemy& e) { e.Hit(); }},
        {"a spike ball", [&](Enemy& e) { e.onCollisionEnter(ballObject); }},
        {"a golem's rock blow", [](Enemy& e) { e.EnemyRockHit(); }},
        {"the player's body", [&](Enemy& e) { player->onCollisionEnter(e.object()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With 5 health the first hit kills. The knockback and damagePlayer are set so that a
        // strike that did get through would show, as a changed velocity or as lost player health.
        auto& e = enemy(E::ENEMY1_CORPSE, {3, 0}, [](Enemy& en) { en.hp = 5, en.knockback = 5, en.damagePlayer = true; });
        const int smokes = named("Test Smoke");
        h.step();
        e.Hit();
        ASSERT_TRUE(e.dying);
        // The values are taken after the killing blow, which itself changes health and speed, so
        // that the checks below see what the second strike does and nothing else.
        const float hpLeft = e.hp, playerHp = player->hp;
        const Vec2 moving = velocityOf(e);
        c.strike(e);
        EXPECT_FLOAT_EQ(e.hp, hpLeft);
        EXPECT_EQ(velocityOf(e), moving);
        EXPECT_EQ(player->hp, playerHp);
        EXPECT_EQ(named("Test Corpse"), 1);
        EXPECT_EQ(named("Test Smoke"), smokes + 1);
        EXPECT_EQ(plays("enemy_death"), 1);
        EXPECT_EQ(plays("enemy_hit"), 1);
        EXPECT_EQ(plays("rock_hit"), 0);
        h.step(2);
        EXPECT_EQ(h.world.findAll<Enemy>().size(), 1u) << "only the corpse is left";
        for (auto* en : h.world.findAll<Enemy>()) h.world.destroyNow(en->object());
        engine::Audio::of(h.world).clearRecord();
    }
}

TEST_F(EnemyHits, TheRemovalWaitsDeathTimerTimesTheFrameTime) {
    auto& e = enemy(E::ENEMY1_CORPSE, {3, 0}, [](Enemy& en) { en.hp = 1, en.deathTimer = 60; });
    // An ObjectRef turns false once its object is destroyed, so it can still be asked after the
    // removal. The plain reference e would dangle by then.
    ObjectRef ref = &e.object();
    h.step();
    e.Hit();
    h.step(55);  // 60 × 1/60 s = 1 s
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->destroyPending());
    // The removal is due at 60 frames. Looking at 55 and at 65 leaves a few frames either way, so
    // rounding in the summed frame times cannot decide the result.
    h.step(10);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyHits, SpikeBallDamageByKindAndCanDie) {
    // A rock golem that can die takes the damage twice from one collision; the player's dmg counts.
    struct Case { E kind; bool canDie; float hp; };
    // From 50 health, a player's hit is worth 10: ENEMY1 drops to 40, or stays at 50 when it
    // cannot die. ENEMYROCK loses 10 even when it cannot die and 20 when it can. The 33 given to
    // the ball shows up in none of these results.
    for (auto [kind, canDie, hp] : {Case{E::ENEMY1, true, 40}, Case{E::ENEMY1, false, 50},
                                    Case{E::ENEMYROCK, true, 30}, Case{E::ENEMYROCK, false, 40}}) {
        // At x = 20 the enemy is far outside its range of the player, so it does not walk and the
        // ball's impact is the only thing that happens to it.
        auto& e = enemy(kind, {20, 0}, [&](Enemy& en) { en.hp = 50, en.canDie = canDie; });
        auto& ball = spikeball({18.6f, 0}, 33);
        h.step();
        ball.require<RigidBody>().setVelocity({6, 0});
        h.step(20);
        EXPECT_FLOAT_EQ(e.hp, hp) << static_cast<int>(kind) << " canDie " << canDie;
        EXPECT_GE(plays("rock_hit"), 1);  // the collision sound
        h.world.destroyNow(e.object());
        h.world.destroyNow(ball);
        engine::Audio::of(h.world).clearRecord();
    }
}

// The sword never hurts a rock golem; a clink and a spark where the blade meets it say so.
TEST_F(EnemyHits, TheSwingHitsEnemiesButGlancesOffARockGolem) {
    player->playerAttack = {"Prefabs/Player Attack"};  // the shipped swing, with its clink
    // The slime and the golem stand at the same distance on either side of the swing's middle
    // line, so one swing reaches both and the difference in health comes from their kinds alone.
    auto& slime = enemy(E::ENEMY1, {0.7f, 0.35f}, [](Enemy& en) { en.hp = 50, en.speed = 0; });
    auto& golem = enemy(E::ENEMYROCK, {0.7f, -0.35f}, [](Enemy& en) { en.hp = 50, en.speed = 0; });
    // A corpse lies on a trigger so nobody trips over it, yet the sword still finds it.
    auto& corpse = h.world.templates().instantiate("Prefabs/Enemy1corpse", Vec3{0.7f, 0, 0}).require<Enemy>();
    player->untouchable = true;
    h.step(15);
    press("J");
    h.step(3);
    EXPECT_FLOAT_EQ(slime.hp, 40);
    EXPECT_FLOAT_EQ(golem.hp, 50);
    EXPECT_FALSE(golem.isHit);
    EXPECT_TRUE(corpse.isHit);
    EXPECT_EQ(plays("clink"), 1) << "one clink, for the golem: the slime and the corpse make none";
    SceneObject* spark = h.world.find("Sword Clink");
    ASSERT_NE(spark, nullptr);
    EXPECT_NEAR(spark->position().x, 0.45f, 0.05f) << "where the blade meets the golem";
    EXPECT_NEAR(spark->position().y, -0.23f, 0.05f);
    EXPECT_TRUE(spark->get<SpriteRenderer>()) << "a flash the eye catches";
    h.step(40);
    EXPECT_EQ(h.world.find("Sword Clink"), nullptr) << "the spark is short";
}

// ---- game state and the player --------------------------------------------------------------

using EnemyGate = EnemyWorld;

TEST_F(EnemyGate, FrozenInMenusAndCutScenesActingWhileThePlayerIsDead) {
    struct Case { GameState state; bool playerDead; bool acts; };
    // A dead player overrides the game state: the pause menu freezes enemies while the player
    // lives, but not once the player is dead. Acting is judged in three ways, by the simulated
    // body, the advancing dash timer and the distance covered towards the player.
    for (auto [state, dead, acts] : {Case{GameState::InGame, false, true}, Case{GameState::PauseMenu, false, false},
                                     Case{GameState::MainMenu, false, false}, Case{GameState::Transition, false, false},
                                     Case{GameState::DeathMenu, true, true}, Case{GameState::PauseMenu, true, true}}) {
        gm->gameState = state;
        player->isDead = dead;
        auto& e = enemy(E::ENEMY1, {3, 0}, [](Enemy& en) { en.dash = true; });
        h.step(10);
        auto& rb = e.object().require<RigidBody>();
        EXPECT_EQ(rb.simulated(), acts) << static_cast<int>(state) << " dead " << dead;
        EXPECT_EQ(e.dashTimer > 0, acts) << static_cast<int>(state);
        EXPECT_EQ(e.object().position().x < 3, acts) << static_cast<int>(state);
        h.world.destroyNow(e.object());
    }
}

// Returning to play is not enough to unfreeze the body. At distance 9 the enemy is out of range
// and its body stays unsimulated; it resumes in the first frame that has both the game in play and
// the player in range.
TEST_F(EnemyGate, AFrozenEnemyStaysFrozenOutOfRangeUntilThePlayerComesBackInPlay) {
    auto& e = enemy(E::ENEMY1, {3, 0});
    auto& rb = e.object().require<RigidBody>();
    gm->gameState = GameState::PauseMenu;
    h.step();
    ASSERT_FALSE(rb.simulated());
    e.object().setPosition({9, 0, 0});
    gm->gameState = GameState::InGame;
    h.step(5);
    EXPECT_FALSE(rb.simulated());
    e.object().setPosition({3, 0, 0});
    h.step();
    EXPECT_TRUE(rb.simulated());
}

using EnemyContact = EnemyWorld;

TEST_F(EnemyContact, TouchingAnEnemyHurtsByItsDmgAndKnocksItBack) {
    struct Case { bool damagePlayer; bool rolling; float hp; };
    for (auto [damagePlayer, rolling, hp] : {Case{true, false, 85}, Case{false, false, 100}, Case{true, true, 100}}) {
        // The player is shared by all cases, so health, place and speed are put back; otherwise
        // the 15 damage and the push of one case would carry into the next.
        player->hp = 100;
        playerObject->setPosition({0, 0, 0});
        playerObject->require<RigidBody>().setVelocity({0, 0});
        auto& e = enemy(Enemy_Type{}, {1.2f, 0}, [&](Enemy& en) {
            en.damagePlayer = damagePlayer, en.dmg = 15, en.knockback = 20;
        });
        h.step(20);  // past any hurt window and roll cooldown of the last case
        // The press comes just before the enemy is sent at the player, so that the contact falls
        // within the roll, which must prevent the damage.
        if (rolling) press("K");
        e.object().require<RigidBody>().setVelocity({-4, 0});
        h.step(12);
        EXPECT_FLOAT_EQ(player->hp, hp) << damagePlayer << rolling;
        if (hp < 100) { EXPECT_GT(velocityOf(e).x, 10); }  // the knock-back, not a mere bounce
        h.world.destroyNow(e.object());
        h.step(30);
    }
}

// ---- broken content -------------------------------------------------------------------------

using EnemyBrokenContent = EnemyWorld;

TEST_F(EnemyBrokenContent, AMissingShotTemplateIsReportedOnceACooldownAndTheEnemyGoesOn) {
    LogCapture log;
    for (E kind : {E::ENEMY2, E::ENEMY3, E::ENEMYCOLLECTOR}) {
        auto& e = enemy(kind, {0, 3}, [](Enemy& en) {
            en.projectile = {"Prefabs/No Such Shot"};
            // With shootDelay and shootRandCD both 1 the next cooldown can only be one second. The
            // 30 frames cover half of that, so exactly one attempt fails and one error is logged.
            // The enemy must stay awake afterwards.
            en.shoot = true, en.shootCD = 0, en.shootDelay = 1, en.shootRandCD = 1, en.speed = 0;
        });
        h.step(30);
        EXPECT_EQ(log.errors().size(), 1u) << static_cast<int>(kind);
        EXPECT_TRUE(e.isRunning);
        h.world.destroyNow(e.object());
        log.clear();
    }
}

// Hit fails while making the corpse, and the guard around it lets the test go on with a single
// logged error. The removal still has to follow, or a dead enemy would stay in the room.
TEST_F(EnemyBrokenContent, AMissingCorpseTemplateStillRemovesTheDeadEnemy) {
    LogCapture log;
    auto& e = enemy(E::ENEMY1, {3, 0}, [](Enemy& en) { en.hp = 1, en.corpse = {"Prefabs/No Such Corpse"}; });
    ObjectRef ref = &e.object();
    h.step();
    h.world.guarded(&e, "hit", [&] { e.Hit(); });  // as a contact would call it
    EXPECT_EQ(log.errors().size(), 1u);
    h.step(2);
    EXPECT_FALSE(ref);
}

// An enemy wakes when the player is at its attack distance or nearer, not a hair beyond.
TEST_F(EnemyRange, WakesAtExactlyItsAttackDistanceAndNotBeyond) {
    // The bound is inclusive: with attDist 3 the enemy wakes at 3.0 but not at 3.01. Zero speed
    // keeps the distance as placed, so dist can be compared with x itself.
    struct Case { float x; bool awake; };
    for (auto [x, awake] : {Case{3.0f, true}, Case{3.01f, false}, Case{2.99f, true}}) {
        SCOPED_TRACE(x);
        auto& e = enemy(E::ENEMY1, {x, 0}, [](Enemy& en) { en.attDist = 3, en.speed = 0; });
        h.step();
        EXPECT_EQ(e.isRunning, awake);
        EXPECT_FLOAT_EQ(e.dist, x);
        h.world.destroyNow(e.object());
    }
}

// ---- bounded work ---------------------------------------------------------------------------

using EnemyBoundedWork = EnemyWorld;

// Whatever a save or game code sets: 64 + 64 shots a frame with no cooldown once stalled 240
// frames for 14.7 s; a volley is at most 4 + 4 and the next comes a second later at the soonest.
TEST_F(EnemyBoundedWork, VolleysAndCooldownsStayWithinWhatTheGameLetsOut) {
    // Both parts of the volley are cut to 4, giving 8 shots, and the cooldown is raised to 1 s
    // although shootDelay and shootRandCD are both zero. The fields are set in code, so the range
    // check on templates does not see them.
    auto& e = enemy(E::ENEMY3, {0, 3}, [](Enemy& en) {
        en.randPLimit = 1000000, en.pBase = 1000000;
        en.shoot = true, en.shootCD = 0, en.shootTimer = 1, en.shootDelay = 0, en.shootRandCD = 0, en.speed = 0;
    });
    h.step();
    EXPECT_EQ(shots(), 8);
    EXPECT_FLOAT_EQ(e.shootCD, 1.0f);
    EXPECT_EQ(plays("spit"), 1);
    h.step(59);
    EXPECT_EQ(plays("spit"), 1) << "no second volley before 60 frames";
    // The first volley came in frame 1, so one second has passed around frame 61. Stopping at
    // frame 60 and then at 62 avoids depending on rounding in that one frame.
    h.step(2);
    EXPECT_EQ(plays("spit"), 2);
}

// A room full of shooters keeps at most 128 shots alive: the oldest go, and the log says so once.
TEST_F(EnemyBoundedWork, TheOldestShotsMakeWayPastTheLiveBound) {
    LogCapture log;
    for (int i = 0; i < 20; ++i)
        enemy(E::ENEMY3, {static_cast<float>(i % 10) - 5, 3.0f + static_cast<float>(i / 10)}, [](Enemy& en) {
            // At 8 shots each, 16 shooters already fill the bound of 128; all 20 together would
            // ask for 160.
            en.randPLimit = 4, en.pBase = 4;
            en.shoot = true, en.shootCD = 0, en.shootTimer = 1, en.shootDelay = 1, en.shootRandCD = 1, en.speed = 0;
        });
    h.step(2);
    EXPECT_EQ(LiveShots::of(h.world).count(), 128u);
    EXPECT_LE(shots(), 128);
    // Another second brings the next volleys, which run into the bound again. The count must hold
    // and the message must still have been logged just once.
    h.step(61);
    EXPECT_EQ(LiveShots::of(h.world).count(), 128u);
    EXPECT_EQ(log.count("shots: more than 128 alive in the world; the oldest make way"), 1);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

// The same bounds in a template are refused where the fields are read, in play as in the check.
TEST_F(EnemyBoundedWork, ATemplateAskingForMoreIsRefusedNamingTheField) {
    struct Case { const char* fields; const char* named; };
    for (auto [fields, named] : {Case{R"("pBase": 1000000)", "field 'Enemy.pBase': 1e+06 is outside 0 to 4"},
                                 Case{R"("randPLimit": 5)", "field 'Enemy.randPLimit': 5 is outside 0 to 4"},
                                 Case{R"("shootDelay": 0.99)", "field 'Enemy.shootDelay': 0.99 is outside 1 to 1e+06"},
                                 Case{R"("shootRandCD": 0)", "field 'Enemy.shootRandCD'"}}) {
        SCOPED_TRACE(fields);
        // Defining the template lies outside the try block: the bad value is expected to be
        // refused on instantiation, and an exception thrown here would fail the test.
        h.world.templates().define("Prefabs/Eager", json::parse(std::string(R"({"name": "Eager", "components": [{"type": "Enemy", )") + fields + "}]}"));
        try {
            h.world.templates().instantiate("Prefabs/Eager", Vec3{});
            ADD_FAILURE() << "built";
        } catch (const DataError& e) {
            // The message has to name the component and field, so that whoever wrote the template
            // can find the value. The values 5 and 0.99 lie just outside their ranges, 0 to 4 and
            // 1 to 1e+06.
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}
