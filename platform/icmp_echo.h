// ICMP echo ("ping") to one IPv4 host.
//
// The echo goes out over an ICMP datagram socket when the kernel allows one to
// this process (net.ipv4.ping_group_range), else over a raw ICMP socket (needs
// CAP_NET_RAW). A reply counts only when its source, identifier, sequence
// number and payload all match the request, so parallel echoes never take each
// other's replies, and on loopback a raw socket never takes our own request.
//
// Callers must tell a projector that does not answer apart from a machine that
// could not send at all: a missing socket is LocalError, never Timeout.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

enum class EchoStatus {
    Reply,       // an echo reply with our payload came back from the host
    Timeout,     // the request went out; nothing fitting came back in time
    Unreachable, // the host is not reachable: no route to it (the send was
                 // refused by the routing table) or an ICMP error report
                 // (destination unreachable, time exceeded) for our request
    BadAddress,  // the text is not a dotted IPv4 address, or is 255.255.255.255
    LocalError,  // no ICMP socket could be opened, or sending failed locally
};

struct EchoResult {
    EchoStatus status = EchoStatus::LocalError;
    // For Unreachable from an ICMP report: its type and code; else 0.
    int icmpType = 0;
    int icmpCode = 0;
    // Time from sending to the reply (Reply only).
    std::chrono::microseconds roundTrip{0};
};

// Which socket kind to use. Any is the product's choice (datagram first, then
// raw); the other two exist so each path can be tested on its own.
enum class EchoSocketKind { Any, Datagram, Raw };

// Sends one echo request carrying `payload` to `address` (network byte order)
// and waits up to `timeout` for its reply. The wait is a real kernel wait.
EchoResult sendEcho(in_addr address, std::span<const std::uint8_t> payload, std::chrono::milliseconds timeout,
                    EchoSocketKind kind = EchoSocketKind::Any);

// Same, with the address as dotted decimal text ("192.168.0.10"; leading
// zeros are decimal: "192.168.000.010" is the same host).
EchoResult sendEcho(std::string_view addressText, std::span<const std::uint8_t> payload,
                    std::chrono::milliseconds timeout, EchoSocketKind kind = EchoSocketKind::Any);

// Text payload convenience, e.g. sendEcho("10.0.0.1", "PingCheck", 500ms).
EchoResult sendEcho(std::string_view addressText, std::string_view payload, std::chrono::milliseconds timeout,
                    EchoSocketKind kind = EchoSocketKind::Any);

} // namespace platform
