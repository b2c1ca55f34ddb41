// Does a projector answer at all? One ICMP echo with the data "PingCheck",
// 500 ms time-out, no retry.
#pragma once

#include <functional>
#include <string>

namespace vanta {

inline constexpr const char* kPingData = "PingCheck";
inline constexpr int kPingTimeoutMs = 500;

// True when the projector at `ipText` (dotted text) did not answer: no reply
// in time, an invalid address text (255.255.255.255 included), or the echo
// could not be sent. False when it answered.
bool ChkPing(const std::string& ipText);

// One echo: 0 when answered, else -1.
int PingEcho(const std::string& ipText, const std::string& data);

// What one echo found, for callers that must tell a machine that could not
// send at all from a projector that does not answer. ChkPing itself counts
// everything but Answered as "did not answer".
enum class PingOutcome {
    Answered,
    NoAnswer,   // timed out, or reported unreachable (no route, router report)
    BadAddress, // not a dotted host address; nothing was sent
    LocalError, // no ICMP socket could be opened, or the send failed here
};
PingOutcome PingCheck(const std::string& ipText);

// Test seam for code that pings (the status runners): replaces ChkPing's
// answer; an empty function restores the real echo.
void setPingForTesting(std::function<bool(const std::string& ipText)> fakeChkPing);

} // namespace vanta
