// A whole headless frame of an arena full of chasing ENEMY1s against a bare Box2D world holding the
// same bodies and shapes, given the same impulses and stepped by a plain loop. Both sides run the
// same fixed number of frames from the same start, so they simulate the same crowd.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Arena.h"
#include "bench/Ratios.h"
#include "bench/SoftwareDrawing.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/Enemy.h"

namespace {

constexpr int Frames = 240;      // measured frames per run, the same on both sides
constexpr int WarmUp = 30;       // frames before measuring: the crowd starts moving
constexpr double FrameTime = 1.0 / 60.0;
constexpr float Reach = 1000;    // every enemy is in attack range wherever the crowd pushes it

// Enemies on rings around the player, a body's width apart.
std::vector<b2Vec2> arenaPlaces(int n) {
    std::vector<b2Vec2> out;
    for (int ring = 1; static_cast<int>(out.size()) < n; ++ring) {
        const float radius = 1.0f + 0.9f * static_cast<float>(ring);
        const int around = static_cast<int>(2 * b2_pi * radius / 0.9f);
        for (int i = 0; i < around && static_cast<int>(out.size()) < n; ++i) {
            const float a = 2 * b2_pi * static_cast<float>(i) / static_cast<float>(around);
            out.push_back({radius * std::cos(a), radius * std::sin(a)});
        }
    }
    return out;
}

void fillArena(bench::Arena& arena, int n) {
    for (auto p : arenaPlaces(n)) {
        auto& e = arena.h.world.templates().instantiate("Prefabs/Enemy1", engine::Vec3{p.x, p.y, 0});
        e.require<game::Enemy>().attDist = Reach;
    }
}

// What Box2D is given to simulate, one sorted line per body with its fixtures: everything that
// changes how much work a step is. Collision filters are left out (the two sides number their
// categories differently); in this arena every pair of bodies collides on both sides.
std::vector<std::string> census(b2World& world) {
    std::vector<std::string> out;
    char line[256];
    std::snprintf(line, sizeof line, "world gravity %g %g sleep %d warm %d continuous %d substep %d",
                  static_cast<double>(world.GetGravity().x), static_cast<double>(world.GetGravity().y),
                  world.GetAllowSleeping(), world.GetWarmStarting(), world.GetContinuousPhysics(),
                  world.GetSubStepping());
    out.push_back(line);
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        std::snprintf(line, sizeof line,
                      "body type %d at %.3f %.3f mass %g I %g damping %g %g gravity %g fixed %d bullet %d "
                      "sleeps %d awake %d enabled %d",
                      b->GetType(), static_cast<double>(b->GetPosition().x), static_cast<double>(b->GetPosition().y),
                      static_cast<double>(b->GetMass()), static_cast<double>(b->GetInertia()),
                      static_cast<double>(b->GetLinearDamping()), static_cast<double>(b->GetAngularDamping()),
                      static_cast<double>(b->GetGravityScale()), b->IsFixedRotation(), b->IsBullet(),
                      b->IsSleepingAllowed(), b->IsAwake(), b->IsEnabled());
        std::string body = line;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2Vec2 centre = f->GetType() == b2Shape::e_circle ? static_cast<b2CircleShape*>(f->GetShape())->m_p
                                                               : b2Vec2(0, 0);
            std::snprintf(line, sizeof line,
                          " | shape %d radius %g at %g %g friction %g restitution %g density %g sensor %d group %d",
                          f->GetType(), static_cast<double>(f->GetShape()->m_radius), static_cast<double>(centre.x),
                          static_cast<double>(centre.y), static_cast<double>(f->GetFriction()),
                          static_cast<double>(f->GetRestitution()), static_cast<double>(f->GetDensity()),
                          f->IsSensor(), f->GetFilterData().groupIndex);
            body += line;
        }
        out.push_back(body);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void GameFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::Arena arena;
    engine::Headless& h = arena.h;
    fillArena(arena, n);
    engine::LogCapture errors;
    h.step(WarmUp);
    for (auto _ : state) h.step();
    // A frame that fails somewhere is cheaper, not faster: it must not pass for a measurement.
    if (!errors.errors().empty()) state.SkipWithError(errors.errors().front().c_str());
    state.counters["enemies"] = static_cast<double>(h.world.count<game::Enemy>());
    // Components the frame still calls on (the crowd's silent sources and idle drivers are out).
    state.counters["walked"] = static_cast<double>(h.world.frameWalkSize());
}

// The same crowd in plain Box2D: the player a static circle, each enemy a dynamic circle of the
// template's size, mass and drag that chases and now and then dashes, as ENEMY1 does. Before it is
// timed, its world is checked against the game's arena, body for body and fixture for fixture.
void RawBox2dFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0, 0));
    // The engine's colliders have no friction unless a template gives them some, and Box2D's own
    // default is 0.2: friction between packed circles keeps them from sliding into a denser crowd,
    // so a reference with it touches about a third fewer pairs and solves less.
    b2FixtureDef fixture;
    fixture.density = 1;
    fixture.friction = 0;
    b2BodyDef playerDef;
    playerDef.type = b2_staticBody;
    playerDef.fixedRotation = true;
    playerDef.gravityScale = 0;
    b2Body* player = world.CreateBody(&playerDef);
    b2CircleShape playerShape;
    playerShape.m_radius = 0.3f;
    playerShape.m_p.Set(0, -0.15f);
    fixture.shape = &playerShape;
    player->CreateFixture(&fixture);

    struct Chaser { b2Body* body; float dashTimer, dashCD; };
    std::vector<Chaser> chasers;
    // How an ENEMY1 chases and dashes, as its template has it (read from the game's crowd below).
    float speed = 0, dashSpeed = 0, firstDash = 0, dashRandCD = 0;
    b2CircleShape shape;
    shape.m_radius = 0.4f;
    for (auto p : arenaPlaces(n)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = p;
        def.fixedRotation = true;
        def.linearDamping = 3;
        def.gravityScale = 0;
        b2Body* body = world.CreateBody(&def);
        fixture.shape = &shape;
        body->CreateFixture(&fixture);
        b2MassData md;
        md.mass = 1;
        md.center.SetZero();
        md.I = 0.1f;
        body->SetMassData(&md);
        chasers.push_back({body, 0, 0});
    }
    {
        bench::Arena arena;
        fillArena(arena, n);
        // Bodies get their fixtures, type and mass at a physics step; one of no length moves nothing.
        arena.h.physics.physicsStep(arena.h.world, 0);
        const auto& enemy = arena.h.world.requireFirst<game::Enemy>();
        speed = enemy.speed;
        dashSpeed = enemy.dashSpeed;
        firstDash = enemy.dashCD;
        dashRandCD = enemy.dashRandCD;
        auto theirs = census(arena.h.physics.box2d()), ours = census(world);
        auto [a, b] = std::mismatch(theirs.begin(), theirs.end(), ours.begin(), ours.end());
        if (a != theirs.end() || b != ours.end()) {
            std::string why = "not the game's world: game has '" + (a != theirs.end() ? *a : "nothing") +
                              "', reference '" + (b != ours.end() ? *b : "nothing") + "'";
            state.SkipWithError(why.c_str());
            return;
        }
    }
    std::mt19937 random(5489u);
    for (auto& c : chasers) c.dashCD = firstDash;
    std::uniform_real_distribution<float> dashCooldown(0, dashRandCD);
    const float dt = static_cast<float>(FrameTime);
    const float step = engine::Time{}.fixedDeltaTime;  // and 8 velocity, 3 position iterations, as the engine
    double accumulator = 0;
    auto frame = [&] {
        accumulator += FrameTime;
        while (accumulator + 1e-9 >= step) {
            world.Step(step, 8, 3);
            accumulator -= step;
        }
        const b2Vec2 target = player->GetPosition();
        for (auto& c : chasers) {
            b2Vec2 away = c.body->GetPosition() - target;
            if (away.Normalize() == 0) continue;
            b2Vec2 v = c.body->GetLinearVelocity() - speed * dt * away;
            c.dashTimer += dt;
            if (c.dashTimer >= c.dashCD) {
                v -= dashSpeed * away;
                c.dashCD = dashCooldown(random);
                c.dashTimer = 0;
            }
            c.body->SetLinearVelocity(v);
            c.body->SetAwake(true);
        }
    };
    for (int i = 0; i < WarmUp; ++i) frame();
    for (auto _ : state) frame();
    state.counters["enemies"] = n;
}

// The game's crowd drawn as well, through the main camera at 1280 x 720 on the software renderer.
struct DrawnArena {
    bench::SoftwareDrawing drawing;
    bench::Arena arena;
    explicit DrawnArena(int n) {
        drawing.install(arena.h.world);
        arena.h.world.templates().instantiate("Prefabs/Main Camera", engine::Vec3{0, 0, -10});
        fillArena(arena, n);
    }
};

void GameFrameDrawn(benchmark::State& state) {
    DrawnArena d(static_cast<int>(state.range(0)));
    engine::LogCapture errors;
    d.arena.h.step(WarmUp);
    for (auto _ : state) d.arena.h.step();
    if (!errors.errors().empty()) state.SkipWithError(errors.errors().front().c_str());
    state.counters["sprites"] = d.drawing.renderer().lastFrameStats().sprites;
}

// The SDL calls of each frame the game's crowd draws in a run like the one above, written down
// as it plays and then played back bare, frame by frame.
void BareSdlDrawCrowd(benchmark::State& state) {
    DrawnArena d(static_cast<int>(state.range(0)));
    engine::LogCapture errors;
    d.arena.h.step(WarmUp);
    std::vector<std::vector<bench::DrawCall>> frames;
    std::vector<bench::ScaleUp> scalings;
    for (int i = 0; i < Frames; ++i) {
        bench::DrawRecording r;
        d.arena.h.step();
        frames.push_back(std::move(r.calls));
        scalings.push_back(d.drawing.scaling());
    }
    if (!errors.errors().empty()) state.SkipWithError(errors.errors().front().c_str());
    std::size_t i = 0;
    for (auto _ : state) {
        d.drawing.replay(frames[i % frames.size()], scalings[i % frames.size()]);
        ++i;
    }
}

// The ratios below compare the CPU time of the whole process ("cpu:"), not the time on the clock:
// both sides are one thread of work, and on a machine shared with builds the clock also counts the
// moments the scheduler gave the core to someone else, which moved one side of a pair by half and
// more (see docs/performance.md). The process's time, not the thread's, so that work the game
// handed to another thread would still count.
BENCHMARK(GameFrame)->Arg(50)->Arg(200)->Arg(1000)->Iterations(Frames)->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(RawBox2dFrame)->Arg(50)->Arg(200)->Arg(1000)->Iterations(Frames)->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()->UseRealTime();

// The large crowds run fewer frames: a frame of 20000 takes tens of milliseconds on each side.
constexpr int LargeFrames = 60;
BENCHMARK(GameFrame)->Arg(5000)->Arg(20000)->Iterations(LargeFrames)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(RawBox2dFrame)->Arg(5000)->Arg(20000)->Iterations(LargeFrames)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();

const bench::AddRatio frame200("frame_vs_box2d_200", "cpu:GameFrame/200/iterations:240/process_time/real_time",
                               "cpu:RawBox2dFrame/200/iterations:240/process_time/real_time", 1.5);
// The ratios near their targets spread over a third and more between pairs on a loaded machine
// (whose caches the other builds share): nine pairs for those, so that one slow pair moves the
// median less (see docs/performance.md).
constexpr int WidePairs = 9;
const bench::AddRatio frame1000("frame_vs_box2d_1000", "cpu:GameFrame/1000/iterations:240/process_time/real_time",
                                "cpu:RawBox2dFrame/1000/iterations:240/process_time/real_time", 1.3, WidePairs);
const bench::AddRatio frame5000("frame_vs_box2d_5000", "cpu:GameFrame/5000/iterations:60/process_time/real_time",
                                "cpu:RawBox2dFrame/5000/iterations:60/process_time/real_time", 1.5, WidePairs);
const bench::AddRatio frame20000("frame_vs_box2d_20000", "cpu:GameFrame/20000/iterations:60/process_time/real_time",
                                 "cpu:RawBox2dFrame/20000/iterations:60/process_time/real_time", 1.5);
BENCHMARK(GameFrameDrawn)->Arg(1000)->Iterations(Frames)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareSdlDrawCrowd)->Arg(1000)->Iterations(Frames)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bench::AddRatio drawnFrame("drawn_frame_vs_box2d_and_bare_sdl_1000", [](const bench::Seconds& s) {
    return s("GameFrameDrawn/1000/iterations:240/real_time") /
           (s("RawBox2dFrame/1000/iterations:240/process_time/real_time") +
            s("BareSdlDrawCrowd/1000/iterations:240/real_time"));
}, 1.5);

// How much dearer a frame gets from 200 to 1000 enemies, over how much dearer the bare world gets.
const bench::AddRatio growth("frame_growth_1000_vs_200_vs_box2d", [](const bench::Seconds& s) {
    return (s("cpu:GameFrame/1000/iterations:240/process_time/real_time") /
            s("cpu:GameFrame/200/iterations:240/process_time/real_time")) /
           (s("cpu:RawBox2dFrame/1000/iterations:240/process_time/real_time") /
            s("cpu:RawBox2dFrame/200/iterations:240/process_time/real_time"));
}, 1.05, WidePairs);

// A room's crowd made from its template, and the same crowd unloaded after a frame in play, enemy by
// enemy in the order they were made, as a scene unload goes through its objects.
void BuildCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto arena = std::make_unique<bench::Arena>();
        state.ResumeTiming();
        fillArena(*arena, n);
        state.PauseTiming();
        arena.reset();
        state.ResumeTiming();
    }
}

void UnloadCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto arena = std::make_unique<bench::Arena>();
        fillArena(*arena, n);
        arena->h.step();
        std::vector<engine::ObjectRef> crowd;
        for (auto* e : arena->h.world.findAll<game::Enemy>()) crowd.push_back(e->object().ref());
        state.ResumeTiming();
        for (auto& e : crowd)
            if (e) arena->h.world.destroyNow(*e);
        state.PauseTiming();
        if (arena->h.world.count<game::Enemy>() != 0) state.SkipWithError("enemies left after the unload");
        arena.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BuildCrowd)->Arg(20000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnloadCrowd)->Arg(20000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
const bench::AddRatio unload("unload_vs_build_20000", "UnloadCrowd/20000/iterations:2/real_time",
                             "BuildCrowd/20000/iterations:2/real_time", 2);

}  // namespace
