// The UDP machinery every discovery and address set-up operation of the
// library shares: the local interface list, the broadcast and unicast sockets,
// sending, the receive wait with its idle time-out, and the small conversions
// (host-bit counts, MAC text, sender text).
//
// All of it runs on the caller's thread and keeps nothing between calls. The
// functions carry BEAMWIRE_SEAM so that the tests can drive them directly.
#pragma once

#include "bw_seam.h"
#include "platform/unique_fd.h"

#include <netinet/in.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace beamwire::udp {

// Every datagram the library sends goes to this port, broadcast or unicast.
constexpr uint16_t kPort = 30718;
// The interface list has room for this many interfaces.
constexpr std::size_t kMaxInterfaces = 20;

// Probes sent to many addresses in a row pause after this many datagrams, so
// a long list does not flood the LAN.
constexpr int kProbeBurst = 50;
constexpr std::chrono::milliseconds kProbePause{100};

// Diagnostic lines written when a socket cannot be made.
inline constexpr const char* kDiagXportBroadcast = "XPORT検索時ソケット（ブロードキャスト）作成失敗";
inline constexpr const char* kDiagXportUnicast = "XPORT検索時ソケット（ユニキャスト）作成失敗";
inline constexpr const char* kDiagAssign = "IP割当時ソケット作成失敗";
inline constexpr const char* kDiagQnew = "QNEW時ソケット作成失敗";
inline constexpr const char* kDiagIpGet = "IP取得時ソケット作成失敗";
inline constexpr const char* kDiagXport = "XPORT検索時ソケット作成失敗";

// Writes one diagnostic line to standard output.
BEAMWIRE_SEAM void diagnostic(const char* text);

// The IPv4 addresses of the local interfaces that are up, in the order the
// system lists them, at most kMaxInterfaces; read anew on every call.
// nullopt when the system refuses the list. Interfaces that are down are left
// out rather than failing the operation.
BEAMWIRE_SEAM std::optional<std::vector<in_addr>> listInterfaces();

// 255.255.255.255, port 30718.
BEAMWIRE_SEAM sockaddr_in broadcastDestination();
// inet_addr(ipText), port 30718 (a text that is no address gives the all-ones
// address, as the platform's conversion does).
BEAMWIRE_SEAM sockaddr_in destinationOf(const char* ipText);

// One UDP socket with SO_BROADCAST set; closed when it goes out of scope.
class BEAMWIRE_SEAM Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}

    int fd() const { return fd_.get(); }
    int release() { return fd_.release(); }
    bool valid() const { return fd_.valid(); }

    // Binds to the address with port 0; a failure leaves the system to choose
    // the interface at the first send.
    void bindTo(in_addr local);

    // One sendto of the whole datagram; false when nothing was sent.
    bool sendTo(const sockaddr_in& dest, std::span<const uint8_t> datagram) const;

private:
    platform::UniqueFd fd_;
};

// One sendto of the whole datagram on any socket (the exported steps work on
// sockets the caller made); what sendto returns.
BEAMWIRE_SEAM ssize_t sendDatagram(int fd, const sockaddr_in& dest, std::span<const uint8_t> datagram);

// A datagram socket with SO_BROADCAST set. When it cannot be made, writes the
// diagnostic line (when given) and gives nullopt.
BEAMWIRE_SEAM std::optional<Socket> openSocket(const char* diagnosticText);

// A socket bound to one interface's address: the broadcast socket of that
// interface, and the new-system operations' unicast socket.
BEAMWIRE_SEAM std::optional<Socket> openInterfaceSocket(in_addr iface, const char* diagnosticText);

// One datagram handed to a receive step.
struct BEAMWIRE_SEAM Datagram {
    std::span<const uint8_t> bytes; // what fits the step's buffer
    std::size_t length = 0;         // its true length, even when longer
    sockaddr_in from{};

    // True when the datagram has exactly this length and starts with marker.
    bool is(std::size_t expectedLength, std::span<const uint8_t> marker) const;
    bool is(std::size_t expectedLength, const char* marker) const;
};

enum class WaitEnd {
    Handled, // the step took a datagram and ended
    Silence, // T seconds passed without any datagram
    Error    // the wait itself failed
};

enum class Step { Continue, Stop };

// The receive wait: waits up to timeoutSec seconds for a datagram, reads it
// into a buffer of bufferSize bytes (a longer datagram is noticed by its true
// length) and hands it to the step. The step says whether it is done; every
// datagram, wanted or not, starts the time-out again.
BEAMWIRE_SEAM WaitEnd receiveLoop(const Socket& socket, int32_t timeoutSec, std::size_t bufferSize,
                                  const std::function<Step(const Datagram&)>& step);
// The same on a socket the caller made and keeps.
BEAMWIRE_SEAM WaitEnd receiveLoop(int fd, int32_t timeoutSec, std::size_t bufferSize,
                                  const std::function<Step(const Datagram&)>& step);

// A wait of twice the caller's time, as the discovery collections use; kept
// within the range of the wait's own clamp.
BEAMWIRE_SEAM int32_t doubled(int32_t timeoutSec);

// The sender address of a datagram in dotted decimal, as inet_ntoa gives it.
BEAMWIRE_SEAM std::string senderText(const sockaddr_in& from);

// The number of zero bits among bits 0 to 7 of each of the four mask octets.
BEAMWIRE_SEAM uint8_t cngMaskToHostBits(int32_t o1, int32_t o2, int32_t o3, int32_t o4);
// The mask octets of a host-bit count: 0 gives 0.0.0.0. Returns 0.
BEAMWIRE_SEAM int32_t cngHostBitsToMask(uint8_t hostBits, int32_t& o1, int32_t& o2, int32_t& o3, int32_t& o4);
// The dotted mask text of a host-bit count as a projector reports it; a count
// above 32 is taken as 32.
BEAMWIRE_SEAM std::string maskTextFromHostBits(uint8_t hostBits);
// Four octets in dotted decimal.
BEAMWIRE_SEAM std::string dottedText(const uint8_t* octets);

// A decimal octet text as atoi reads it (leading blanks, sign, digits up to
// the first other character, 0 without digits), kept to its low 8 bits.
BEAMWIRE_SEAM uint8_t octetOf(const char* text);
// A hexadecimal text through ToDec, kept to its low 8 bits.
BEAMWIRE_SEAM uint8_t hexByteOf(const char* text);

// Six MAC bytes as two lower-case hex digits each, joined by "-".
BEAMWIRE_SEAM std::string macText(const uint8_t* bytes);

// Copies text into a caller's field of fieldSize bytes, cleared first and
// always terminated.
BEAMWIRE_SEAM void copyToField(char* field, std::size_t fieldSize, const std::string& text);

} // namespace beamwire::udp
