/*
 * Keeps the core's clock behind a seam that tests can swap, and formats a wall time as a
 * fixed-width, zero-padded stamp.
 */
#include "console/core/core_clock.h"

#include <cstdio>

namespace vanta {
namespace {
platform::ClockSeam g_clock;
}

platform::Clock& clock()
{
    return g_clock.get();
}

void setClockForTesting(platform::Clock* clock)
{
    g_clock.set(clock);
}

std::string formatDateTime(const platform::WallTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

} // namespace vanta
