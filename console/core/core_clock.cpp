#include "console/core/core_clock.h"

#include <atomic>
#include <cstdio>

namespace vanta {
namespace {
std::atomic<platform::Clock*> g_clock{nullptr};
}

platform::Clock& clock()
{
    platform::Clock* c = g_clock.load();
    return c ? *c : platform::systemClock();
}

void setClockForTesting(platform::Clock* clock)
{
    g_clock.store(clock);
}

std::string formatDateTime(const platform::WallTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

} // namespace vanta
