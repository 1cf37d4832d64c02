// The dearest frame any save or content may ask for, against the same crowd as shipped: 100
// shooters (the most a save's list holds) spraying at every bound of volley and cooldown, with
// particle systems letting out as fast as a template may, against 100 shipped sprayers. Before the
// bounds a save of such shooters (64 + 64 a volley, no cooldown) took 14.7 s for 240 frames.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/Arena.h"
#include "bench/Ratios.h"
#include "bench/SoftwareDrawing.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/attacks/LiveShots.h"
#include "game/enemies/Enemy.h"

namespace {

constexpr int Frames = 240;
constexpr int Shooters = 100;
constexpr float Reach = 1e6f;  // every shooter shoots wherever it stands

void fill(bench::Arena& arena, bool atTheBounds) {
    for (int i = 0; i < Shooters; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / Shooters, r = 4.0f + static_cast<float>(i % 5);
        auto& o = arena.h.world.templates().instantiate("Prefabs/Enemy3", engine::Vec3{r * std::cos(a), r * std::sin(a), 0});
        auto& e = o.require<game::Enemy>();
        e.attDist = e.evadeDist = Reach;
        e.shootCD = 0;
        if (atTheBounds) {
            e.randPLimit = e.pBase = game::Enemy::MaxVolley;
            e.shootDelay = e.shootRandCD = 0;  // held to the least cooldown in play
        }
    }
    if (!atTheBounds) return;
    for (int i = 0; i < 20; ++i)
        arena.h.world.create("Fountain").add<engine::ParticleSystem>([](engine::ParticleSystem& p) {
            p.looping = true, p.rateOverTime = 1000, p.maxParticles = 1000, p.lifetimeMin = p.lifetimeMax = 10;
        });
}

// Drawn as well, through the main camera at 1280 x 720 on the software renderer: particles cost
// most where they are drawn.
struct Drawn {
    bench::SoftwareDrawing drawing;
    bench::Arena arena;
    explicit Drawn(bool draw) {
        if (!draw) return;
        drawing.install(arena.h.world);
        arena.h.world.templates().instantiate("Prefabs/Main Camera", engine::Vec3{0, 0, -10});
    }
};

void frames(benchmark::State& state, bool atTheBounds, bool draw = false) {
    Drawn d(draw);
    bench::Arena& arena = d.arena;
    fill(arena, atTheBounds);
    engine::LogCapture quiet;
    arena.h.step(30);
    for (auto _ : state) arena.h.step();
    state.counters["shots"] = static_cast<double>(game::LiveShots::of(arena.h.world).count());
    int particles = 0;
    for (auto* p : arena.h.world.findAll<engine::ParticleSystem>()) particles += p->particleCount();
    state.counters["particles"] = particles;
}

void ShippedSprayers(benchmark::State& state) { frames(state, false); }
void SprayersAtEveryBound(benchmark::State& state) { frames(state, true); }
void ShippedSprayersDrawn(benchmark::State& state) { frames(state, false, true); }
void SprayersAtEveryBoundDrawn(benchmark::State& state) { frames(state, true, true); }

BENCHMARK(ShippedSprayers)->Iterations(Frames)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SprayersAtEveryBound)->Iterations(Frames)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ShippedSprayersDrawn)->Iterations(Frames)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SprayersAtEveryBoundDrawn)->Iterations(Frames)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bench::AddRatio bounded("frame_at_every_bound_vs_shipped", "SprayersAtEveryBound/iterations:240/real_time",
                              "ShippedSprayers/iterations:240/real_time", 4);
const bench::AddRatio boundedDrawn("drawn_frame_at_every_bound_vs_shipped", "SprayersAtEveryBoundDrawn/iterations:240/real_time",
                                   "ShippedSprayersDrawn/iterations:240/real_time", 4);

}  // namespace
