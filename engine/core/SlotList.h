#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

// Asks for the cache line at `p` ahead of its use. Written as an instruction the optimiser must
// keep: a plain __builtin_prefetch was dropped from the frame's walks as an effect-free call.
inline void prefetch(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

// Members in the order they were added, each knowing its place (the `Slot` member of T), so that
// one leaves in constant time: its place is emptied, and the empty places are squeezed out later,
// when the owner knows nobody is walking the list. Until then no place moves and the list never
// gets shorter, so a walk by index that stops at the length it started with sees exactly the
// members it started with that are still here. Walkers skip empty places. `Ptr` is T* or an owning
// pointer to T.
template <class T, class Ptr, std::size_t T::*Slot>
class SlotList {
public:
    void add(Ptr item) {
        (*item).*Slot = items_.size();
        items_.push_back(std::move(item));
    }

    // Takes the member out and hands back what held it (the last owner, for an owning list); an
    // empty pointer when it was not here.
    Ptr remove(T& item) {
        const std::size_t s = item.*Slot;
        if (isParked(item)) {
            parked_[s] = nullptr;
            ++holes_;
            if constexpr (std::is_pointer_v<Ptr>) return &item; else return Ptr{};
        }
        if (s >= items_.size() || !items_[s] || &*items_[s] != &item) return Ptr{};
        Ptr out = std::move(items_[s]);
        items_[s] = Ptr{};
        ++holes_;
        return out;
    }

    // Hides a member from walkers (they see an empty place) while keeping its place, so that one
    // with nothing to do costs a walk nothing and comes back in its old order. Only for lists of
    // plain pointers: the list keeps the pointer meanwhile.
    void park(T& item) requires std::is_pointer_v<Ptr> {
        const std::size_t s = item.*Slot;
        if (s >= items_.size() || items_[s] != &item) return;
        if (parked_.size() < items_.size()) parked_.resize(items_.size());
        parked_[s] = &item;
        items_[s] = nullptr;
    }
    // Puts a parked member back in its place: a walk under way meets it if it has not passed it.
    void unpark(T& item) requires std::is_pointer_v<Ptr> {
        if (!isParked(item)) return;
        const std::size_t s = item.*Slot;
        parked_[s] = nullptr;
        items_[s] = &item;
    }
    bool isParked(const T& item) const {
        const std::size_t s = item.*Slot;
        return s < parked_.size() && parked_[s] == &item;
    }

    // Squeezes out the empty places: always when `all`, else once they are an eighth of the list,
    // so a death now and then costs no walk of every member.
    void compact(bool all = false) {
        if (holes_ == 0 || (!all && holes_ * 8 < items_.size())) return;
        std::size_t kept = 0;
        const bool anyParked = !parked_.empty();
        if (anyParked) parked_.resize(items_.size());
        for (std::size_t i = 0; i < items_.size(); ++i) {
            T* parked = anyParked ? parked_[i] : nullptr;
            if (!items_[i] && !parked) continue;
            if (kept != i) {
                (items_[i] ? *items_[i] : *parked).*Slot = kept;
                items_[kept] = std::move(items_[i]);
                if (anyParked) parked_[kept] = parked;
            }
            ++kept;
        }
        items_.resize(kept);
        if (anyParked) parked_.resize(kept);
        holes_ = 0;
    }

    const std::vector<Ptr>& items() const { return items_; }
    std::size_t holes() const { return holes_; }

private:
    std::vector<Ptr> items_;
    std::vector<T*> parked_;  // by place, the parked members; may be shorter than items_
    std::size_t holes_ = 0;
};

}  // namespace engine
