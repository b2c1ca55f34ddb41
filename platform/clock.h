// The one source of time for the library and the console. Product code asks a
// Clock for steady time, sleeps and the local wall clock; tests hand in a fake
// one so the fixed waits of the projector sequences and the schedule's wall
// clock run in milliseconds.
#pragma once

#include <atomic>
#include <chrono>

namespace platform {

struct WallTime {
    int year = 0;
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int weekday = 0; // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    using SteadyTime = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual SteadyTime steadyNow() = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
    virtual WallTime localNow() = 0;
};

// The real clock: steady_clock, this_thread::sleep_for and localtime_r.
Clock& systemClock();

// A replaceable clock. Each library keeps its own, so a test can put one
// library on a fake clock without touching the others; none set means the
// system clock.
class ClockSeam {
public:
    Clock& get() const
    {
        Clock* c = clock_.load();
        return c ? *c : systemClock();
    }
    void set(Clock* clock) { clock_.store(clock); }

private:
    std::atomic<Clock*> clock_{nullptr};
};

} // namespace platform
