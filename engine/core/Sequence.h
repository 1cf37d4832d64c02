#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Component;

// A scene load in flight. `done` turns true in the frame the new scene's objects were created.
struct LoadOperation {
    std::string_view sceneName() const { return name; }
    bool isDone() const { return done; }
    std::string name;
    bool done = false;
    bool failed = false;  // the scene did not exist or could not be read; the old scene stays
};
using LoadHandle = std::shared_ptr<LoadOperation>;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Load };

// A timed sequence: a C++20 coroutine owned by a component and resumed by the engine between the
// steps of a frame. Write it as the steps it performs:
//     co_await waitSeconds(0.05f);  co_await nextFrame();  co_await endOfFrame();  co_await until(op);
class Sequence {
public:
    struct promise_type {
        Component* owner = nullptr;
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;       // game time, for Seconds
        long long waitFrame = 0;   // frame in which the wait began
        LoadHandle load;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over to the scheduler.
    Handle release() { auto h = handle_; handle_ = nullptr; return h; }

private:
    Handle handle_ = nullptr;
};

namespace detail {
// Records what the suspended sequence waits for; the World decides when to resume it.
void beginWait(Sequence::promise_type& p, WaitKind kind, double seconds, LoadHandle load);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    LoadHandle load;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { beginWait(h.promise(), kind, seconds, load); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes at the first frame step at which this many seconds of game time have passed.
inline detail::WaitAwaiter waitSeconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
// Resumes after the next frame's per-frame steps.
inline detail::WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes after drawing, in this frame (or the next one when already past drawing).
inline detail::WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Resumes as soon as the load has been carried out, at the end of the frame it was carried out in
// (before the next physics step); a load that was already done resumes at the next frame step.
inline detail::WaitAwaiter until(LoadHandle load) { return {WaitKind::Load, 0, std::move(load)}; }

}  // namespace engine
