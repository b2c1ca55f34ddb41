// Projector discovery over UDP: the F6 and "SERH" probes to the projectors'
// XPort modules, the collection of their F7 and "SRES" replies, and the sweep
// of the detection ranges of DevRangeSetting.csv. The search fills the
// library's device list; the address lookup by MAC reuses the probes, the
// reply forms and the sweep.
#pragma once

#include "beamwire.h"
#include "bw_seam.h"
#include "platform/dev_range_text.h"
#include "udp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beamwire {

// The detection ranges file, relative to the working directory.
inline constexpr const char* kDevRangeFile = "DevRangeSetting.csv";
// Its rows and fields, and how a line is cut into them, are shared with the
// console's detection ranges window (platform/dev_range_text.h).
using platform::DevRangeTable;
using platform::getCsvToken;
using platform::kRangeFields;

// Reads up to 16 lines of the file into `table`, at most nFields fields each.
// 0 read (an empty file too), -1 when the file cannot be opened (a link in its
// place is not followed) or a line is longer than 1023 characters (rows before
// it stay in the table).
BEAMWIRE_SEAM int32_t loadDevRangeFile(const char* path, int nFields, DevRangeTable& table);

// What the sweep sends: for each enabled row (first field exactly "1"), the
// addresses from its first to its last host number. Octets are plain decimal
// numbers up to 255 (leading zeros read as decimal); a row whose octet fields
// are anything else sends nothing, host numbers outside 0-255 are left out,
// and 255.255.255.255 is never a target, so no row can make a probe a
// broadcast.
struct SweepPlan {
    bool anyEnabled = false;
    std::vector<std::vector<in_addr>> rows;
};
BEAMWIRE_SEAM SweepPlan planSweep(const DevRangeTable& table);

// Sends the F6 probe, then "SERH", to dest; false when either send fails.
BEAMWIRE_SEAM bool sendProbes(const udp::Socket& socket, const sockaddr_in& dest);

// Sends F6 and "SERH" to every address of the plan, pausing 100 ms after
// every 50 datagrams of a row. False on a send failure.
BEAMWIRE_SEAM bool sweep(const udp::Socket& socket, const SweepPlan& plan);

// Reads DevRangeSetting.csv and sweeps it on socket. nullopt when a probe
// could not be sent; otherwise whether a row was enabled (false too when the
// file could not be read).
BEAMWIRE_SEAM std::optional<bool> sweepRangeFile(const udp::Socket& socket);

// The two probe forms every target receives.
inline constexpr std::array<uint8_t, 4> kF6Probe = {0x00, 0x00, 0x00, 0xF6};
inline constexpr std::array<uint8_t, 4> kSerhProbe = {'S', 'E', 'R', 'H'};

// The longest discovery reply: the F7 reply.
inline constexpr std::size_t kReplyBuffer = 30;

// The MAC text of a discovery reply (30-byte F7 with "X" or "N" in byte 8, or
// 10-byte "SRES"); nullopt for any other datagram.
BEAMWIRE_SEAM std::optional<std::string> replyMacText(const udp::Datagram& datagram);

// The two phases every discovery runs: on each interface in turn a broadcast
// socket sends F6 and "SERH" to 255.255.255.255, then `collect` hears the
// answers with twice timeoutSec of idle wait; then one unicast socket sweeps
// the detection ranges and, when a row was enabled, `collect` runs once more
// on it. `collect` returns true to end the discovery at once. 0 when the
// discovery ran to its end, -1 on an interface-list, socket or send failure.
BEAMWIRE_SEAM int32_t discover(int32_t timeoutSec, const std::function<bool(int fd, int32_t wait)>& collect);

// Collects replies on socket fd into devices until timeoutSec of silence, or
// until the list is full and one more new device answers. Returns the number
// of distinct devices seen counted from the list's count at entry, 201 when
// it stopped on the list's bound.
BEAMWIRE_SEAM int32_t collectReplies(int fd, int32_t timeoutSec, XportInfo& devices);

} // namespace beamwire
