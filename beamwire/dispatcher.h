// The command run dispatcher: cmdSendRecv (exported in beamwire.h) hands the
// entries of the run list to at most ten worker threads, asks the console for
// missing passwords, retries refused ones and ends the run with the end
// callback and a cleared password table.
#pragma once

#include "beamwire.h"
#include "bw_seam.h"
#include "worker.h"

#include <cstdint>

namespace beamwire {

// Workers that may talk to projectors at one time.
inline constexpr int kWorkerSlots = 10;

// Worker thread entry: runs one dispatch of the record at `slot` on a copy of
// it, sets the record's run event and writes the copy back, `state` last.
int32_t CmdThrd(WorkerSlot* slot);

} // namespace beamwire
