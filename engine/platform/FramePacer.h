#pragma once
#include <chrono>

namespace engine {

// Keeps a window to its frame rate by sleeping until each frame's deadline, a whole period after
// the last one, so that the time a frame took is not added to its wait and no time is spent
// polling the clock. A frame that falls more than a period behind starts a new schedule instead
// of sprinting to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Waits for the next deadline; a rate of 0 or less never waits (and restarts the schedule).
    void pace(int framesPerSecond);
    // The deadline the next `pace` waits past, given `now` and the rate; no waiting. What `pace` uses.
    Clock::time_point advance(int framesPerSecond, Clock::time_point now);
    Clock::time_point deadline() const { return deadline_; }

private:
    Clock::time_point deadline_ = Clock::now();
};

// Sleeps until `deadline` on the steady clock (an absolute deadline where the system has one, so
// that a wake-up late by the scheduler does not push later frames back).
void sleepUntil(FramePacer::Clock::time_point deadline);

}  // namespace engine
