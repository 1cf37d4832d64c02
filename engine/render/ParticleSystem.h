#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// A number of particles let out at one moment of a particle system's cycle.
struct ParticleBurst {
    float time = 0;  // seconds into the cycle; bursts at or after `duration` never fire
    int count = 10;
    bool operator==(const ParticleBurst&) const = default;
};

template <>
struct FieldCodec<ParticleBurst> {
    static void read(const json& j, ParticleBurst& v, FieldContext& ctx);
    static json write(const ParticleBurst& v);
};

struct Particle {
    Vec2 position;  // world units; particles stay where they were let out when the emitter moves
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    int frame = 0;  // cell of the sprite's sheet
};

// Lets out particles in bursts and at a steady rate for `duration` seconds (again and again when
// looping). Each flies straight at a random speed in the emission cone, with no gravity, slowed by
// `drag`, changing colour and size over its life. The quality level scales how many are let out.
class ParticleSystem : public Component {
public:
    Sprite sprite;            // empty: a square of one art pixel
    int frameCount = 1;       // pick a random cell in [sprite.frame, sprite.frame + frameCount)
    float duration = 1;
    bool looping = false;
    bool playOnStart = true;
    float rateOverTime = 0;   // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    float lifetimeMin = 0.5f, lifetimeMax = 1;
    float speedMin = 1, speedMax = 2;  // world units per second
    float direction = 90;     // degrees, counter-clockwise from +x
    float spread = 360;       // width of the emission cone in degrees
    float radius = 0;         // particles start anywhere within this circle
    float drag = 0;           // fraction of speed lost per second
    float sizeStart = 1, sizeEnd = 1;  // times the sprite's size
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    bool destroyWhenDone = false;  // the object goes once the system is no longer alive
    std::string sortingLayer = "Default";
    int order = 0;

    void play();
    // Stops letting out particles; the ones in flight live out their lives unless `clear`.
    void stop(bool clear = false);
    // Lets out `count` particles now (scaled by the quality level like every emission).
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // False once every particle has died and no more will be let out.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size factor of a particle at its age.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    void update(float dt);

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;
    static void describe(Fields<ParticleSystem>& f);
    std::optional<FieldProblem> fieldProblem() const;

    // The particles alive in one world, every system counted: past it a system lets out a new
    // particle only in place of its own oldest (said once in the log), so no content makes a
    // frame's particles cost more than a few times the busiest shipped effect.
    static constexpr int MaxLiveParticles = 2000;
    // Particles alive in the world, every system counted.
    int liveInWorld() const;

private:
    void spawn(long long count);
    long long scaled(long long count) const;
    void account();

    std::vector<Particle> particles_;
    std::size_t counted_ = 0;  // of particles_, already in the world's count
    bool playing_ = false;
    float elapsed_ = 0;
    float rateCarry_ = 0;
};

}  // namespace engine
