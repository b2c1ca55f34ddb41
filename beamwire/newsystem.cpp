// The four-letter UDP messages of new-system projectors: QNEW/ANEW tells a
// new-system projector from an old one, IREQ/IRES reads its address settings,
// ISET/ISAK writes them.
#include "newsystem.h"

#include "blocks.h"
#include "bw_clock.h"
#include "udp.h"

#include <arpa/inet.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace beamwire {
namespace {

using udp::Datagram;
using udp::hexByteOf;
using udp::octetOf;
using udp::Socket;
using udp::Step;
using udp::WaitEnd;

// Each probe is sent as these four bytes alone, with no terminator.
constexpr std::array<uint8_t, 4> kQnew = {'Q', 'N', 'E', 'W'};
constexpr std::array<uint8_t, 4> kIreq = {'I', 'R', 'E', 'Q'};
constexpr std::size_t kAnewLength = 4;
// An IRES answer is its four-letter tag followed by the 11-byte address block (4 + 11 = 15).
constexpr std::size_t kIresLength = 15;
constexpr std::size_t kIsakLength = 4;
// An ISET is the tag, four address octets, four gateway octets, the mask byte, the two flag bytes
// and six MAC bytes: 4 + 4 + 4 + 1 + 2 + 6 = 21.
constexpr std::size_t kIsetLength = 21;
constexpr std::size_t kBlockLength = 11; // address block of IRES and ISET

using Block = std::array<uint8_t, kBlockLength>;

// A null text reads as empty, so it compares equal only to an empty sender text.
std::string_view textOf(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

// The device's address text, never reading past its field.
std::string_view deviceIp(const XportEntry& device)
{
    return std::string_view(device.ipText, strnlen(device.ipText, sizeof device.ipText));
}

// A datagram buffer one byte longer than the longest answer, so that a long
// datagram is read with its true length.
constexpr std::size_t kBuffer = 32;

// 1 on an "ANEW" from ipText, 0 on silence, -1 when the wait fails.
int32_t rcvANEW(const Socket& socket, int32_t timeoutSec, std::string_view ipText)
{
    // Only an ANEW whose sender text equals ipText exactly ends the wait; an answer from any other
    // projector is passed over and the idle wait goes on.
    const WaitEnd end = udp::receiveLoop(socket, timeoutSec, kBuffer, [&](const Datagram& d) {
        return d.is(kAnewLength, "ANEW") && udp::senderText(d.from) == ipText ? Step::Stop : Step::Continue;
    });
    if (end == WaitEnd::Handled)
        return 1;
    return end == WaitEnd::Silence ? 0 : -1;
}

// Marks every device that answers "ANEW" as a new-system projector, until the
// answers stop. 0 on silence, -1 when the wait fails.
int32_t rcvANEWAll(const Socket& socket, int32_t timeoutSec, const XportInfo& devices, IssueList& runList)
{
    // Never stops on its own: it keeps marking until timeoutSec of silence, so several projectors
    // can answer one broadcast.
    const WaitEnd end = udp::receiveLoop(socket, timeoutSec, kBuffer, [&](const Datagram& d) {
        if (!d.is(kAnewLength, "ANEW"))
            return Step::Continue;
        const std::string sender = udp::senderText(d.from);
        // The device whose address text matches gets its run list row marked; a sender not in the
        // list is ignored.
        for (int j = 0; j < BW_MAX_DEVICES; ++j) {
            if (deviceIp(devices.entries[j]) == sender) {
                runList.entries[j].newSystem = 1;
                break;
            }
        }
        return Step::Continue;
    });
    return end == WaitEnd::Silence ? 0 : -1;
}

// The address block of an "IRES" from ipText, or nothing.
std::optional<Block> rcvIRES(const Socket& socket, int32_t timeoutSec, std::string_view ipText)
{
    std::optional<Block> block;
    // The wait's end is not looked at; an empty block stands for silence and failure alike.
    udp::receiveLoop(socket, timeoutSec, kBuffer, [&](const Datagram& d) {
        if (!d.is(kIresLength, "IRES") || udp::senderText(d.from) != ipText)
            return Step::Continue;
        block.emplace();
        // The block starts right after the four-byte tag.
        std::memcpy(block->data(), d.bytes.data() + 4, kBlockLength);
        return Step::Stop;
    });
    return block;
}

// True on an "ISAK" from one of the accepted senders: the projector's present
// address or the address it is being given. Anyone else on the LAN could
// otherwise make a failed set-up look like a success.
bool rcvISAK(const Socket& socket, int32_t timeoutSec, in_addr_t present, in_addr_t next)
{
    return udp::receiveLoop(socket, timeoutSec, kBuffer, [&](const Datagram& d) {
               const in_addr_t from = d.from.sin_addr.s_addr;
               return d.is(kIsakLength, "ISAK") && (from == present || from == next) ? Step::Stop : Step::Continue;
           }) == WaitEnd::Handled;
}

void writeField(char* out, const std::string& text)
{
    // The caller's mask and gateway texts have room for 20 characters.
    constexpr std::size_t kTextRoom = 20;
    // Longer text is cut to the room of the caller's field.
    udp::copyToField(out, kTextRoom, text);
}

} // namespace

int32_t probeNewSystem(const XportInfo& devices, IssueList& runList, int32_t timeoutSec)
{
    const auto interfaces = udp::listInterfaces();
    if (!interfaces)
        return -1;
    // The result is that of the last interface's unicast wait, or -1 when its broadcast could not
    // be sent.
    int32_t result = -1;
    const int count = std::clamp<int32_t>(devices.count, 0, BW_MAX_DEVICES);
    for (const in_addr iface : *interfaces) {
        auto broadcast = udp::openInterfaceSocket(iface, udp::kDiagAssign);
        if (!broadcast)
            return -1;
        if (!broadcast->sendTo(udp::broadcastDestination(), kQnew)) {
            result = -1;
            continue;
        }
        // The broadcast wait's result is dropped; only the unicast wait that follows decides the
        // return value.
        rcvANEWAll(*broadcast, timeoutSec, devices, runList);
        // The broadcast socket is closed before the unicast socket is opened on the same
        // interface.
        broadcast.reset();

        auto unicast = udp::openInterfaceSocket(iface, udp::kDiagQnew);
        if (!unicast)
            return -1;
        int sent = 0;
        for (int j = 0; j < count; ++j) {
            const std::string_view ip = deviceIp(devices.entries[j]);
            // Devices already decided (by the broadcast or an earlier interface) get no unicast
            // probe, and no address starting with the broadcast address is probed, so the unicast
            // socket never broadcasts.
            if (ip.empty() || ip.starts_with("255.255.255.255") || runList.entries[j].newSystem != -1)
                continue;
            // A failed send skips that device without ending the loop, and does not count toward
            // the burst.
            if (!unicast->sendTo(udp::destinationOf(std::string(ip).c_str()), kQnew))
                continue;
            // After every kProbeBurst sent probes the loop pauses kProbePause before going on.
            if (++sent == udp::kProbeBurst) {
                clock().sleepFor(udp::kProbePause);
                sent = 0;
            }
        }
        result = rcvANEWAll(*unicast, timeoutSec, devices, runList);
    }
    // Runs over all rows once every interface is done: a device with an address that never
    // answered is set to 0, while rows without an address keep their value.
    for (int j = 0; j < BW_MAX_DEVICES; ++j) {
        if (runList.entries[j].newSystem != 1 && !deviceIp(devices.entries[j]).empty())
            runList.entries[j].newSystem = 0;
    }
    return result;
}

} // namespace beamwire

using namespace beamwire;

extern "C" {

BEAMWIRE_API int32_t chkNewSystemProjector(int32_t timeoutSec, const char* ipText)
try {
    const auto interfaces = udp::listInterfaces();
    // With no interface there is no one to ask, so the answer is -1 rather than silence.
    if (!interfaces || interfaces->empty())
        return -1;
    const std::string_view ip = textOf(ipText);
    int32_t result = -1;
    for (const in_addr iface : *interfaces) {
        {
            auto broadcast = udp::openInterfaceSocket(iface, udp::kDiagAssign);
            if (!broadcast)
                return -1;
            // A failed broadcast also skips this interface's unicast probe.
            if (!broadcast->sendTo(udp::broadcastDestination(), kQnew)) {
                result = -1;
                continue;
            }
            // Only 1 ends the search at once; silence or a failed wait moves on to the unicast
            // probe.
            result = rcvANEW(*broadcast, timeoutSec, ip);
            if (result == 1)
                return 1;
        }
        auto unicast = udp::openInterfaceSocket(iface, udp::kDiagQnew);
        if (!unicast)
            return -1;
        // The unicast probe goes to ipText itself, for a projector that did not hear the
        // broadcast.
        if (!unicast->sendTo(udp::destinationOf(ipText), kQnew)) {
            result = -1;
            continue;
        }
        result = rcvANEW(*unicast, timeoutSec, ip);
        if (result == 1)
            return 1;
    }
    // 0 when the last interface's unicast wait heard nothing, -1 when it failed or its probe could
    // not be sent.
    return result;
} catch (...) {
    return -1;
}

BEAMWIRE_API int32_t chkNewSystemProjectorAll(int32_t timeoutSec)
try {
    LibraryBlocks& b = blocks();
    // Fills the newSystem field of the library's run list for every device in the library's list.
    return probeNewSystem(b.devices, b.runList, timeoutSec);
} catch (...) {
    return -1;
}

BEAMWIRE_API int32_t getNewIpInfo(int32_t timeoutSec, const char* ipText, char* maskText, char* gatewayText,
                                  int32_t* dhcpFlag, int32_t* autoFlag)
try {
    const auto interfaces = udp::listInterfaces();
    if (!interfaces)
        return -1;
    const std::string_view ip = textOf(ipText);
    std::optional<Block> block;
    // Each interface tries a broadcast IREQ, then a unicast one to ipText; the first matching IRES
    // ends the search over interfaces.
    for (const in_addr iface : *interfaces) {
        {
            auto broadcast = udp::openInterfaceSocket(iface, udp::kDiagIpGet);
            if (!broadcast)
                return -1;
            // A failed broadcast send skips the unicast try on this interface as well.
            if (!broadcast->sendTo(udp::broadcastDestination(), kIreq))
                continue;
            block = rcvIRES(*broadcast, timeoutSec, ip);
        }
        if (block)
            break;
        auto unicast = udp::openInterfaceSocket(iface, udp::kDiagIpGet);
        if (!unicast)
            return -1;
        if (!unicast->sendTo(udp::destinationOf(ipText), kIreq))
            continue;
        block = rcvIRES(*unicast, timeoutSec, ip);
        if (block)
            break;
    }
    // No interfaces, failed sends and silence all end here with -1, leaving the caller's fields
    // untouched.
    if (!block)
        return -1;
    const Block& b = *block;
    // Block byte 8 becomes the mask text and bytes 4 to 7 the gateway text, each cut to 20
    // characters.
    writeField(maskText, udp::maskTextFromHostBits(b[8]));
    writeField(gatewayText, udp::dottedText(b.data() + 4));
    // A flag byte other than 0 or 1 reads as 0.
    if (dhcpFlag)
        *dhcpFlag = b[9] <= 1 ? b[9] : 0;
    if (autoFlag)
        *autoFlag = b[10] <= 1 ? b[10] : 0;
    return 0;
} catch (...) {
    return -1;
}

BEAMWIRE_API int32_t assignNewIpInfo(int32_t timeoutSec, const char* ipText, const char* ip1, const char* ip2,
                                     const char* ip3, const char* ip4, int32_t m1, int32_t m2, int32_t m3, int32_t m4,
                                     const char* gw1, const char* gw2, const char* gw3, const char* gw4,
                                     int32_t dhcpFlag, int32_t autoFlag, const char* mac1, const char* mac2,
                                     const char* mac3, const char* mac4, const char* mac5, const char* mac6)
try {
    const auto interfaces = udp::listInterfaces();
    if (!interfaces || interfaces->empty())
        return -1;

    // The numeric octet and MAC texts are turned into bytes by octetOf and hexByteOf, and the four
    // mask numbers into the single mask byte; the flags are cut to their low byte without a range
    // check.
    const std::array<uint8_t, kIsetLength> iset = {'I',
                                                   'S',
                                                   'E',
                                                   'T',
                                                   octetOf(ip1),
                                                   octetOf(ip2),
                                                   octetOf(ip3),
                                                   octetOf(ip4),
                                                   octetOf(gw1),
                                                   octetOf(gw2),
                                                   octetOf(gw3),
                                                   octetOf(gw4),
                                                   udp::cngMaskToHostBits(m1, m2, m3, m4),
                                                   static_cast<uint8_t>(dhcpFlag),
                                                   static_cast<uint8_t>(autoFlag),
                                                   hexByteOf(mac1),
                                                   hexByteOf(mac2),
                                                   hexByteOf(mac3),
                                                   hexByteOf(mac4),
                                                   hexByteOf(mac5),
                                                   hexByteOf(mac6)};

    const sockaddr_in present = udp::destinationOf(ipText);
    in_addr_t next = 0;
    // Bytes 4 to 7 are the new address octets in network order, the same layout as s_addr, so they
    // are copied unchanged to compare with the sender of an ISAK.
    std::memcpy(&next, iset.data() + 4, sizeof next);

    for (const in_addr iface : *interfaces) {
        {
            auto broadcast = udp::openInterfaceSocket(iface, udp::kDiagAssign);
            if (!broadcast)
                return -1;
            // Unlike the unicast send below, a failed broadcast ends the whole call with -1.
            if (!broadcast->sendTo(udp::broadcastDestination(), iset))
                return -1;
            // An acknowledgement from the present address or the new one both count, since the
            // projector may answer before or after taking its new address.
            if (rcvISAK(*broadcast, timeoutSec, present.sin_addr.s_addr, next))
                return 0;
        }
        auto unicast = udp::openInterfaceSocket(iface, udp::kDiagAssign);
        if (!unicast)
            return -1;
        // A failed unicast send or silence moves on to the next interface; -1 follows only when no
        // interface brought an ISAK.
        if (unicast->sendTo(present, iset) && rcvISAK(*unicast, timeoutSec, present.sin_addr.s_addr, next))
            return 0;
    }
    return -1;
} catch (...) {
    return -1;
}

} // extern "C"
