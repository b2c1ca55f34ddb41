// A clock for tests: sleeps return at once and move the fake time forward, and
// the wall clock is whatever the test sets. Safe to use from several threads.
#pragma once

#include "platform/clock.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace testsupport {

class FakeClock final : public platform::Clock {
public:
    SteadyTime steadyNow() override { return SteadyTime(std::chrono::milliseconds(elapsedMs_.load())); }

    void sleepFor(std::chrono::milliseconds duration) override
    {
        elapsedMs_ += duration.count();
        sleptMs_ += duration.count();
        if (onSleep)
            onSleep(duration);
    }

    // Runs after each sleep has moved the time on (something that happens
    // during a wait: an end request). Set it before the clock is in use.
    std::function<void(std::chrono::milliseconds)> onSleep;

    platform::WallTime localNow() override
    {
        std::lock_guard lock(mutex_);
        return wall_;
    }

    void setWall(const platform::WallTime& wall)
    {
        std::lock_guard lock(mutex_);
        wall_ = wall;
    }

    void advance(std::chrono::milliseconds duration) { elapsedMs_ += duration.count(); }

    // Total of all sleeps asked for so far, across threads.
    long long sleptMs() const { return sleptMs_.load(); }

private:
    std::atomic<long long> elapsedMs_{0};
    std::atomic<long long> sleptMs_{0};
    std::mutex mutex_;
    platform::WallTime wall_{};
};

} // namespace testsupport
