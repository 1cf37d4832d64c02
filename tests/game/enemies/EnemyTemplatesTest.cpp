#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyKeyHolder.h"
#include "tests/game/enemies/EnemyWorld.h"

using namespace engine;
using namespace game;
using testing_support::EnemyWorld;
using E = Enemy_Type;

namespace {

// Every kind the content makes, as the table of kinds lists it: what the tests below hold each
// one to, so a kind added there is tried here too.
std::vector<EnemyKind> madeKinds(bool corpses) {
    std::vector<EnemyKind> out;
    for (const auto& k : enemyKinds)
        if (*k.templatePath && k.isCorpse() == corpses) out.push_back(k);
    return out;
}

// The name its shots are made with: the template's own name, "" for a kind that does not shoot.
std::string shotOf(const Enemy& e) {
    if (!e.shoot || e.projectile.empty()) return "";
    return e.projectile.path.substr(e.projectile.path.rfind('/') + 1);
}

}  // namespace

using EnemyTemplates = EnemyWorld;

TEST_F(EnemyTemplates, EveryKindIsWholeActsAndDiesIntoItsCorpse) {
    for (const EnemyKind& k : madeKinds(false)) {
        SCOPED_TRACE(k.templatePath);
        player->untouchable = true;
        playerObject->setPosition({0, 0, 0});
        playerObject->require<RigidBody>().setVelocity({0, 0});
        auto& o = h.world.templates().instantiate(k.templatePath, Vec3{2, 0, 0});
        auto& e = o.require<Enemy>();
        const std::string shot = shotOf(e);
        EXPECT_EQ(e.enemyType, k.kind);
        EXPECT_EQ(o.tag, "Enemy");
        EXPECT_EQ(h.world.layers.name(o.layer), "Enemy");
        EXPECT_NE(o.get<Collider>(), nullptr);
        EXPECT_NE(o.get<AudioSource>(), nullptr);
        EXPECT_NE(o.getInChildren<SpriteRenderer>(), nullptr);
        auto* animator = o.getInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
        for (auto* pool : {&e.audioAttack, &e.audioHit, &e.audioCollision, &e.audioDeath}) EXPECT_FALSE(pool->empty());

        // Shots break on what they touch and warnings turn into lasers, so look for one each frame.
        bool shotSeen = false;
        for (int i = 0; i < 240; ++i) {
            h.step();
            shotSeen = shotSeen || (!shot.empty() && named(shot) > 0);
        }
        EXPECT_TRUE(e.isRunning);
        EXPECT_GT(Vec2::distance(o.position().xy(), {2, 0}), 0.05f);  // chased, dashed or evaded
        if (!shot.empty()) {
            EXPECT_TRUE(shotSeen) << shot;
        }

        // The hurt animation follows the hit window (a boss mid-roll would shrug the hits off).
        e.dash = false, e.dashCD = 1000, e.isRolling = false;
        e.hp = 1000;
        e.Hit();
        h.step();
        EXPECT_TRUE(animator->getBool("hurt"));

        e.hp = 0.5f;
        if (k.trait == EnemyTrait::SpikeBallsOnly) e.EnemyRockHit();
        else e.Hit();
        h.step(2);
        EXPECT_FALSE(h.world.findAll<Enemy>().empty());
        bool found = false;
        for (auto* left : h.world.findAll<Enemy>()) found |= left->enemyType == k.corpse;
        EXPECT_TRUE(found);
        EXPECT_EQ(h.world.findWithTag("EnemyKey"), nullptr);  // a carrier's key goes with it

        for (auto* root : std::vector<SceneObject*>(h.world.roots()))
            if (root->tag == "Enemy" || root->layer == h.world.layers.indexOf("EnemyProjectile"))
                h.world.destroyNow(*root);
        player->hp = 100;
        player->isDead = false;
        gm->gameState = GameState::InGame;
        h.step();
    }
}

TEST_F(EnemyTemplates, TheKeyholderCarriesTheKeyAsAMarkedChild) {
    auto& o = h.world.templates().instantiate("Prefabs/Keyholder", Vec3{6, 0, 0});
    auto* key = h.world.findWithTag("EnemyKey");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->isDescendantOf(o));
    EXPECT_NE(o.getInChildren<EnemyKeyHolder>(), nullptr);
}

TEST_F(EnemyTemplates, CorpsesLieStillTakeHitsAndNeverHurt) {
    for (const EnemyKind& k : madeKinds(true)) {
        SCOPED_TRACE(k.templatePath);
        auto& o = h.world.templates().instantiate(k.templatePath, Vec3{1.5f, 0, 0});
        auto& e = o.require<Enemy>();
        EXPECT_EQ(e.enemyType, k.kind);
        EXPECT_EQ(o.tag, "Enemy");
        EXPECT_FALSE(e.damagePlayer);
        EXPECT_NE(o.get<RigidBody>(), nullptr);
        h.step(60);
        EXPECT_EQ(o.position(), (Vec3{1.5f, 0, 0}));
        e.Hit();
        h.step(30);
        EXPECT_GT(o.position().x, 1.5f);  // knocked away from the player
        EXPECT_FALSE(o.destroyPending());
        h.world.destroyNow(o);
    }
    EXPECT_FLOAT_EQ(player->hp, 100);
}

// The sprite shows the hurt state of the enemy it sits under now, also after it moves to another
// one or a nearer Enemy is added above it.
TEST_F(EnemyTemplates, HurtSpriteFollowsTheEnemyItSitsUnder) {
    auto& first = h.world.templates().instantiate("Prefabs/Enemy1", Vec3{40, 40, 0});
    auto& second = h.world.templates().instantiate("Prefabs/Enemy1", Vec3{-40, 40, 0});
    for (auto* o : {&first, &second}) o->require<Enemy>().isHitCD = 1000;  // the hit windows stay as set
    auto* sprite = SceneObject::findObject(first, "Sprite");
    ASSERT_NE(sprite, nullptr);
    auto& animator = sprite->require<Animator>();
    auto hurtShown = [&](bool firstHit, bool secondHit) {
        first.require<Enemy>().isHit = firstHit;
        second.require<Enemy>().isHit = secondHit;
        h.step();
        return animator.getBool("hurt");
    };
    EXPECT_TRUE(hurtShown(true, false));
    EXPECT_FALSE(hurtShown(false, true));

    sprite->setParent(&second);
    EXPECT_TRUE(hurtShown(false, true)) << "moved under the second enemy";
    EXPECT_FALSE(hurtShown(true, false));

    auto& nearer = sprite->add<Enemy>([](Enemy& e) { e.isHitCD = 1000; e.attDist = 0; });
    nearer.isHit = true;
    EXPECT_TRUE(hurtShown(false, false)) << "an Enemy on the sprite itself is the nearest";
}

// A crowd's sprite drivers and silent sound sources leave the frame's walk, yet every change of an
// enemy (a hit, its window closing, a charger bracing and letting go) shows on its sprite in the
// frame it happens, as when the drivers ran every frame; with the enemy disabled, its driver
// follows it every frame again.
TEST_F(EnemyTemplates, IdleDriversLeaveTheWalkAndTheSpriteStillShowsEachChangeInItsFrame) {
    player->untouchable = true;
    h.step();
    const std::size_t quiet = h.world.frameWalkSize();
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 5; ++i)
        crowd.push_back(&h.world.templates().instantiate("Prefabs/Enemy1", Vec3{-4.0f + 2.0f * i, 3, 0}));
    auto& charger = h.world.templates().instantiate("Prefabs/Enemy1 MiniBoss Variant", Vec3{0, -4, 0});
    charger.require<Enemy>().dashCD = 0.1f;  // braces within the test
    crowd.push_back(&charger);
    for (auto* o : crowd) o->require<Enemy>().hp = 1000;
    h.step(2);
    EXPECT_EQ(h.world.frameWalkSize(), quiet + 2 * crowd.size()) << "each enemy and its animator";

    const Color tint{1, 0.45f, 0.3f, 1};
    bool braced = false, unbraced = false;
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 3 || frame == 40) crowd[1]->require<Enemy>().Hit();
        if (frame == 20) crowd[4]->require<Enemy>().isHit = true;  // as a restored room sets it
        if (frame == 60) charger.require<Enemy>().Hit();
        h.step();
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            SCOPED_TRACE("enemy " + std::to_string(i) + " frame " + std::to_string(frame));
            auto& e = crowd[i]->require<Enemy>();
            auto* sprite = SceneObject::findObject(*crowd[i], "Sprite");
            ASSERT_EQ(sprite->require<Animator>().getBool("hurt"), e.isHit);
            ASSERT_EQ(sprite->require<SpriteRenderer>().color, e.braced() ? tint : Color::white());
        }
        braced |= charger.require<Enemy>().braced();
        unbraced |= braced && !charger.require<Enemy>().braced();
    }
    EXPECT_TRUE(braced && unbraced) << "the charger braced and let go within the test";

    auto& e = crowd[2]->require<Enemy>();
    auto& animator = SceneObject::findObject(*crowd[2], "Sprite")->require<Animator>();
    e.setEnabled(false);
    e.isHitCD = 1000;
    h.step();
    e.isHit = true;
    h.step();
    EXPECT_TRUE(animator.getBool("hurt"));
    e.isHit = false;
    h.step();
    EXPECT_FALSE(animator.getBool("hurt"));
}

// However an enemy chases, dashes or evades, a player who rolls away gets away: no kind's fastest
// moment outruns the roll, and over three seconds none keeps up with a walk.
TEST_F(EnemyTemplates, NoKindOutrunsTheRollingPlayer) {
    for (const EnemyKind& k : madeKinds(false)) {
        SCOPED_TRACE(k.templatePath);
        player->untouchable = true;
        auto& o = h.world.templates().instantiate(k.templatePath, Vec3{0, 0, 0});
        auto& e = o.require<Enemy>();
        auto& body = o.require<RigidBody>();
        playerObject->setPosition({e.attDist - 0.5f, 0, 0});
        float fastest = 0, travelled = 0;
        Vec2 last = o.position().xy();
        for (int i = 0; i < 180; ++i) {
            h.step();
            fastest = std::max(fastest, body.velocity().magnitude());
            travelled += Vec2::distance(o.position().xy(), last);
            last = o.position().xy();
            // The player keeps its distance, so the enemy is always chasing.
            playerObject->setPosition({o.position().x + e.attDist - 0.5f, 0, 0});
        }
        EXPECT_LE(fastest, player->rollSpeed);
        EXPECT_LT(travelled / 3, player->speedBase);
        h.world.destroyNow(o);
        h.step();
    }
}

// A kind that wakes shows itself chasing, hovering or aiming for a while before its first dash or
// shot, so the player sees each attack coming.
TEST_F(EnemyTemplates, EveryKindWaitsBeforeItsFirstAttack) {
    for (const EnemyKind& k : madeKinds(false)) {
        SCOPED_TRACE(k.templatePath);
        auto& o = h.world.templates().instantiate(k.templatePath, Vec3{40, 40, 0});
        auto& e = o.require<Enemy>();
        if (e.dash) {
            EXPECT_GE(e.dashCD, 1.5f);
        }
        if (e.shoot) {
            EXPECT_GE(std::min(e.shootCD, e.shootDelay), 1.2f) << "the first shot, and every one after";
        }
        h.world.destroyNow(o);
    }
}
