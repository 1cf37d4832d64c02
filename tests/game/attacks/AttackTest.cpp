/*
 * Copies attack templates into a headless world with a player in it, steps that world frame by
 * frame and checks damage, motion, effects and clean-up. The fixture supplies shots with a given
 * velocity, walls and bare shooters. Copies start up during the step after they are made, so tests
 * set fields before that step or read randomly drawn values after it. A step is a 60th of a
 * second, so frame counts below stand for times. Attacks can remove themselves, so tests keep a
 * ref and ask whether it is alive before using the object.
 */
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/attacks/Enemy3Projectile.h"
#include "game/attacks/Laser.h"
#include "game/attacks/LaserIndicator.h"
#include "game/attacks/LuminaryAttack.h"
#include "game/attacks/SmokeController.h"
#include "game/attacks/Spit.h"
#include "game/enemies/Enemy.h"
#include "tests/game/player/PlayerWorld.h"

using namespace engine;
using namespace game;

namespace {

// The player's room with the shooters' layer rule: shots pass through enemies and each other.
struct Attacks : testing_support::PlayerWorld {
    // Two pairs of layers are switched off; shots still meet the player and walls, which the tests
    // below rely on. Without this, shots launched close to an enemy or to each other could break
    // early.
    Attacks() {
        auto& layers = h.world.layers;
        h.physics.setLayersCollide(layers.indexOf("EnemyProjectile"), layers.indexOf("EnemyProjectile"), false);
        h.physics.setLayersCollide(layers.indexOf("EnemyProjectile"), layers.indexOf("Enemy"), false);
    }

    SceneObject& copy(const std::string& name, Vec2 at, float rotation = 0) {
        return h.world.templates().instantiate("Prefabs/" + name, Vec3{at.x, at.y, 0}, rotation);
    }

    // A shot thrown from `from` with velocity `v`, as a shooter launches a spit.
    SceneObject& thrown(const std::string& name, Vec2 from, Vec2 v) {
        auto& shot = copy(name, from);
        // An impulse changes velocity by impulse over mass, so scaling by the mass makes a resting
        // shot leave at `v`, whatever the template weighs.
        shot.require<RigidBody>().addImpulse(v * shot.require<RigidBody>().mass);
        return shot;
    }

    SceneObject& wall(Vec2 at) {
        auto& o = h.world.create("Wall");
        o.localPosition = at;
        o.add<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 4}; });
        return o;
    }

    // A stand-in shooter far from the player; warnings and volleys are copied under it.
    SceneObject& shooter(Vec2 at) {
        auto& o = h.world.create("Shooter");
        o.localPosition = at;
        return o;
    }
};

struct ShotKind {
    const char* templateName;
    const char* effect;
    float dmg;
};
const ShotKind shotKinds[] = {{"Spit", "Spit Splash", 10}, {"Enemy Projectile", "Projectile Burst", 5}};

// Returns a reference, so a test can switch the flag in place. The flag lives in a different
// component for each shot kind; a shot with neither fails in require.
bool& damageFlag(SceneObject& shot) {
    if (auto* s = shot.get<Spit>()) return s->damagePlayer;
    return shot.require<Enemy3Projectile>().damagePlayer;
}

}  // namespace

TEST_F(Attacks, ShotTouchingThePlayerBreaksAndHurtsInTheSameContact) {
    for (auto kind : shotKinds) {
        player->hp = 100;
        player->isHurt = false;
        auto shot = thrown(kind.templateName, {1.5f, 0}, {-6, 0}).ref();
        Vec3 last;
        // The comma expression records the position while the shot lives and yields false, so
        // waiting goes on; once it is gone, `last` still holds the last place it was seen.
        ASSERT_TRUE(h.stepUntil([&] { return shot.alive() ? (last = shot->position(), false) : true; }, 60));
        EXPECT_FLOAT_EQ(player->hp, 100 - kind.dmg) << kind.templateName;
        EXPECT_TRUE(player->isHurt) << kind.templateName;
        auto* effect = h.world.find(kind.effect);
        ASSERT_NE(effect, nullptr) << kind.templateName;
        // Where the shot broke: at most one physics step of flight past its last frame.
        EXPECT_NEAR(effect->position().x, last.x, 6 * 0.02f + 1e-3);
        EXPECT_NEAR(effect->position().y, last.y, 1e-3);
        EXPECT_EQ(effect->rotation(), 0);
        h.step(60);  // the hurt window closes and the effect clears itself
        EXPECT_EQ(h.world.find(kind.effect), nullptr);
    }
}

TEST_F(Attacks, ShotTouchingAWallBreaksWithoutEffectOnThePlayer) {
    wall({3, 0});
    for (auto kind : shotKinds) {
        auto shot = thrown(kind.templateName, {1, 0}, {6, 0}).ref();
        ASSERT_TRUE(h.stepUntil([&] { return !shot.alive(); }, 60)) << kind.templateName;
        EXPECT_NE(h.world.find(kind.effect), nullptr) << kind.templateName;
        EXPECT_FLOAT_EQ(player->hp, 100);
    }
}

TEST_F(Attacks, HarmlessShotStillBreaksOnThePlayer) {
    for (auto kind : shotKinds) {
        auto& shot = thrown(kind.templateName, {1.5f, 0}, {-6, 0});
        damageFlag(shot) = false;
        auto ref = shot.ref();
        ASSERT_TRUE(h.stepUntil([&] { return !ref.alive(); }, 60)) << kind.templateName;
        EXPECT_FLOAT_EQ(player->hp, 100) << kind.templateName;
        EXPECT_EQ(plays("hurt1"), 0);
    }
}

TEST_F(Attacks, ShotThatNeverTouchesAnythingFliesOn) {
    auto shot = thrown("Spit", {2, 0}, {3, 0}).ref();
    h.step(300);
    ASSERT_TRUE(shot.alive());
    // 300 steps are 5 seconds, so the shot should be at 2 + 15 = 17, neither slowed nor removed on
    // the way.
    EXPECT_NEAR(shot->position().x, 2 + 3 * 5, 0.2f);
}

TEST_F(Attacks, SprayShotLaunchesAlongItsRightAxisWithItsShootSpeed) {
    struct Case { float degrees, speed; };
    // The angles include both axes, a direction with both parts negative and one just short of a
    // full turn; 225 degrees at 2.5 gives about -1.77 on both axes. Speed 0 must leave the shot at
    // rest.
    for (auto [degrees, speed] : {Case{0, 4}, {90, 4}, {225, 2.5f}, {359, 7}, {30, 0}}) {
        auto& shot = copy("Enemy Projectile", {0, 6}, degrees);
        shot.require<Enemy3Projectile>().shootSpeed = speed;  // as the shooter does right after the copy
        h.step();
        float r = degrees * 3.14159265f / 180;
        Vec2 v = shot.require<RigidBody>().velocity();
        EXPECT_NEAR(v.x, speed * std::cos(r), 1e-3) << degrees;
        EXPECT_NEAR(v.y, speed * std::sin(r), 1e-3) << degrees;
        h.world.destroy(shot);
        h.step();
    }
}

TEST_F(Attacks, WarningCarriedByItsShooterFiresFromWhereTheShooterIsAfterOneAndAHalfSeconds) {
    auto& boss = shooter({0, 6});
    auto& warning = h.world.templates().instantiate("Prefabs/Laser Warning", boss);
    auto warningRef = warning.ref();
    h.step();  // before its first frame the warning turns by its random angle
    float angle = warning.require<LaserIndicator>().randomAngle;
    EXPECT_GE(angle, 0);
    EXPECT_LE(angle, 360);
    EXPECT_FLOAT_EQ(warning.rotation(), angle);
    boss.localRotation = 10;  // the shooter turns and walks while the warning waits
    // 80 frames after the first make 1.35 seconds, short of the 1.5 the warning waits, and carry
    // the shooter 4 units along. The 12 frames allowed next take the count past 1.5.
    for (int i = 0; i < 80; ++i) {
        boss.localPosition.x += 0.05f;
        h.step();
        ASSERT_EQ(h.world.find("Laser"), nullptr) << "frame " << i;
    }
    ASSERT_TRUE(h.stepUntil([&] { return h.world.find("Laser") != nullptr; }, 12));
    auto& beam = *h.world.find("Laser");
    EXPECT_EQ(beam.parent(), &boss);
    EXPECT_NEAR(beam.position().x, boss.position().x, 1e-4);
    EXPECT_NEAR(beam.position().y, 6, 1e-4);
    EXPECT_NEAR(beam.rotation(), 10 + angle, 1.0f);  // at most a frame's sweep since it fired
    h.step();
    EXPECT_FALSE(warningRef.alive());
}

TEST_F(Attacks, WarningWithoutAParentLeavesALaserWithNone) {
    copy("Laser Warning", {0, 6});
    ASSERT_TRUE(h.stepUntil([&] { return h.world.find("Laser") != nullptr; }, 100));
    EXPECT_EQ(h.world.find("Laser")->parent(), nullptr);
}

TEST_F(Attacks, LaserSweepsAtItsOwnRateAndGoesWhenItsClipEnds) {
    auto& beam = copy("Laser", {0, 6}, 30);
    auto ref = beam.ref();
    h.step();
    double started = h.world.time.time;
    auto& laser = beam.require<Laser>();
    EXPECT_GE(laser.speed, -45);
    EXPECT_LE(laser.speed, 45);
    float length = beam.require<AnimationPlayer>().length();
    ASSERT_GT(length, 1);

    // Three runs of 12 frames take 0.6 seconds, which a clip of over 1 second leaves room for. At
    // 20 degrees a second a run turns 4 degrees; at -45 it turns back 9.
    for (float speed : {20.0f, -45.0f, 0.0f}) {
        laser.speed = speed;
        float before = beam.rotation();
        h.step(12);
        EXPECT_NEAR(beam.rotation() - before, speed * 12 / 60.0f, 1e-3) << speed;
    }
    // Stops about 3 frames before the clip ends, to see the beam still there; the 4 steps after
    // that go past the end.
    h.stepUntil([&] { return h.world.time.time >= started + length - 0.05; }, 200);
    EXPECT_TRUE(ref.alive());
    h.step(4);
    EXPECT_FALSE(ref.alive());
}

TEST_F(Attacks, LasersOfOneVolleyDrawTheirOwnRates) {
    auto& a = copy("Laser", {0, 6}).require<Laser>();
    auto& b = copy("Laser", {0, 6}).require<Laser>();
    h.step();
    EXPECT_NE(a.speed, b.speed);
}

TEST_F(Attacks, PlayerStayingInsideABeamIsHurtOnce) {
    copy("Laser", {0, 0});  // the beam runs through its own centre: the player is inside at any angle
    // Damage comes from entering, not staying: 90 frames outlast the hurt window, so a second hit
    // would not be hidden by it.
    h.step(90);
    EXPECT_FLOAT_EQ(player->hp, 90);
    EXPECT_EQ(plays("hurt1"), 1);
}

TEST_F(Attacks, HarmlessBeamDoesNothing) {
    auto& beam = copy("Laser", {0, 0});
    beam.require<Laser>().damagePlayer = false;
    h.step(30);
    EXPECT_FLOAT_EQ(player->hp, 100);
}

TEST_F(Attacks, BossAreaHurtsOnceOnEnteringAndSaysSo) {
    LogCapture log;
    auto& area = copy("Luminary Attack", {0, 0});
    area.require<LuminaryAttack>().dmg = 12;
    h.step(80);  // staying inside, short of its laser firing
    EXPECT_FLOAT_EQ(player->hp, 88);
    EXPECT_EQ(log.count("enemy hit me"), 1);
}

TEST_F(Attacks, ProtectedPlayerIsNotHurtByAnyAttack) {
    struct Case { const char* state; bool Player::*flag; };
    for (auto [state, flag] : {Case{"rolling", &Player::isRolling}, {"untouchable", &Player::untouchable}, {"hurt", &Player::isHurt}}) {
        LogCapture log;
        player->*flag = true;
        auto spit = thrown("Spit", {1.5f, 0}, {-6, 0}).ref();
        auto shot = thrown("Enemy Projectile", {-1.5f, 0}, {6, 0}).ref();
        auto beam = copy("Laser", {0, 0}).ref();
        auto area = copy("Luminary Attack", {0, 0}).ref();
        // Long enough for both shots to cover 1.5 units at speed 6, about a quarter of a second,
        // but short of the area's own laser firing at 1.5 seconds.
        h.step(40);
        EXPECT_FLOAT_EQ(player->hp, 100) << state;
        EXPECT_EQ(log.count("enemy hit me"), 0) << state;
        EXPECT_FALSE(spit.alive()) << state << ": the shots still break on the player";
        EXPECT_FALSE(shot.alive()) << state;
        // The beam and the area go before the flag is cleared, so they cannot hurt the player once
        // the protection ends.
        h.world.destroy(*beam);
        h.world.destroy(*area);
        h.step();
        player->*flag = false;
    }
}

TEST_F(Attacks, BossVolleyFiresItsLaserAndLeavesNothingBehind) {
    LogCapture log;
    auto& boss = shooter({0, 8});
    auto& area = h.world.templates().instantiate("Prefabs/Luminary Attack", boss);
    auto areaRef = area.ref();
    h.step();
    double started = h.world.time.time;
    // The area is expected to live as long as its animation state, so this length is the yardstick
    // for both the beam and the clean-up below.
    float lifetime = area.require<Animator>().currentStateLength();
    ASSERT_TRUE(h.stepUntil([&] { return h.world.find("Laser") != nullptr; }, 100));
    auto& beam = *h.world.find("Laser");
    EXPECT_EQ(beam.parent(), &area);  // its warning's parent: the beam follows the boss with the area
    auto beamRef = beam.ref();
    float beamEnds = static_cast<float>(h.world.time.time) + beam.require<AnimationPlayer>().length();
    EXPECT_LE(beamEnds, started + lifetime) << "the area outlives its laser, so the beam plays out in full";
    h.stepUntil([&] { return h.world.time.time >= started + lifetime - 0.05; }, 400);
    EXPECT_TRUE(areaRef.alive());
    h.step(4);
    EXPECT_FALSE(areaRef.alive());
    EXPECT_FALSE(beamRef.alive());
    EXPECT_TRUE(boss.children().empty());
    EXPECT_TRUE(log.errors().empty());
}

// The shipped boss and collector walk on their bodies while their volley plays out: what they
// shot (the boss's area, every laser) stays on them.
TEST_F(Attacks, VolleysRideAlongWithTheirWalkingShooter) {
    for (const char* kind : {"Prefabs/Luminary", "Prefabs/Collector"}) {
        // The full enemy is made far above, just to read which volley its template names. A plain
        // walker then fires that volley, so the enemy's own behaviour does not steer the walk
        // being measured.
        const TemplateRef volley = h.world.templates()
                                       .instantiate(kind, Vec3{0, 40, 0})
                                       .require<game::Enemy>()
                                       .projectile;
        auto& walker = shooter({0, 8});
        walker.add<RigidBody>([](RigidBody& rb) { rb.mass = 1; });
        walker.add<CircleCollider>();
        walker.require<RigidBody>().setVelocity({2, 0});
        auto& shot = h.world.templates().instantiate(volley, walker);
        auto shotRef = shot.ref();
        ASSERT_TRUE(h.stepUntil([&] { return h.world.find("Laser") != nullptr; }, 100)) << kind;
        auto beam = h.world.find("Laser")->ref();
        // Either piece may end within these 20 frames, so both refs are tested before use.
        for (int i = 0; i < 20 && beam; ++i) {
            h.step();
            if (shotRef) {
                EXPECT_NEAR(shotRef->position().x, walker.position().x, 0.01f) << kind << " frame " << i;
            }
            if (beam) {
                EXPECT_NEAR(beam->position().x, walker.position().x, 0.01f) << kind << " frame " << i;
            }
        }
        // Walking at 2 units a second for about 1.5 seconds covers 3 units. This shows the walker
        // really moved; standing still would pass the checks above.
        EXPECT_GT(walker.position().x, 3) << kind;
        h.world.destroy(walker);
        h.step(60);
    }
}

// With no animation to time them, these pieces are removed in their first frame, and each leaves
// an error in the log, hence the 2.
TEST_F(Attacks, AttackPiecesWithoutTheirAnimationDoNotLinger) {
    LogCapture log;
    auto& beam = h.world.create("Laser");
    beam.add<Laser>();
    auto& area = h.world.create("Luminary Attack");
    area.add<LuminaryAttack>();
    auto beamRef = beam.ref(), areaRef = area.ref();
    h.step();
    EXPECT_FALSE(beamRef.alive());
    EXPECT_FALSE(areaRef.alive());
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(Attacks, SmokeGoesOnceItsParticlesAreDone) {
    auto& smoke = copy("Luminary Smoke", {0, 3});
    auto ref = smoke.ref();
    auto& ps = smoke.require<ParticleSystem>();
    // The effect stays while its system lives (0.4 s of emission, particles up to 0.5 s more) and
    // goes right after; `ps` is read only while its object is still there.
    int frames = 0;
    // The ref is asked first so that `ps` is not touched once its object is gone. The cap of 120
    // frames ends the wait if the system never finishes.
    while (ref.alive() && ps.isAlive() && frames < 120) {
        h.step();
        ++frames;
    }
    // 24 frames are the 0.4 seconds of emission; 0.9 seconds, the longest the particles last, is
    // 54 frames, within the 60 allowed below.
    EXPECT_GE(frames, 24);
    if (ref.alive()) h.step();  // seen dead this frame, gone at its end
    EXPECT_FALSE(ref.alive());
    EXPECT_LE(frames, 60);

    auto& idle = h.world.create("Idle effect");
    idle.add<SmokeController>();  // no particle system named: nothing to wait for, nothing removed
    h.step(5);
    EXPECT_NE(h.world.find("Idle effect"), nullptr);
}
