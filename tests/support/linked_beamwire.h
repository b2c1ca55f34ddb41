// Fills the console's export table from the Beamwire library the test links,
// so console code under test calls the real library.
#pragma once

#include "console/core/runs/beamwire_api.h"

// Every export's address is an ordinary reference: a test program that fills
// the table must link the library or its link fails, and the linker keeps the
// library where it drops those nothing needs (weak references do not count
// there, so an optimised build without sanitizers ran with a null table).

namespace testsupport {

inline vanta::BeamwireApi linkedBeamwireApi()
{
    vanta::BeamwireApi api;
#define VANTA_BEAMWIRE_FILL(name) api.name = &::name;
    VANTA_BEAMWIRE_EXPORTS(VANTA_BEAMWIRE_FILL)
#undef VANTA_BEAMWIRE_FILL
    return api;
}

} // namespace testsupport
