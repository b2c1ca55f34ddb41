/*
 * Supplies the real Clock that systemClock() returns: steady time, thread sleeps and the local
 * calendar time split into WallTime fields.
 */
#include "clock.h"

#include <ctime>
#include <thread>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    SteadyTime steadyNow() override { return std::chrono::steady_clock::now(); }

    void sleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }

    WallTime localNow() override
    {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        WallTime w;
        // struct tm counts years from 1900 and months from 0, so both are shifted to give the
        // calendar year and a month of 1..12.
        w.year = tm.tm_year + 1900;
        w.month = tm.tm_mon + 1;
        w.day = tm.tm_mday;
        w.weekday = tm.tm_wday;
        w.hour = tm.tm_hour;
        w.minute = tm.tm_min;
        w.second = tm.tm_sec;
        return w;
    }
};

} // namespace

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace platform
