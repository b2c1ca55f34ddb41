// The new-system probe over a device list and its run list, shared by the
// exported chkNewSystemProjectorAll and the command run dispatcher.
#pragma once

#include "beamwire.h"

#include <cstdint>

namespace beamwire {

// Probes every device of `devices` with "QNEW" (broadcast on each interface,
// then directly to each device whose kind is still unknown) and writes
// `newSystem` of the matching entries of `runList`. 0 or -1 as the exported
// chkNewSystemProjectorAll.
int32_t probeNewSystem(const XportInfo& devices, IssueList& runList, int32_t timeoutSec);

} // namespace beamwire
