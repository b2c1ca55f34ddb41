/*
 * Sends one ICMP echo request and waits for its matching answer. sendEcho rejects the broadcast
 * address and tries echoOverDatagram first. It falls back to echoOverRaw only under Any and only
 * when the datagram socket could not be opened. Both paths build the packet with buildRequest and
 * pass it to sendAndAwait, which sends it, polls until the deadline and hands each readable event
 * to a socket-specific lambda. That lambda returns a result only for a reply or error report tied
 * to this request's sequence number, which comes from one process-wide counter.
 */
#include "platform/icmp_echo.h"

#include "platform/fd_io.h"
#include "platform/ipv4_text.h"
#include "platform/unique_fd.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Type and code take one byte each, then checksum, identifier and sequence number take two bytes
// each.
constexpr std::size_t kIcmpHeaderSize = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestUnreachable = 3;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kTimeExceeded = 11;
// Room for the largest IPv4 datagram we could be handed.
constexpr std::size_t kReceiveBufferSize = 65536;

std::uint16_t nextSequence()
{
    // Shared by all threads and both socket kinds, so concurrent echoes get distinct values. The
    // first is 1, and it wraps from 65535 to 0.
    static std::atomic<std::uint16_t> sequence{0};
    return ++sequence;
}

std::uint16_t checksum(const std::uint8_t* data, std::size_t length)
{
    // This is the Internet checksum: big-endian 16-bit words are summed in 32 bits, then carries
    // are folded back in. For example, words 0xFFFF and 0x0002 sum to 0x10001, which folds to
    // 0x0002, and the complement 0xFFFD is returned.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high byte of a word padded with zero.
    if (length % 2 != 0)
        sum += static_cast<std::uint32_t>(data[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::uint16_t read16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::vector<std::uint8_t> buildRequest(std::uint16_t id, std::uint16_t sequence, std::span<const std::uint8_t> payload,
                                       bool withChecksum)
{
    // Zero-filled, so the checksum field is 0 both while the sum is taken over the whole packet
    // and when it is left unset.
    std::vector<std::uint8_t> packet(kIcmpHeaderSize + payload.size(), 0);
    packet[0] = kEchoRequest;
    packet[1] = 0;
    packet[4] = static_cast<std::uint8_t>(id >> 8);
    packet[5] = static_cast<std::uint8_t>(id);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence);
    std::memcpy(packet.data() + kIcmpHeaderSize, payload.data(), payload.size());
    if (withChecksum) {
        const std::uint16_t sum = checksum(packet.data(), packet.size());
        packet[2] = static_cast<std::uint8_t>(sum >> 8);
        packet[3] = static_cast<std::uint8_t>(sum);
    }
    return packet;
}

// A send refused because the routing table has no way to the host (or routes
// it into a blackhole) means the host cannot be reached: a definite answer
// about the host, not a fault of this machine.
bool isNoRouteError(int error)
{
    return error == ENETUNREACH || error == EHOSTUNREACH || error == EHOSTDOWN || error == ENONET || error == EINVAL;
}

EchoResult localError()
{
    return EchoResult{EchoStatus::LocalError, 0, 0, {}};
}

EchoResult sendRequest(int fd, const std::vector<std::uint8_t>& packet, in_addr address)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    for (;;) {
        const ssize_t sent =
            ::sendto(fd, packet.data(), packet.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (sent == static_cast<ssize_t>(packet.size()))
            return EchoResult{EchoStatus::Timeout, 0, 0, {}}; // "sent"; refined by the caller
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && isNoRouteError(errno))
            return EchoResult{EchoStatus::Unreachable, 0, 0, {}};
        // Also reached when fewer bytes went out than the packet holds: a partial send is a local
        // error.
        return localError();
    }
}

bool payloadMatches(const std::uint8_t* data, std::size_t length, std::span<const std::uint8_t> payload)
{
    return length == payload.size() && (payload.empty() || std::memcmp(data, payload.data(), length) == 0);
}

// Sends the request, then hands every readable event of the socket to
// `onReadable` until it gives a result or the time is up.
template <typename OnReadable>
EchoResult sendAndAwait(int fd, const std::vector<std::uint8_t>& packet, in_addr address,
                        std::chrono::milliseconds timeout, OnReadable onReadable)
{
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + timeout;
    const EchoResult sent = sendRequest(fd, packet, address);
    // Any status other than the Timeout marker is final, so Unreachable or LocalError returns
    // without waiting.
    if (sent.status != EchoStatus::Timeout)
        return sent;
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        // The timeout is recomputed on each pass, so packets the handler ignores never stretch the
        // wait past the deadline. Once the deadline has passed, msUntil gives 0 and poll returns
        // at once.
        const int ready = ::poll(&pfd, 1, msUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return localError();
        if (ready == 0)
            return EchoResult{EchoStatus::Timeout, 0, 0, {}};
        // nullopt means the event was not ours, and the loop polls again for the time left.
        if (std::optional<EchoResult> result = onReadable(pfd.revents)) {
            // Measured from before the send, so it includes time spent on packets that were
            // ignored.
            if (result->status == EchoStatus::Reply)
                result->roundTrip =
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
            return *result;
        }
    }
}

EchoResult replyResult()
{
    return EchoResult{EchoStatus::Reply, 0, 0, {}};
}

// Datagram socket: the kernel fills in the identifier (our socket's port) and
// the checksum, and hands us only replies that carry our identifier; errors
// reported by routers arrive on the error queue.
EchoResult echoOverDatagram(in_addr address, std::span<const std::uint8_t> payload, std::chrono::milliseconds timeout,
                            bool& socketOpened)
{
    // Opening can fail for want of permission. socketOpened lets sendEcho tell that case apart
    // from a failure after opening.
    UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    socketOpened = fd.valid();
    if (!fd.valid())
        return localError();
    // Asks for ICMP error reports to be queued and signalled through POLLERR, where the lambda
    // below reads them.
    const int on = 1;
    ::setsockopt(fd.get(), IPPROTO_IP, IP_RECVERR, &on, sizeof on);

    const std::uint16_t sequence = nextSequence();
    std::vector<std::uint8_t> buffer(kReceiveBufferSize);
    auto onReadable = [&](short revents) -> std::optional<EchoResult> {
        if (revents & POLLERR) {
            std::array<char, 512> control{};
            sockaddr_in offender{};
            iovec iov{buffer.data(), buffer.size()};
            msghdr msg{};
            msg.msg_name = &offender;
            msg.msg_namelen = sizeof offender;
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control.data();
            msg.msg_controllen = control.size();
            // poll already reported the error, and MSG_DONTWAIT keeps this read from ever blocking
            // past the deadline.
            const ssize_t n = ::recvmsg(fd.get(), &msg, MSG_ERRQUEUE | MSG_DONTWAIT);
            if (n < 0)
                return std::nullopt;
            // Only the IP_RECVERR control message carries the sock_extended_err; other messages
            // are skipped.
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
                    continue;
                sock_extended_err err{};
                std::memcpy(&err, CMSG_DATA(c), sizeof err);
                // The queued data is our own request; check it is this one.
                if (err.ee_origin == SO_EE_ORIGIN_ICMP && n >= static_cast<ssize_t>(kIcmpHeaderSize) &&
                    read16(buffer.data() + 6) == sequence)
                    return EchoResult{EchoStatus::Unreachable, err.ee_type, err.ee_code, {}};
            }
            // A report that is not of ICMP origin, or is for another sequence number, is taken off
            // the queue and the wait goes on.
            return std::nullopt;
        }
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd.get(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        // n < 0: nothing after all, or an error already told through the queue.
        if (n < static_cast<ssize_t>(kIcmpHeaderSize) || from.sin_addr.s_addr != address.s_addr)
            return std::nullopt;
        // The echo type and sequence are read at offsets 0 and 6 of the received data, with no IP
        // header in front.
        const std::uint8_t* icmp = buffer.data();
        if (icmp[0] != kEchoReply || read16(icmp + 6) != sequence ||
            !payloadMatches(icmp + kIcmpHeaderSize, static_cast<std::size_t>(n) - kIcmpHeaderSize, payload))
            return std::nullopt;
        return replyResult();
    };
    return sendAndAwait(fd.get(), buildRequest(0, sequence, payload, false), address, timeout, onReadable);
}

// Raw socket: we see every ICMP message the host receives, including, on
// loopback, our own request; everything is matched by hand.
EchoResult echoOverRaw(in_addr address, std::span<const std::uint8_t> payload, std::chrono::milliseconds timeout)
{
    UniqueFd fd(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (!fd.valid())
        return localError();

    const std::uint16_t sequence = nextSequence();
    static std::atomic<std::uint16_t> idCounter{0};
    // Mixes the process id with a counter that is bumped on each raw echo. A raw socket sees echo
    // replies meant for any process, so this identifier together with the sequence number picks
    // out ours.
    const auto id = static_cast<std::uint16_t>((static_cast<unsigned>(::getpid()) * 31u) ^ (++idCounter << 4));
    std::vector<std::uint8_t> buffer(kReceiveBufferSize);
    auto onReadable = [&](short) -> std::optional<EchoResult> {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd.get(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n <= 0)
            return std::nullopt;
        const auto length = static_cast<std::size_t>(n);
        // Raw reads include the IP header, whose length is the low four bits of the first byte in
        // 4-byte words: 5 gives 20.
        const std::size_t ipHeader = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
        // Under 20 is no valid header, and a whole ICMP header must follow it.
        if (ipHeader < 20 || length < ipHeader + kIcmpHeaderSize)
            return std::nullopt;
        const std::uint8_t* icmp = buffer.data() + ipHeader;
        const std::size_t icmpLength = length - ipHeader;

        if (icmp[0] == kEchoReply) {
            if (from.sin_addr.s_addr != address.s_addr || read16(icmp + 4) != id || read16(icmp + 6) != sequence ||
                !payloadMatches(icmp + kIcmpHeaderSize, icmpLength - kIcmpHeaderSize, payload))
                return std::nullopt;
            return replyResult();
        }
        if (icmp[0] == kDestUnreachable || icmp[0] == kTimeExceeded) {
            // The report quotes our IP header and the first 8 bytes of our request.
            const std::uint8_t* inner = icmp + kIcmpHeaderSize;
            const std::size_t innerLength = icmpLength - kIcmpHeaderSize;
            // A minimal quoted IP header must be present before its length and fields are read.
            if (innerLength < 20)
                return std::nullopt;
            const std::size_t innerHeader = static_cast<std::size_t>(inner[0] & 0x0F) * 4;
            // inner[9] is the quoted protocol field; only reports about ICMP packets can be ours.
            if (innerHeader < 20 || innerLength < innerHeader + kIcmpHeaderSize || inner[9] != IPPROTO_ICMP)
                return std::nullopt;
            in_addr innerDestination{};
            // Bytes 16 to 19 of the quoted header hold the destination our request went to.
            std::memcpy(&innerDestination, inner + 16, sizeof innerDestination);
            const std::uint8_t* quoted = inner + innerHeader;
            // Destination, type, identifier and sequence tie the report to this request. The
            // payload is not quoted, so it is not compared here.
            if (innerDestination.s_addr != address.s_addr || quoted[0] != kEchoRequest || read16(quoted + 4) != id ||
                read16(quoted + 6) != sequence)
                return std::nullopt;
            return EchoResult{EchoStatus::Unreachable, icmp[0], icmp[1], {}};
        }
        return std::nullopt; // our own request on loopback, or other traffic
    };
    return sendAndAwait(fd.get(), buildRequest(id, sequence, payload, true), address, timeout, onReadable);
}

} // namespace

EchoResult sendEcho(in_addr address, std::span<const std::uint8_t> payload, std::chrono::milliseconds timeout,
                    EchoSocketKind kind)
{
    if (address.s_addr == INADDR_BROADCAST)
        return EchoResult{EchoStatus::BadAddress, 0, 0, {}};
    if (kind != EchoSocketKind::Raw) {
        bool opened = false;
        EchoResult result = echoOverDatagram(address, payload, timeout, opened);
        // Once the datagram socket has opened, its result stands whatever it is.
        if (opened || kind == EchoSocketKind::Datagram)
            return result;
    }
    return echoOverRaw(address, payload, timeout);
}

EchoResult sendEcho(std::string_view addressText, std::span<const std::uint8_t> payload,
                    std::chrono::milliseconds timeout, EchoSocketKind kind)
{
    const std::optional<in_addr> address = parseIpv4Decimal(addressText);
    if (!address)
        return EchoResult{EchoStatus::BadAddress, 0, 0, {}};
    return sendEcho(*address, payload, timeout, kind);
}

EchoResult sendEcho(std::string_view addressText, std::string_view payload, std::chrono::milliseconds timeout,
                    EchoSocketKind kind)
{
    // Views the text's bytes in place as the payload, without copying them.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
    return sendEcho(addressText, bytes, timeout, kind);
}

} // namespace platform
