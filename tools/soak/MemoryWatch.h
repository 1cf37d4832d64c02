#pragma once
// Whether the soak's memory stays flat. Resident memory is a poor judge: the allocator keeps pages,
// and every room, template and sound first met grows the working set, so a run is not comparable
// to itself until it has seen everything it will see. What is held also depends on where play is
// (nine remembered rooms hold 1.5 MiB more than a new game in the first room), and some stores
// only ever grow to the most they were asked to hold at once (a busier fight than any before moves
// the mark up by a step of a few hundred KiB, once).
//
// So the watch samples the heap in use through the run, with where play was (the scene and how
// many rooms are remembered), and judges only from the moment the run is warm (every room
// entered, a save, a load and a death done). What follows is cut into thirds; for each place met
// in two neighbouring thirds it takes the least the heap held there in each, and the rise from one
// third to the next is the median over those places. A leak raises both rises alike; a step up of
// a store's mark raises one. The run fails when both rises are over the limit.
#include <string>
#include <vector>

namespace soak {

struct MemorySample {
    long long frame = 0;
    long long heapKiB = -1;      // bytes the allocator has handed out and not had back; -1 unknown
    long long residentKiB = -1;  // the process's resident set
    std::string scene;           // where play was
    int remembered = 0;          // rooms in the room memory
};

long long heapInUseKiB();
long long residentKiB();

struct MemoryVerdict {
    bool judged = false;  // not warm, no heap to read, or too few places met twice to tell
    long long riseKiB[2] = {0, 0};  // first third to second, second to last
    int places[2] = {0, 0};         // places each rise was measured over
    bool failed = false;
    std::string said;  // one line for the report
};

// Each rise needs at least `minPlaces` places; the run fails when both are over `maxRiseKiB`
// (negative: never).
MemoryVerdict judgeMemory(const std::vector<MemorySample>& samples, long long warmFrame, long long lastFrame,
                          long long maxRiseKiB, int minPlaces = 3);

}  // namespace soak
