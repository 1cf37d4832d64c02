/*
 * Reads the process's memory use and decides from a run's samples whether the heap kept growing.
 * Both readers give -1 when there is no figure, and judgeMemory() leaves samples without a heap
 * figure out. It keeps the lowest heap per place and third of the warm run, then compares
 * neighbouring thirds by their median rise.
 */
#include "tools/soak/MemoryWatch.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <utility>

namespace soak {

long long heapInUseKiB() {
    const struct mallinfo2 m = mallinfo2();
    // Small chunks from the arenas plus the large ones mapped one by one. Under a sanitizer's
    // allocator both read 0: unknown, not empty.
    const std::size_t bytes = m.uordblks + m.hblkhd;
    return bytes ? static_cast<long long>(bytes / 1024) : -1;
}

long long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long long kib = 0;
            status >> kib;
            return kib;
        }
    return -1;
}

MemoryVerdict judgeMemory(const std::vector<MemorySample>& samples, long long warmFrame, long long lastFrame,
                          long long maxRiseKiB, int minPlaces) {
    MemoryVerdict v;
    // A span under three frames cannot be cut into thirds, and a span of 0 would divide by zero
    // below.
    if (warmFrame < 0 || lastFrame - warmFrame < 3) {
        v.said = "memory not judged: the run was never warm";
        return v;
    }
    const long long span = lastFrame - warmFrame;
    using Place = std::pair<std::string, int>;
    std::map<Place, std::array<long long, 3>> least;  // per third; -1 not met there
    for (const auto& s : samples) {
        if (s.frame < warmFrame || s.frame > lastFrame || s.heapKiB < 0) continue;
        auto& thirds = least.try_emplace(Place{s.scene, s.remembered}, std::array<long long, 3>{-1, -1, -1}).first->second;
        // With warmFrame 1000 and lastFrame 4000, frame 2500 gives 1, the middle third. Frame 4000
        // itself gives 3, which the min brings back to 2.
        long long& third = thirds[static_cast<std::size_t>(std::min(2LL, (s.frame - warmFrame) * 3 / span))];
        if (third < 0 || s.heapKiB < third) third = s.heapKiB;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        std::vector<long long> rises;
        for (const auto& [place, thirds] : least)
            if (thirds[i] >= 0 && thirds[i + 1] >= 0) rises.push_back(thirds[i + 1] - thirds[i]);
        v.places[i] = static_cast<int>(rises.size());
        // At least one place is required even if minPlaces is 0, since the median below needs an
        // element.
        if (v.places[i] < std::max(minPlaces, 1)) {
            v.said = "memory not judged: " + std::to_string(v.places[i]) +
                     " places met in neighbouring thirds of the run after frame " + std::to_string(warmFrame) +
                     ", too few to tell";
            return v;
        }
        std::sort(rises.begin(), rises.end());
        const std::size_t n = rises.size();
        // Rises of 10, 20 and 60 give 20; 10, 20, 40 and 60 give 30.
        v.riseKiB[i] = n % 2 ? rises[n / 2] : (rises[n / 2 - 1] + rises[n / 2]) / 2;
    }
    v.judged = true;
    // The smaller rise decides: with a limit of 64, rises of 80 and 70 fail, while 300 and 5 pass.
    v.failed = maxRiseKiB >= 0 && std::min(v.riseKiB[0], v.riseKiB[1]) > maxRiseKiB;
    char line[240];
    std::snprintf(line, sizeof line,
                  "heap in use %+lld KiB, then %+lld KiB, over the thirds of the run after frame %lld (medians of %d "
                  "and %d places)",
                  v.riseKiB[0], v.riseKiB[1], warmFrame, v.places[0], v.places[1]);
    v.said = line;
    return v;
}

}  // namespace soak
