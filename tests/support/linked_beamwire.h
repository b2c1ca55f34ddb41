// Fills the console's export table from the Beamwire library the test links,
// so console code under test calls the real library.
#pragma once

#include "console/core/runs/beamwire_api.h"

// Weak references: an export the library does not provide (yet) stays null in
// the table instead of failing the link of every console test.
#define VANTA_BEAMWIRE_WEAK(name) extern "C" __attribute__((weak)) decltype(::name) name;
VANTA_BEAMWIRE_EXPORTS(VANTA_BEAMWIRE_WEAK)
#undef VANTA_BEAMWIRE_WEAK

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
