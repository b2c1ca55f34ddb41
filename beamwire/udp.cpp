/*
 * Small IPv4 UDP helpers for the device probes: listing up interfaces, building broadcast or
 * direct destinations on kPort, and opening broadcast-enabled sockets, optionally bound to one
 * interface. receiveLoop waits with poll and hands each datagram to a step callback until the
 * callback stops it, a wait passes in silence, or a socket error ends it. The rest converts
 * between subnet masks and host-bit counts and writes dotted, MAC and fixed-field text for the
 * reply records.
 */
#include "udp.h"

#include "beamwire.h"
#include "platform/ipv4_text.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace beamwire::udp {

void diagnostic(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Collects only IPv4 interfaces that are up, at most kMaxInterfaces of them; a failing getifaddrs
// gives nullopt, while no matching interface gives an empty list.
std::optional<std::vector<in_addr>> listInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<in_addr> result;
    for (const ifaddrs* it = list; it && result.size() < kMaxInterfaces; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP))
            continue;
        sockaddr_in addr{};
        std::memcpy(&addr, it->ifa_addr, sizeof addr);
        result.push_back(addr.sin_addr);
    }
    freeifaddrs(list);
    return result;
}

sockaddr_in broadcastDestination()
{
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(kPort);
    dest.sin_addr.s_addr = INADDR_BROADCAST;
    return dest;
}

sockaddr_in destinationOf(const char* ipText)
{
    sockaddr_in dest = broadcastDestination();
    // The same reading as cngIpStrToInt: leading zeros are decimal. A text that
    // is no address keeps the all-ones address, as before.
    const auto address = platform::parseIpv4Decimal(ipText ? ipText : "");
    dest.sin_addr.s_addr = address ? address->s_addr : INADDR_NONE;
    return dest;
}

void Socket::bindTo(in_addr local)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr = local;
    // Port 0 lets the system pick a free port; only the source address is fixed to the
    // interface's.
    addr.sin_port = 0;
    (void)::bind(fd_.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
}

ssize_t sendDatagram(int fd, const sockaddr_in& dest, std::span<const uint8_t> datagram)
{
    // MSG_NOSIGNAL keeps a failing send from raising SIGPIPE in the process.
    return ::sendto(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&dest),
                    sizeof dest);
}

bool Socket::sendTo(const sockaddr_in& dest, std::span<const uint8_t> datagram) const
{
    // A send of zero bytes also counts as failed.
    return sendDatagram(fd_.get(), dest, datagram) > 0;
}

std::optional<Socket> openSocket(const char* diagnosticText)
{
    Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) {
        if (diagnosticText)
            diagnostic(diagnosticText);
        return std::nullopt;
    }
    const int on = 1;
    (void)::setsockopt(socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    return socket;
}

std::optional<Socket> openInterfaceSocket(in_addr iface, const char* diagnosticText)
{
    std::optional<Socket> socket = openSocket(diagnosticText);
    if (socket)
        socket->bindTo(iface);
    return socket;
}

// The length compared is the datagram's full length, which can exceed the bytes held; the marker
// must be a prefix of the held bytes.
bool Datagram::is(std::size_t expectedLength, std::span<const uint8_t> marker) const
{
    return length == expectedLength && bytes.size() >= marker.size() &&
           std::memcmp(bytes.data(), marker.data(), marker.size()) == 0;
}

bool Datagram::is(std::size_t expectedLength, const char* marker) const
{
    return is(expectedLength, std::span(reinterpret_cast<const uint8_t*>(marker), std::strlen(marker)));
}

WaitEnd receiveLoop(const Socket& socket, int32_t timeoutSec, std::size_t bufferSize,
                    const std::function<Step(const Datagram&)>& step)
{
    return receiveLoop(socket.fd(), timeoutSec, bufferSize, step);
}

int32_t doubled(int32_t timeoutSec)
{
    // Capped so that the seconds-to-milliseconds product in receiveLoop still fits an int; 5
    // becomes 10.
    return static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(timeoutSec), INT_MAX / 1000));
}

WaitEnd receiveLoop(int fd, int32_t timeoutSec, std::size_t bufferSize,
                    const std::function<Step(const Datagram&)>& step)
{
    // A negative time-out must not become poll's endless wait.
    const int32_t seconds = std::clamp<int32_t>(timeoutSec, 0, INT_MAX / 1000);
    std::vector<uint8_t> buffer(std::max<std::size_t>(bufferSize, 1));
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, seconds * 1000);
        if (ready == 0)
            return WaitEnd::Silence;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return WaitEnd::Error;
        }
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // MSG_TRUNC makes recvfrom report the datagram's real length even when it is larger than
        // the buffer; the span below keeps only the bytes actually held.
        const ssize_t n =
            ::recvfrom(fd, buffer.data(), bufferSize, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) {
            // An error queued by an earlier send (an ICMP port unreachable) is
            // not a datagram; the wait goes on.
            if (errno == EINTR || errno == ECONNREFUSED || errno == EAGAIN)
                continue;
            return WaitEnd::Error;
        }
        const std::size_t length = static_cast<std::size_t>(n);
        Datagram datagram{std::span<const uint8_t>(buffer.data(), std::min(length, bufferSize)), length, from};
        if (step(datagram) == Step::Stop)
            return WaitEnd::Handled;
    }
}

std::string senderText(const sockaddr_in& from)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return text;
}

uint8_t cngMaskToHostBits(int32_t o1, int32_t o2, int32_t o3, int32_t o4)
{
    int zeros = 0;
    for (const int32_t octet : {o1, o2, o3, o4})
        zeros += 8 - std::popcount(static_cast<uint8_t>(octet & 0xFF));
    return static_cast<uint8_t>(zeros);
}

// The prefix fills whole octets first, then a partial one, and the rest stay 0: 12 host bits make
// prefix 20, giving 255, 255, 240 (0xFF shifted left by 4, masked) and 0.
int32_t cngHostBitsToMask(uint8_t hostBits, int32_t& o1, int32_t& o2, int32_t& o3, int32_t& o4)
{
    std::array<int32_t, 4> octets{};
    if (hostBits != 0) {
        int prefix = 32 - hostBits;
        for (int32_t& octet : octets) {
            if (prefix > 8) {
                octet = 255;
                prefix -= 8;
            } else if (prefix >= 1) {
                octet = (0xFF << (8 - prefix)) & 0xFF;
                prefix = 0;
            }
        }
    }
    o1 = octets[0];
    o2 = octets[1];
    o3 = octets[2];
    o4 = octets[3];
    return 0;
}

std::string maskTextFromHostBits(uint8_t hostBits)
{
    std::array<int32_t, 4> o{};
    // Counts above 32 are cut to 32 before conversion.
    cngHostBitsToMask(std::min<uint8_t>(hostBits, 32), o[0], o[1], o[2], o[3]);
    const std::array<uint8_t, 4> octets = {static_cast<uint8_t>(o[0]), static_cast<uint8_t>(o[1]),
                                           static_cast<uint8_t>(o[2]), static_cast<uint8_t>(o[3])};
    return dottedText(octets.data());
}

std::string dottedText(const uint8_t* octets)
{
    char text[INET_ADDRSTRLEN] = {};
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

uint8_t octetOf(const char* text)
{
    // A null text reads as 0; the parsed number keeps only its low byte.
    return static_cast<uint8_t>(text ? std::strtoll(text, nullptr, 10) : 0);
}

uint8_t hexByteOf(const char* text)
{
    // The low byte of ToDec's value, so "1f" gives 31.
    return static_cast<uint8_t>(ToDec(text));
}

std::string macText(const uint8_t* bytes)
{
    // Room for six two-digit bytes, five dashes and the terminating NUL.
    char text[18] = {};
    std::snprintf(text, sizeof text, "%02x-%02x-%02x-%02x-%02x-%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                  bytes[5]);
    return text;
}

void copyToField(char* field, std::size_t fieldSize, const std::string& text)
{
    if (!field || fieldSize == 0)
        return;
    // Zero-filling first leaves the field terminated, and a text longer than fieldSize - 1 is cut
    // to fit.
    std::memset(field, 0, fieldSize);
    std::memcpy(field, text.data(), std::min(text.size(), fieldSize - 1));
}

} // namespace beamwire::udp
