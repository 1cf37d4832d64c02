#include "engine/core/Random.h"

namespace engine {

int Random::range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    // Draw on a closed grid so that max itself can come up.
    constexpr std::uint32_t steps = 1u << 24;
    auto k = std::uniform_int_distribution<std::uint32_t>(0, steps)(gen_);
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(steps));
}

}  // namespace engine
