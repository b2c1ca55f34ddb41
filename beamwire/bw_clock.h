// Beamwire's clock seam: every fixed sleep and time-out of the library goes
// through here, so tests can substitute a fake clock without touching timing
// in the product.
#pragma once

#include "platform/clock.h"

#define BEAMWIRE_SEAM __attribute__((visibility("default")))

namespace beamwire {

platform::Clock& clock();

// Test seam: nullptr restores the system clock.
BEAMWIRE_SEAM void setClockForTesting(platform::Clock* clock);

} // namespace beamwire
