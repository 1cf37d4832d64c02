/*
 * Places locks and enemy keys in an otherwise empty world and checks when a lock opens. A lock
 * counts the active objects tagged as keys each frame and, once none is left, plays its sound,
 * drops its sparks and removes itself. Because it can vanish on its very first step, the tests
 * hold it through an object reference and ask whether that is still alive. Keys hang under a
 * carrier, and the tests switch off or destroy the carrier, not the key.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Headless.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/hazards/EnemyLock.h"

using namespace engine;
using namespace game;

namespace {

struct Locks : ::testing::Test {
    Headless h;

    Locks() {
        registerGameComponents();
        h.world.templates().define("Prefabs/Test Sparks", json::parse(R"({"name": "Sparks"})"));
    }

    // Returns a reference that can be asked whether the object is alive, since a plain one would
    // dangle as soon as the lock opens.
    ObjectRef lock(const std::string& name, Vec2 at = {}) {
        auto& o = h.world.create(name);
        o.localPosition = at;
        o.add<AudioSource>();
        o.add<EnemyLock>([](EnemyLock& l) {
            l.myParticles = {"Prefabs/Test Sparks"};
            l.audioIndex = {{"sounds/door.wav"}};
        });
        return o.ref();
    }

    // A key carried by an enemy, as the enemies carry them.
    SceneObject& key() {
        auto& carrier = h.world.create("Carrier");
        auto& k = h.world.create("Key", &carrier);
        k.tag = "EnemyKey";
        // The carrier is handed back so that the key goes the way of its enemy: deactivating or
        // destroying the parent takes the key along.
        return carrier;
    }
};

TEST_F(Locks, OpensOnItsFirstFrameOnlyWhenNoActiveKeyIsLeft) {
    struct Case { const char* keys; bool opens; };
    for (auto [keys, opens] : {Case{"none", true}, {"inactive", true}, {"active", false}}) {
        std::string k = keys;
        SceneObject* carrier = k == "none" ? nullptr : &key();
        if (k == "inactive") carrier->setActive(false);
        auto ref = lock("Lock", {2, 3});
        h.step();
        EXPECT_EQ(ref.alive(), !opens) << keys;
        EXPECT_EQ(Audio::of(h.world).recentPlaysOf("door"), opens ? 1 : 0) << keys;
        auto* sparks = h.world.find("Sparks");
        EXPECT_EQ(sparks != nullptr, opens) << keys;
        if (sparks) {
            EXPECT_EQ(sparks->position(), (Vec3{2, 3, 0}));
            // Sparks, lock, carrier and sound record are all cleared before the next case, which
            // would otherwise find the leftovers of this one.
            h.world.destroyNow(*sparks);
        }
        if (ref.alive()) h.world.destroyNow(*ref);
        if (carrier) h.world.destroyNow(*carrier);
        Audio::of(h.world).clearRecord();
    }
}

TEST_F(Locks, TwoLocksOpenOnTheFrameAfterTheLastKeyGoes) {
    auto& first = key();
    auto& last = key();
    auto a = lock("Lock A");
    auto b = lock("Lock B", {5, 0});
    h.step(5);
    EXPECT_EQ(a->get<EnemyLock>()->count, 2);
    h.world.destroy(first);
    // Two steps are needed: the first still counts the key that is removed at its end, and the
    // second brings the count down to 1.
    h.step(2);
    ASSERT_TRUE(a.alive());
    EXPECT_EQ(a->get<EnemyLock>()->count, 1);
    h.world.destroy(last);
    h.step();  // the key still counts in the frame it is removed at the end of
    ASSERT_TRUE(a.alive());
    ASSERT_TRUE(b.alive());
    h.step();
    EXPECT_FALSE(a.alive());
    EXPECT_FALSE(b.alive());
    EXPECT_EQ(Audio::of(h.world).recentPlaysOf("door"), 2);
}

TEST_F(Locks, ShippedLockOpensWithItsSoundAndSparks) {
    // There is no key in this world, so the shipped lock opens on its first frame.
    auto ref = h.world.templates().instantiate("Prefabs/EnemyLock", Vec3{1, 1, 0}).ref();
    h.step();
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(Audio::of(h.world).recentPlaysOf("door"), 1);
    EXPECT_NE(h.world.find("Lock Sparks"), nullptr);
}

}  // namespace
