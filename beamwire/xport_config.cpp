// The XPort module's configuration messages: the F8 query and its 124-byte F9
// reply, the FD write of a changed record, and the short "IP-SETUP" datagram
// that addresses a module by the last two bytes of its MAC (that is all the
// modules understand, so the form stays).
#include "beamwire.h"
#include "udp.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace beamwire {
namespace {

using udp::Datagram;
using udp::Socket;
using udp::Step;

constexpr std::size_t kRecordLength = 120;
constexpr std::size_t kConfigLength = 4 + kRecordLength;
constexpr std::size_t kSetupLength = 20;
constexpr uint8_t kF9 = 0xF9;
constexpr uint8_t kFD = 0xFD;

// Where the record keeps the fields a write replaces.
constexpr std::size_t kRecordIp = 0;
constexpr std::size_t kRecordHostBits = 6;
constexpr std::size_t kRecordGateway = 12;

// The mask and gateway texts have room for 20 characters.
constexpr std::size_t kTextRoom = 20;

constexpr std::array<uint8_t, 4> kF8 = {0x00, 0x00, 0x00, 0xF8};

using Record = std::array<uint8_t, kRecordLength>;
using SetupDatagram = std::array<uint8_t, kSetupLength>;

SetupDatagram setupDatagram(const char* hexA, const char* hexB, const char* o1, const char* o2, const char* o3,
                            const char* o4)
{
    return {0x00,
            0x00,
            0x00,
            0xFC,
            'I',
            'P',
            '-',
            'S',
            'E',
            'T',
            'U',
            'P',
            0x00,
            0x00,
            udp::hexByteOf(hexA),
            udp::hexByteOf(hexB),
            udp::octetOf(o1),
            udp::octetOf(o2),
            udp::octetOf(o3),
            udp::octetOf(o4)};
}

// The record of the first F9 reply from the queried address. Another module
// answering in its place (an address conflict, or anyone else on the LAN)
// must not supply the record that is then written back to the target.
std::optional<Record> rcvF9(const Socket& socket, const sockaddr_in& queried, int32_t timeoutSec)
{
    std::optional<Record> record;
    udp::receiveLoop(socket, timeoutSec, kConfigLength, [&](const Datagram& d) {
        if (d.length != kConfigLength || d.bytes.size() != kConfigLength || d.bytes[3] != kF9 ||
            d.from.sin_addr.s_addr != queried.sin_addr.s_addr)
            return Step::Continue;
        record.emplace();
        std::memcpy(record->data(), d.bytes.data() + 4, kRecordLength);
        return Step::Stop;
    });
    return record;
}

// One socket to ipText, the F8 query and the module's record: the first steps
// of reading and of rewriting a configuration.
struct Query {
    Socket socket;
    sockaddr_in dest{};
    Record record{};
};

std::optional<Query> queryRecord(int32_t timeoutSec, const char* ipText)
{
    auto socket = udp::openSocket(udp::kDiagAssign);
    if (!socket)
        return std::nullopt;
    const sockaddr_in dest = udp::destinationOf(ipText);
    if (!socket->sendTo(dest, kF8))
        return std::nullopt;
    const auto record = rcvF9(*socket, dest, timeoutSec);
    if (!record)
        return std::nullopt;
    return Query{std::move(*socket), dest, *record};
}

std::array<uint8_t, kConfigLength> fdWrite(const Record& record, const char* ip1, const char* ip2, const char* ip3,
                                           const char* ip4, int32_t m1, int32_t m2, int32_t m3, int32_t m4,
                                           const char* gw1, const char* gw2, const char* gw3, const char* gw4)
{
    std::array<uint8_t, kConfigLength> out{0x00, 0x00, 0x00, kFD};
    Record changed = record;
    const std::array<uint8_t, 4> ip = {udp::octetOf(ip1), udp::octetOf(ip2), udp::octetOf(ip3), udp::octetOf(ip4)};
    const std::array<uint8_t, 4> gateway = {udp::octetOf(gw1), udp::octetOf(gw2), udp::octetOf(gw3), udp::octetOf(gw4)};
    std::memcpy(changed.data() + kRecordIp, ip.data(), ip.size());
    changed[kRecordHostBits] = udp::cngMaskToHostBits(m1, m2, m3, m4);
    std::memcpy(changed.data() + kRecordGateway, gateway.data(), gateway.size());
    std::memcpy(out.data() + 4, changed.data(), changed.size());
    return out;
}

} // namespace
} // namespace beamwire

using namespace beamwire;

extern "C" {

BEAMWIRE_API int32_t sendFC(int32_t sock, const struct sockaddr_in* addr, const char* hexA, const char* hexB,
                            const char* o1, const char* o2, const char* o3, const char* o4)
{
    if (!addr)
        return -1;
    const ssize_t sent = udp::sendDatagram(sock, *addr, setupDatagram(hexA, hexB, o1, o2, o3, o4));
    return sent > 0 ? static_cast<int32_t>(sent) : -1;
}

BEAMWIRE_API int32_t assignIP(const char* ipText, const char* hexA, const char* hexB, const char* o1, const char* o2,
                              const char* o3, const char* o4)
try {
    const SetupDatagram setup = setupDatagram(hexA, hexB, o1, o2, o3, o4);
    const auto interfaces = udp::listInterfaces();
    if (!interfaces)
        return -1;
    for (const in_addr iface : *interfaces) {
        const auto broadcast = udp::openInterfaceSocket(iface, udp::kDiagAssign);
        if (!broadcast || !broadcast->sendTo(udp::broadcastDestination(), setup))
            return -1;
    }
    const auto unicast = udp::openSocket(udp::kDiagXportUnicast);
    if (!unicast)
        return -1;
    return unicast->sendTo(udp::destinationOf(ipText), setup) ? 0 : -1;
} catch (...) {
    return -1;
}

BEAMWIRE_API int32_t getSubnetInfo(int32_t timeoutSec, const char* ipText, char* maskText, char* gatewayText)
try {
    const auto query = queryRecord(timeoutSec, ipText);
    if (!query)
        return -1;
    const Record& record = query->record;
    udp::copyToField(maskText, kTextRoom, udp::maskTextFromHostBits(record[kRecordHostBits]));
    udp::copyToField(gatewayText, kTextRoom, udp::dottedText(record.data() + kRecordGateway));
    return 0;
} catch (...) {
    return -1;
}

BEAMWIRE_API int32_t assignIPAll(int32_t timeoutSec, const char* ipText, const char* ip1, const char* ip2,
                                 const char* ip3, const char* ip4, int32_t m1, int32_t m2, int32_t m3, int32_t m4,
                                 const char* gw1, const char* gw2, const char* gw3, const char* gw4)
try {
    const auto query = queryRecord(timeoutSec, ipText);
    if (!query)
        return -1;
    const auto write = fdWrite(query->record, ip1, ip2, ip3, ip4, m1, m2, m3, m4, gw1, gw2, gw3, gw4);
    return query->socket.sendTo(query->dest, write) ? 0 : -1;
} catch (...) {
    return -1;
}

} // extern "C"
