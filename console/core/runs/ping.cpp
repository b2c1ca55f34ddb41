/*
 * Sends one ICMP echo per call through platform::sendEcho with the 500 ms time-out and maps its
 * status onto PingOutcome. PingCheck returns that outcome, PingEcho folds it to 0 or -1, and
 * ChkPing returns a function set by setPingForTesting when one is set, else PingEcho's result
 * compared with 0.
 */
#include "console/core/runs/ping.h"

#include "platform/icmp_echo.h"

#include <chrono>
#include <utility>

namespace vanta {
namespace {

std::function<bool(const std::string&)>& fakePing()
{
    // Function-local static shared by ChkPing and setPingForTesting; empty means the real echo is
    // used.
    static std::function<bool(const std::string&)> fake;
    return fake;
}

PingOutcome echo(const std::string& ipText, const std::string& data)
{
    const platform::EchoResult result =
        platform::sendEcho(ipText, std::string_view(data), std::chrono::milliseconds(kPingTimeoutMs));
    switch (result.status) {
    case platform::EchoStatus::Reply: return PingOutcome::Answered;
    // Timeout and Unreachable both count as NoAnswer; LocalError, and any status not listed, falls
    // through to the LocalError return below.
    case platform::EchoStatus::Timeout:
    case platform::EchoStatus::Unreachable: return PingOutcome::NoAnswer;
    case platform::EchoStatus::BadAddress: return PingOutcome::BadAddress;
    case platform::EchoStatus::LocalError: break;
    }
    return PingOutcome::LocalError;
}

} // namespace

PingOutcome PingCheck(const std::string& ipText)
{
    return echo(ipText, kPingData);
}

int PingEcho(const std::string& ipText, const std::string& data)
{
    return echo(ipText, data) == PingOutcome::Answered ? 0 : -1;
}

bool ChkPing(const std::string& ipText)
{
    // While a test function is set, no echo is sent at all.
    if (const auto& fake = fakePing())
        return fake(ipText);
    return PingEcho(ipText, kPingData) != 0;
}

void setPingForTesting(std::function<bool(const std::string& ipText)> fakeChkPing)
{
    fakePing() = std::move(fakeChkPing);
}

} // namespace vanta
