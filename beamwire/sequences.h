// The sequences a connected (and authenticated) worker runs, one per run mode:
// the command sequence with set-and-verify and diagnosis (mode 0), the status
// sequence with the error-status and lamp check first (mode 1), and the Overtext
// sequence (mode 2). Each writes the entry's final status; the fixed waits go
// through beamwire::clock().
#pragma once

#include "beamwire.h"
#include "bw_seam.h"
#include "worker.h"

#include <cstdint>

namespace beamwire {

// Reported by chkCmdStateAfterSet when the target state was not seen, and by
// diagnoseFailure when the command is to be sent again.
inline constexpr int32_t kStateNotSeen = -16;
inline constexpr int32_t kTryAgain = -13;

BEAMWIRE_SEAM int32_t execCmdSeq(const WorkerSlot& slot, int sock);
BEAMWIRE_SEAM int32_t execErrChkSeq(const WorkerSlot& slot, int sock);
BEAMWIRE_SEAM int32_t execOvertextSeq(const WorkerSlot& slot, int sock);

// Parts of the command sequence; retryCount is the run's shared retry counter.
BEAMWIRE_SEAM int32_t chkCmdStateAfterSet(int32_t cmdSet, int32_t kind, int32_t entryIndex, int32_t target,
                                          int32_t& retryCount, int sock);
BEAMWIRE_SEAM int32_t diagnoseFailure(int32_t cmdSet, int32_t kind, int32_t entryIndex, int32_t& retryCount, int sock);

} // namespace beamwire
