// Particle systems: when they stop being alive, how bursts and rates count, and how the quality
// level scales them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float frame = 1.0f / 60.0f;

ParticleSystem& makeSystem(World& w, const std::function<void(ParticleSystem&)>& setup) {
    return w.create("Sparks").add<ParticleSystem>([&](ParticleSystem& p) {
        p.lifetimeMin = p.lifetimeMax = 0.49f;
        p.duration = 0.2f;
        setup(p);
    });
}

TEST(ParticleSystem, BurstIsAliveUntilItsLastParticleDies) {
    World w;
    auto& ps = makeSystem(w, [](ParticleSystem& p) { p.bursts = {{0, 10}}; });
    EXPECT_TRUE(ps.isAlive()) << "alive before anything was let out: emission remains";
    w.step(frame);
    EXPECT_EQ(ps.particleCount(), 10);
    w.stepFrames(12, frame);  // past the 0.2 s duration: nothing more to let out, particles still flying
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isAlive());
    int frames = 13;
    while (ps.isAlive() && frames < 200) {
        w.step(frame);
        ++frames;
    }
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(frames, 31) << "born in frame 1, a 0.49 s particle is gone 30 frames later";
}

TEST(ParticleSystem, LoopingSystemLivesUntilStopped) {
    World w;
    auto& ps = makeSystem(w, [](ParticleSystem& p) {
        p.looping = true;
        p.rateOverTime = 30;
        p.bursts = {{0.1f, 5}};
    });
    w.stepFrames(600, frame);
    EXPECT_TRUE(ps.isAlive());
    // About 15 from 30 a second living half a second, and two or three bursts of 5 still flying.
    EXPECT_GE(ps.particleCount(), 22);
    EXPECT_LE(ps.particleCount(), 32);
    ps.stop();
    EXPECT_TRUE(ps.isAlive()) << "particles in flight outlive the stop";
    w.stepFrames(31, frame);
    EXPECT_FALSE(ps.isAlive());
}

TEST(ParticleSystem, StopWithClearEndsAtOnce) {
    World w;
    auto& ps = makeSystem(w, [](ParticleSystem& p) { p.bursts = {{0, 4}}; });
    w.step(frame);
    ps.stop(true);
    EXPECT_FALSE(ps.isAlive());
}

TEST(ParticleSystem, BurstsAtOrAfterTheDurationNeverFire) {
    World w;
    auto& ps = makeSystem(w, [](ParticleSystem& p) { p.bursts = {{0.1f, 3}, {0.2f, 100}, {0.5f, 100}}; });
    int most = 0;
    for (int i = 0; i < 40; ++i) {
        w.step(frame);
        most = std::max(most, ps.particleCount());
    }
    EXPECT_EQ(most, 3);
}

TEST(ParticleSystem, QualityLevelScalesEveryEmission) {
    struct Case { int level; int fromBurst; };
    for (auto [level, fromBurst] : {Case{0, 10}, {1, 20}, {2, 30}, {3, 40}, {5, 40}}) {
        World w;
        auto display = std::make_shared<Display>();
        display->setQualityLevel(level);
        w.setService<Display>(display);
        auto& ps = makeSystem(w, [](ParticleSystem& p) {
            p.bursts = {{0, 40}};
            p.maxParticles = 1000;
        });
        w.step(frame);
        EXPECT_EQ(ps.particleCount(), fromBurst) << "level " << level;
        ps.emit(1);
        EXPECT_EQ(ps.particleCount(), fromBurst + 1) << "one asked for is never scaled away, level " << level;
    }
}

TEST(ParticleSystem, NeverHoldsMoreThanItsMaximum) {
    World w;
    auto& ps = makeSystem(w, [](ParticleSystem& p) {
        p.bursts = {{0, 50}};
        p.maxParticles = 20;
    });
    w.step(frame);
    EXPECT_EQ(ps.particleCount(), 20);
}

// Values past the content bounds, set by code: a rate of a billion, a loop of a microsecond, a
// maximum of a million once never finished a frame. Each frame now lets out at most what a
// system may hold.
TEST(ParticleSystem, AnyRateOrLoopFinishesItsFrameWithinTheBounds) {
    struct Case { const char* name; std::function<void(ParticleSystem&)> setup; };
    const Case cases[] = {
        {"rate", [](ParticleSystem& p) { p.looping = true, p.rateOverTime = 1e9f, p.maxParticles = 1000000; }},
        {"rate past an integer", [](ParticleSystem& p) { p.looping = true, p.rateOverTime = 3e38f; }},
        {"tiny loop", [](ParticleSystem& p) { p.looping = true, p.duration = 1e-30f, p.bursts = {{0, 1000}}; }},
        {"huge burst", [](ParticleSystem& p) { p.bursts = {{0, 2000000000}, {0, 2000000000}}, p.maxParticles = 1000000; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& ps = makeSystem(w, c.setup);
        w.stepFrames(3, frame);
        EXPECT_LE(ps.particleCount(), 1000);
    }
}

// Every system of a world counted: past 2000 alive a system lets out new particles in place of
// its own oldest, and the log says so once.
TEST(ParticleSystem, TheWorldHoldsAtMost2000AliveTheOldestMakingWay) {
    World w;
    LogCapture log;
    std::vector<ParticleSystem*> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(&makeSystem(w, [](ParticleSystem& p) {
            p.looping = true, p.duration = 1, p.lifetimeMin = p.lifetimeMax = 10, p.bursts = {{0, 1000}}, p.maxParticles = 1000;
        }));
    w.step(frame);
    int alive = 0;
    for (auto* ps : all) alive += ps->particleCount();
    EXPECT_EQ(alive, 2000);
    EXPECT_EQ(all[0]->liveInWorld(), 2000);
    EXPECT_EQ(log.count("particles: more than 2000 alive in the world; the oldest make way"), 1);
    // The first systems' particles were born first; a new burst of theirs replaces its own.
    const float oldest = all[0]->particles().front().age;
    w.stepFrames(60, frame);
    EXPECT_LT(all[0]->particles().front().age, oldest + 1.0f);
    EXPECT_LE(all[0]->liveInWorld(), 2000);
    w.destroyNow(all[0]->object());
    EXPECT_LE(all[1]->liveInWorld(), 1000);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(ParticleSystem, ParticlesFlyStraightAndFadeOverTheirLife) {
    World w;
    auto& ps = makeSystem(w, [](ParticleSystem& p) {
        p.bursts = {{0, 1}};
        p.speedMin = p.speedMax = 2;
        p.direction = 0;
        p.spread = 0;
        p.lifetimeMin = p.lifetimeMax = 1;
        p.startColor = {1, 0, 0, 1};
        p.endColor = {0, 0, 1, 0};
        p.sizeStart = 2;
        p.sizeEnd = 0;
    });
    ps.object().setPosition({3, 1});
    w.step(frame);
    ps.object().setPosition({-50, -50});  // particles stay in the world, not on the emitter
    w.stepFrames(30, frame);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 3 + 2 * 0.5f, 1e-3f);
    EXPECT_NEAR(p.position.y, 1, 1e-4f) << "no gravity";
    Color c = ps.colorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(ps.sizeOf(p), 1, 1e-3f);
}

TEST(ParticleSystem, DestroysItsObjectWhenDoneIfAsked) {
    World w;
    auto& ps = makeSystem(w, [](ParticleSystem& p) {
        p.bursts = {{0, 2}};
        p.destroyWhenDone = true;
    });
    ObjectRef ref = &ps.object();
    w.stepFrames(30, frame);
    EXPECT_TRUE(ref);
    w.stepFrames(2, frame);
    EXPECT_FALSE(ref);
}

}  // namespace
