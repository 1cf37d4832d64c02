#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// SDL_mixer adds its channels up and clips the sum at full scale: music and two or three sounds at
// once went past it and crackled. Each channel is mixed at `channelGain`, which leaves room for
// several at once, and the sum is brought back up by `makeupGain` through a soft limiter whose
// output never reaches `ceiling`. A single sound plays at 0.7 of its own level, unchanged in shape.
namespace mixbus {
constexpr float channelGain = 0.5f;
constexpr float makeupGain = 1.4f;
constexpr float knee = 0.5f;     // below this the bus is linear
constexpr float ceiling = 0.9f;  // about -0.9 dBFS: the loudest moment stays clear of full scale

// One sample of the summed channels (full scale 1) as the bus passes it on.
float limit(float summed);
// The mixer's output in place, as SDL_mixer hands it over after the channels are summed.
void limitS16(std::int16_t* samples, std::size_t count);
void limitF32(float* samples, std::size_t count);
}  // namespace mixbus

}  // namespace engine
