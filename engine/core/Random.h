#pragma once
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // [min, max): the usual way to pick an index. An empty range gives min.
    int range(int min, int max);
    // [min, max], both ends reachable.
    float range(float min, float max);
    // A random element of `list` (index drawn from [0, count)); null when the list is empty.
    template <class T>
    const T* pick(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[static_cast<std::size_t>(range(0, static_cast<int>(list.size())))];
    }

private:
    std::mt19937 gen_;
};

}  // namespace engine
