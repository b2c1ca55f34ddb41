// Sending an Overtext message to every registered projector and taking it off
// again. Each run rebuilds the run lists from the projector file first: a
// scheduled group command may have narrowed them while the window stood open.
#pragma once

#include "console/netctl/overtext_lines.h"

#include <array>
#include <cstdint>

namespace vanta {

struct OvertextResultPair {
    std::int32_t number = 0;
    std::int32_t result = 0; // 1 done, -1 failed, 0 old-system projector
};

inline constexpr int kStopResultPairs = 201;
using StopResults = std::array<OvertextResultPair, kStopResultPairs>;

// The outcome of the last stop, kept while the console runs.
StopResults& OvertextStopResult();

// The Send button: builds the message from `choice` and runs it, in the
// operation frame. `textEmpty` is the box's state (an empty box sends
// nothing and says so). Does nothing while the console is busy.
void overtextSend(const CodeTables& tables, const OvertextChoice& choice, bool textEmpty);

// The stop run itself, inside a frame the caller holds: the stop line to
// every registered projector; the results land in OvertextStopResult.
void overtextStopRun();

// The Stop button: overtextStopRun in the operation frame.
void overtextStop();

// The window's close: the stop in the operation frame and, when a projector
// failed it, the warning. Does nothing but return while the console is busy.
void overtextClose();

} // namespace vanta
