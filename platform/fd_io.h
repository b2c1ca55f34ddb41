// Writing to a descriptor and waiting on one: the loops every file writer,
// mail client and simulator here shares.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace platform {

using SteadyTime = std::chrono::steady_clock::time_point;

// The wait poll is given for a deadline: whole milliseconds rounded up, so a
// wait never ends before the deadline; 0 once it has passed; at most the
// largest wait poll takes.
int msUntil(SteadyTime deadline);

// Writes all of `bytes`, going on after short writes and interruptions. A
// socket is sent to without SIGPIPE, so a peer that went away is a failure
// rather than the end of the program; any other descriptor is written. A
// non-blocking descriptor that takes nothing for now is waited on until
// `deadline`; without one that is a failure. False on any failure.
bool writeAll(int fd, std::string_view bytes, std::optional<SteadyTime> deadline = std::nullopt);

} // namespace platform
