// One worker's TCP connection to its projector: connect with the 15 s time-out,
// one send and one receive per exchange (a password confirmation reply that
// arrives in pieces is read on within its wait until it is whole), and the MD5
// password challenge of a new-system projector. The exports cmdSend and cmdRecv
// are declared in beamwire.h.
#pragma once

#include "beamwire.h"
#include "bw_seam.h"
#include "platform/unique_fd.h"
#include "worker.h"

#include <cstdint>

namespace beamwire {

inline constexpr uint16_t kOldSystemPort = 3007;
inline constexpr uint16_t kNewSystemPort = 63007;
inline constexpr int kConnectTimeoutMs = 15000;

// Connects to device deviceIndex on 63007 when entry entryIndex is a new-system
// projector, else on 3007. A connected blocking socket, or none (with the
// diagnostic line) when the connection cannot be made within 15 s.
BEAMWIRE_SEAM platform::UniqueFd ClientThrd(int32_t deviceIndex, int32_t entryIndex);

// Shuts both directions down and closes the socket.
BEAMWIRE_SEAM void closeConnection(platform::UniqueFd sock);

// How the receive of an exchange ended. Only Reply brought bytes from the
// projector; the others give -3 or -1 like any unreadable reply would, but no
// word of the projector's is behind them. A confirmation reply that stopped
// after the beginning of the acceptance ends as TimedOut, Closed or Failed
// too: it was cut off before it said anything.
enum class ReceiveEnd {
    Reply,    // bytes arrived and were judged
    NotSent,  // the send failed, so nothing was waited for
    TimedOut, // nothing arrived within the wait
    Closed,   // the projector had closed its side: no reply can come any more
    Failed,   // the wait or the receive failed (a reset connection among others)
};

// cmdSend, then cmdRecv with the kind's expected reply and the entry's answer
// field. -12 when the send fails, else cmdRecv's result. The refusal kind starts
// at 0 on every call. `end` (may be absent) tells how the receive ended.
BEAMWIRE_SEAM int32_t sendRecvCmd(int32_t cmdSet, int32_t kind, int32_t entryIndex, int sock, int32_t timeoutSec,
                                  int32_t* refusal, int32_t lineIndex, ReceiveEnd* end = nullptr);

// The password challenge of a new-system projector on a fresh connection: key
// request, hash of key + password, confirmation. 0 accepted, else the failing
// step's result; the slot's authTries, keyFailed and refusedNow record how it went.
BEAMWIRE_SEAM int32_t authProjector(WorkerSlot& slot, int sock);

// Builds the entry's authentication hash from the key in its answer field and the
// password of its row; the answer field is cleared. Always 0.
BEAMWIRE_SEAM int32_t makeAuthHash(int32_t entryIndex);

} // namespace beamwire
