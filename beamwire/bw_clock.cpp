/*
 * Keeps the library's one clock seam, which clock() reads and tests replace.
 */
#include "bw_clock.h"

namespace beamwire {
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

} // namespace beamwire
