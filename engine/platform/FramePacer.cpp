#include "engine/platform/FramePacer.h"

#include <cerrno>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#include <time.h>
#endif

namespace engine {

FramePacer::Clock::time_point FramePacer::advance(int framesPerSecond, Clock::time_point now) {
    if (framesPerSecond <= 0) return deadline_ = now;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000 / framesPerSecond));
    deadline_ += period;
    if (now > deadline_ + period) deadline_ = now;  // fell behind: do not sprint to catch up
    return deadline_;
}

void FramePacer::pace(int framesPerSecond) {
    const auto now = Clock::now();
    const auto until = advance(framesPerSecond, now);
    if (until > now) sleepUntil(until);
}

void sleepUntil(FramePacer::Clock::time_point deadline) {
#if defined(__linux__)
    // The steady clock is CLOCK_MONOTONIC here. The kernel may otherwise wake a sleeper up to 50 µs
    // late to batch timers; a frame deadline wants the wake-up on time, and it is this thread's only.
    static thread_local const bool tightSlack = prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
    (void)tightSlack;
    const auto since = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec at{};
    at.tv_sec = static_cast<time_t>(seconds.count());
    at.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
#else
    std::this_thread::sleep_until(deadline);
#endif
}

}  // namespace engine
