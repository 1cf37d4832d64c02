#include "engine/core/ComponentPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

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
constexpr std::size_t PieceSize = 1 << 18; // blocks are cut from pieces of 256 KiB

struct FreeBlock { FreeBlock* next; };

struct Pool {
    std::mutex lock;
    std::array<FreeBlock*, Largest / Step + 1> free{};
    std::array<char*, Largest / Step + 1> next{}, end{};
    std::vector<std::unique_ptr<char[]>> pieces;  // never given back: blocks are reused by size

    void* take(std::size_t kind, std::size_t bytes) {
        std::lock_guard<std::mutex> hold(lock);
        if (FreeBlock* b = free[kind]) {
            free[kind] = b->next;
            return b;
        }
        // Each size cuts from a piece of its own, so a kind's components stay together.
        if (next[kind] == end[kind]) {
            pieces.push_back(std::make_unique<char[]>(PieceSize));
            next[kind] = pieces.back().get();
            end[kind] = next[kind] + PieceSize / bytes * bytes;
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
