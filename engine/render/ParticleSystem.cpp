#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Quality.h"

namespace engine {

void FieldCodec<ParticleBurst>::read(const json& j, ParticleBurst& v, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("a burst is {\"time\": seconds, \"count\": n}, got " + j.dump());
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

void ParticleSystem::onCreate() {
    if (playOnStart) play();
}

void ParticleSystem::onFrame() { update(world().time.deltaTime); }

void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

int ParticleSystem::scaled(int count) const {
    if (count <= 0) return 0;
    float m = qualitySettings(world()).particleMultiplier;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * m)));
}

void ParticleSystem::emit(int count) { spawn(scaled(count)); }

void ParticleSystem::spawn(int count) {
    auto& rnd = world().random;
    const Vec2 origin = object().position().xy();
    const float deg = 3.14159265f / 180.0f;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        float a = (direction + rnd.range(-spread * 0.5f, spread * 0.5f)) * deg;
        float speed = rnd.range(speedMin, speedMax);
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
        p.position = origin;
        if (radius > 0) {
            float r = radius * std::sqrt(rnd.range(0.0f, 1.0f));
            float b = rnd.range(0.0f, 360.0f) * deg;
            p.position += Vec2{std::cos(b) * r, std::sin(b) * r};
        }
        p.lifetime = std::max(0.001f, rnd.range(lifetimeMin, lifetimeMax));
        p.frame = sprite.frame + (frameCount > 1 ? rnd.range(0, frameCount) : 0);
        particles_.push_back(p);
    }
}

void ParticleSystem::update(float dt) {
    // Age first, so a particle let out this frame is drawn where it was born.
    for (auto& p : particles_) {
        p.age += dt;
        if (drag > 0) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (playing_) {
        float from = elapsed_, to = elapsed_ + dt;
        int due = 0;
        // A long frame in a looping system may span several cycles.
        for (float cycleStart = 0; duration > 0 && cycleStart <= to; cycleStart += duration) {
            for (auto& b : bursts) {
                float t = cycleStart + b.time;
                if (b.time < duration && t >= from && t < to) due += b.count;
            }
            if (!looping) break;
        }
        if (duration <= 0)  // an instant system: its bursts all at once
            for (auto& b : bursts) due += b.count;
        float rateTime = looping ? dt : std::max(0.0f, std::min(to, duration) - from);
        rateCarry_ += rateOverTime * qualitySettings(world()).particleMultiplier * rateTime;
        int fromRate = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(fromRate);
        spawn(scaled(due) + fromRate);
        elapsed_ = to;
        if (looping && duration > 0) {
            elapsed_ = std::fmod(elapsed_, duration);
        } else if (elapsed_ >= duration) {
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
