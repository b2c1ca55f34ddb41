// What the library keeps of the console's start-up settings (setIniInfo), for
// the other parts of the library to read.
#pragma once

#include "bw_seam.h"

#include <cstdint>

namespace beamwire {

// Seconds the new-system probe of a command run waits for answers: the value
// the console handed to setIniInfo (its SearchTime setting).
BEAMWIRE_SEAM int32_t probeTimeoutSec();

} // namespace beamwire
