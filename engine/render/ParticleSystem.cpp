/*
 * Runs a particle emitter from its settings: each frame it ages and removes old particles, then
 * works out how many bursts and how much steady rate fall within the frame and spawns them. Burst
 * and manual counts pass through the quality scaling, while the rate is scaled as it accumulates.
 * All systems of a world share one live count, held as a world service, which spawning consults to
 * keep to the world's limit. Any change to the number of particles must therefore be followed by
 * account().
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Quality.h"

namespace engine {

json FieldCodec<ParticleBurst>::write(const ParticleBurst& v) { return {{"time", v.time}, {"count", v.count}}; }

// Reads into a fresh burst, so a key left out takes the default time 0 or count 10 instead of
// keeping what `v` held.
void FieldCodec<ParticleBurst>::read(const json& j, ParticleBurst& v, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("a burst is {\"time\": seconds, \"count\": n}, got " + excerptOf(j));
    ParticleBurst b;
    if (auto it = j.find("time"); it != j.end()) FieldCodec<float>::read(*it, b.time, ctx);
    if (auto it = j.find("count"); it != j.end()) FieldCodec<int>::read(*it, b.count, ctx);
    if (b.count < 0 || b.time < 0) ctx.fail("a burst's time and count cannot be negative");
    v = b;
}

void ParticleSystem::describe(Fields<ParticleSystem>& f) {
    f.field("sprite", &ParticleSystem::sprite)
        .field("frameCount", &ParticleSystem::frameCount)
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnStart", &ParticleSystem::playOnStart)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("lifetimeMin", &ParticleSystem::lifetimeMin)
        .field("lifetimeMax", &ParticleSystem::lifetimeMax)
        .field("speedMin", &ParticleSystem::speedMin)
        .field("speedMax", &ParticleSystem::speedMax)
        .field("direction", &ParticleSystem::direction)
        .field("spread", &ParticleSystem::spread)
        .field("radius", &ParticleSystem::radius)
        .field("drag", &ParticleSystem::drag)
        .field("sizeStart", &ParticleSystem::sizeStart)
        .field("sizeEnd", &ParticleSystem::sizeEnd)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("destroyWhenDone", &ParticleSystem::destroyWhenDone)
        .field("sortingLayer", &ParticleSystem::sortingLayer)
        .field("order", &ParticleSystem::order);
}

namespace {
// Bounds of what one system lets out: the busiest shipped effect is one burst of 40.
constexpr int MaxSystemParticles = 1000;
constexpr float MaxRate = 1000;           // particles a second
constexpr std::size_t MaxBursts = 32;
constexpr float MinLoopDuration = 0.05f;  // a shorter loop would run its cycles thousands of times a frame
// At the shortest loop of 0.05 s, 64 cycles still cover 3.2 s of a single frame.
constexpr int MaxCyclesPerFrame = 64;

// The world's count of live particles, kept by the systems as their own counts change.
struct LiveParticles {
    long long live = 0;
    // Set with the first message about a full world, so the log gets it once per world.
    bool told = false;
};
LiveParticles& liveParticles(World& world) {
    if (auto* l = world.service<LiveParticles>()) return *l;
    auto l = std::make_shared<LiveParticles>();
    world.setService<LiveParticles>(l);
    return *l;
}
}  // namespace

std::optional<FieldProblem> ParticleSystem::fieldProblem() const {
    if (bursts.size() > MaxBursts)
        return FieldProblem{"bursts", std::to_string(bursts.size()) + " bursts, more than " + std::to_string(MaxBursts)};
    for (auto& b : bursts)
        if (auto p = outsideBounds("bursts", b.count, 0, MaxSystemParticles)) return p;
    // The limit applies to looping systems alone; a one-shot may have duration 0, which update()
    // treats as instant. The text is cut to four characters, giving "0.05".
    if (looping && duration < MinLoopDuration)
        return FieldProblem{"duration", "a looping system's cycle lasts at least " + std::to_string(MinLoopDuration).substr(0, 4) + " s"};
    return firstProblem({outsideBounds("maxParticles", maxParticles, 0, MaxSystemParticles),
                         outsideBounds("rateOverTime", rateOverTime, 0, MaxRate),
                         outsideBounds("duration", duration, 0, 3600), outsideBounds("frameCount", frameCount, 1, 4096),
                         outsideBounds("lifetimeMin", lifetimeMin, 0, 600), outsideBounds("lifetimeMax", lifetimeMax, 0, 600)});
}

void ParticleSystem::onCreate() {
    if (playOnStart) play();
}

void ParticleSystem::onFrame() { update(world().time.deltaTime); }

// Gives this system's share back to the world's count; otherwise its particles would go on taking
// up room for the other systems.
void ParticleSystem::onDestroy() {
    particles_.clear();
    account();
}

int ParticleSystem::liveInWorld() const { return static_cast<int>(liveParticles(world()).live); }

// Adds only the change since the last call: going from 30 counted to 42 held adds 12, and calling
// again adds 0.
void ParticleSystem::account() {
    liveParticles(world()).live += static_cast<long long>(particles_.size()) - static_cast<long long>(counted_);
    counted_ = particles_.size();
}

// Restarts the cycle from its beginning without touching particles already in flight.
void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
    account();
}

// A positive count never scales down to nothing: at 0.25, 40 becomes 10 and 1 stays 1. The cap of
// 2^40 keeps the product within what llround can return.
long long ParticleSystem::scaled(long long count) const {
    if (count <= 0) return 0;
    double m = qualitySettings(world()).particleMultiplier;
    return std::max(1LL, std::llround(static_cast<double>(std::min(count, 1LL << 40)) * m));
}

void ParticleSystem::emit(int count) { spawn(scaled(count)); }

// Expects a count already scaled for quality. It is cut first to this system's own room, then to
// the world's.
void ParticleSystem::spawn(long long count) {
    auto& rnd = world().random;
    const Vec2 origin = object().position().xy();
    const float deg = 3.14159265f / 180.0f;
    auto& live = liveParticles(world());
    // Negative when maxParticles was lowered below what is alive; the count then falls below zero
    // and nothing spawns.
    const long long room = std::max(0, std::min(maxParticles, MaxSystemParticles)) - static_cast<long long>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    // The world is full: this system's oldest make way, or nothing new comes.
    const long long over = live.live + count - MaxLiveParticles;
    if (over > 0) {
        if (!live.told) {
            live.told = true;
            log("particles: more than " + std::to_string(MaxLiveParticles) + " alive in the world; the oldest make way");
        }
        // With 1990 alive and 40 wanted, 30 must go. A system holding only 5 drops those, leaving
        // 1985, and may then add 15.
        const long long dropped = std::min<long long>(over, static_cast<long long>(particles_.size()));
        particles_.erase(particles_.begin(), particles_.begin() + dropped);
        // Must come before the next line, which reads the shared count to see how much room the
        // dropped particles left.
        account();
        count = std::min(count, MaxLiveParticles - live.live);
        if (count <= 0) return;
    }
    for (long long i = 0; i < count; ++i) {
        Particle p;
        // The cone is centred on the direction: 90 with a spread of 60 gives angles from 60 to 120
        // degrees.
        float a = (direction + rnd.range(-spread * 0.5f, spread * 0.5f)) * deg;
        float speed = rnd.range(speedMin, speedMax);
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
        p.position = origin;
        if (radius > 0) {
            // The square root spreads particles evenly over the circle's area; a plain random
            // radius would crowd them at the centre.
            float r = radius * std::sqrt(rnd.range(0.0f, 1.0f));
            float b = rnd.range(0.0f, 360.0f) * deg;
            p.position += Vec2{std::cos(b) * r, std::sin(b) * r};
        }
        p.lifetime = std::max(0.001f, rnd.range(lifetimeMin, lifetimeMax));
        p.frame = sprite.frame + (frameCount > 1 ? rnd.range(0, frameCount) : 0);
        particles_.push_back(p);
    }
    account();
}

void ParticleSystem::update(float dt) {
    // Age first, so a particle let out this frame is drawn where it was born.
    for (auto& p : particles_) {
        p.age += dt;
        // Stops at zero, since a large drag * dt would otherwise turn the particle round: drag 3
        // over 0.5 s gives a factor of -0.5.
        if (drag > 0) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
    }
    // Removing the dead before spawning lets new particles use their room in the same frame.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    account();

    if (playing_) {
        float from = elapsed_, to = elapsed_ + dt;
        long long due = 0;
        // A long frame in a looping system may span several cycles; a few dozen at most are let out.
        int cycles = 0;
        for (float cycleStart = 0; duration > 0 && cycleStart <= to && cycles < MaxCyclesPerFrame;
             cycleStart += duration, ++cycles) {
            for (auto& b : bursts) {
                float t = cycleStart + b.time;
                // The window includes its start and excludes its end, so a burst on a frame
                // boundary fires once. With duration 1 and a frame from 0.9 to 1.1, a burst at
                // 0.05 fires at 1.05; the next frame starts from 0.1, past it.
                if (b.time < duration && t >= from && t < to) due += b.count;
            }
            if (!looping) break;
        }
        if (duration <= 0)  // an instant system: its bursts all at once
            for (auto& b : bursts) due += b.count;
        // A one-shot earns rate only up to its end: a frame from 0.9 to 1.1 with duration 1 counts
        // 0.1 s.
        float rateTime = looping ? dt : std::max(0.0f, std::min(to, duration) - from);
        // Keeps the fraction between frames, so 10 a second at 60 frames a second, about 0.17 a
        // frame, still lets one out roughly every sixth frame.
        rateCarry_ += rateOverTime * qualitySettings(world()).particleMultiplier * rateTime;
        // Never more than a system holds, whatever the rate (a float past 2^63 has no integer).
        rateCarry_ = std::min(rateCarry_, static_cast<float>(MaxSystemParticles));
        const long long fromRate = static_cast<long long>(rateCarry_);
        rateCarry_ -= static_cast<float>(fromRate);
        // The rate's share already includes the quality multiplier, so only the bursts go through
        // scaled().
        spawn(scaled(due) + fromRate);
        elapsed_ = to;
        if (looping && duration > 0) {
            elapsed_ = std::fmod(elapsed_, duration);
        } else if (elapsed_ >= duration) {
            // An instant system ends here after one update even if looping, as its duration is not
            // above zero.
            playing_ = false;
        }
    }
    if (destroyWhenDone && !isAlive() && !object().destroyPending()) world().destroy(object());
}

Color ParticleSystem::colorOf(const Particle& p) const {
    float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1;
    return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t), lerp(startColor.b, endColor.b, t),
            lerp(startColor.a, endColor.a, t)};
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1;
    return lerp(sizeStart, sizeEnd, t);
}

}  // namespace engine
