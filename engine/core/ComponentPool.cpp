#include "engine/core/ComponentPool.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

constexpr std::size_t Step = 16;           // block sizes go by 16 bytes
constexpr std::size_t Largest = 1024;      // larger components use the heap
// A size's first piece is 256 KiB, as much as a room ever needs. Only a size that outgrows it (a
// crowd of thousands) goes on in pieces of 2 MiB, each asked to be one huge page where the system
// offers them: such a crowd spreads its components over more 4 KiB pages than the processor keeps
// addresses for, and every miss there is a walk of the page tables on top of the cache miss. A
// room's few hundred components do not hold a huge page each of their sizes.
constexpr std::size_t FirstPiece = 1 << 18;
constexpr std::size_t LargePiece = 1 << 21;

struct FreeBlock { FreeBlock* next; };

char* newPiece(std::size_t size) {
    void* p = std::aligned_alloc(size >= LargePiece ? LargePiece : 64, size);
    if (!p) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (size >= LargePiece) madvise(p, size, MADV_HUGEPAGE);  // a hint: without it the piece works the same
#endif
    return static_cast<char*>(p);
}

struct Pool {
    std::mutex lock;
    std::array<FreeBlock*, Largest / Step + 1> free{};
    std::array<char*, Largest / Step + 1> next{}, end{};
    std::vector<char*> pieces;  // never given back: blocks are reused by size

    void* take(std::size_t kind, std::size_t bytes) {
        std::lock_guard<std::mutex> hold(lock);
        if (FreeBlock* b = free[kind]) {
            free[kind] = b->next;
            return b;
        }
        // Each size cuts from a piece of its own, so a kind's components stay together.
        if (next[kind] == end[kind]) {
            const std::size_t size = end[kind] ? LargePiece : FirstPiece;
            pieces.push_back(newPiece(size));
            next[kind] = pieces.back();
            end[kind] = next[kind] + size / bytes * bytes;
        }
        void* p = next[kind];
        next[kind] += bytes;
        return p;
    }

    void give(void* p, std::size_t kind) {
        std::lock_guard<std::mutex> hold(lock);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[kind];
        free[kind] = b;
    }
};

Pool& pool() {
    static Pool* p = new Pool;  // outlives every component, including those freed at exit
    return *p;
}

}  // namespace

void* componentAllocate(std::size_t size) {
    if (!Pooled || size > Largest) return ::operator new(size);
    const std::size_t kind = (size + Step - 1) / Step;
    return pool().take(kind, kind * Step);
}

void componentFree(void* p, std::size_t size) {
    if (!p) return;
    if (!Pooled || size > Largest) {
        ::operator delete(p);
        return;
    }
    pool().give(p, (size + Step - 1) / Step);
}

}  // namespace engine
