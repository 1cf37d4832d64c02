#include "engine/audio/MixBus.h"

#include <cmath>

namespace engine::mixbus {

float limit(float summed) {
    const float y = summed * makeupGain;
    const float a = std::fabs(y);
    if (a <= knee) return y;
    // tanh bends the excess smoothly towards the ceiling; the slope at the knee is 1, so no corner.
    const float room = ceiling - knee;
    return std::copysign(knee + room * std::tanh((a - knee) / room), y);
}

void limitS16(std::int16_t* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(limit(static_cast<float>(samples[i]) / 32768.0f) * 32768.0f));
}

void limitF32(float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) samples[i] = limit(samples[i]);
}

}  // namespace engine::mixbus
