#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // [min, max): the usual way to pick an index. An empty range gives min.
    int range(int min, int max);
    // [min, max], both ends reachable.
    float range(float min, float max);

private:
    std::mt19937 gen_;
};

}  // namespace engine
