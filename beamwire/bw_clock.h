// Beamwire's clock seam: every fixed sleep and time-out of the library goes
// through here, so tests can substitute a fake clock without touching timing
// in the product.
#pragma once

#include "bw_seam.h"
#include "platform/clock.h"

namespace beamwire {

platform::Clock& clock();

// Test seam: nullptr restores the system clock.
BEAMWIRE_SEAM void setClockForTesting(platform::Clock* clock);

} // namespace beamwire
