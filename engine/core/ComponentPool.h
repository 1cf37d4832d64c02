#pragma once
#include <cstddef>

namespace engine {

// Where components live: blocks of a few sizes cut from large pieces in the order they are asked
// for, so that the thousands of bodies, colliders and behaviours a crowd brings lie side by side in
// creation order, as the frame walks them, instead of scattered over a heap others have used. A
// freed block goes to its size's list for the next component of that size. Larger components, and
// builds with the address checks (which must see freed components), use the ordinary heap.
void* componentAllocate(std::size_t size);
void componentFree(void* p, std::size_t size);

// The same blocks for what is made with an allocator: scene objects (with their shared counts),
// which every frame's walks reach from their components.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(componentAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { componentFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
};

}  // namespace engine
