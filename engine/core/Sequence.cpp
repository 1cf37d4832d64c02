/*
 * Manages ownership of the coroutine frame, which a Sequence destroys unless it was moved or
 * released, and records what a suspended one waits for.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

namespace detail {
void beginWait(Sequence::promise_type& p, WaitKind kind, double seconds, LoadHandle load) {
    p.wait = kind;
    p.load = std::move(load);
    if (p.owner) {
        const Time& t = p.owner->world().time;
        p.waitFrame = t.frameCount;
        // At game time 10, a wait of 0.5 is due at 10.5.
        p.resumeAt = t.time + seconds;
    }
}
}  // namespace detail

}  // namespace engine
