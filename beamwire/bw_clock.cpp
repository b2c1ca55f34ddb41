#include "bw_clock.h"

#include <atomic>

namespace beamwire {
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

} // namespace beamwire
