// Projector discovery: broadcast probes on every local interface, then the
// sweep of the detection ranges, collecting the modules' replies into the
// library's device list.
#include "discovery.h"

#include "blocks.h"
#include "bw_clock.h"
#include "platform/file_read.h"

#include <arpa/inet.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace beamwire {
namespace {

using udp::Datagram;
using udp::Step;

constexpr std::size_t kF7Length = 30;
constexpr std::size_t kSresLength = 10;

// A plain decimal octet: digits only, value at most 255. Leading zeros are
// read as decimal ("010" is ten), never as octal.
std::optional<uint8_t> plainOctet(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255)
            return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

// A host number as atoi reads it, kept within int.
long hostNumber(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<long>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// One probe of the sweep, counted towards the pause.
bool sendCounted(const udp::Socket& socket, const sockaddr_in& dest, std::span<const uint8_t> probe, int& counter)
{
    if (!socket.sendTo(dest, probe))
        return false;
    if (++counter == udp::kProbeBurst) {
        clock().sleepFor(udp::kProbePause);
        counter = 0;
    }
    return true;
}

bool sameMac(const XportEntry& entry, const std::string& mac)
{
    return ::strncasecmp(entry.mac, mac.c_str(), sizeof entry.mac) == 0;
}

} // namespace

int32_t loadDevRangeFile(const char* path, int nFields, DevRangeTable& table)
{
    if (!path)
        return -1;
    // The file is read whole first: one that cannot be read to its end (a
    // folder or a pipe in its place, a read error) is no file at all. A link
    // in its place is not read through: the console's ranges window neither
    // shows nor writes what a link names, so the search probes no range the
    // window does not show.
    const std::optional<std::string> bytes = platform::readWholeFile(path, platform::Links::Refuse);
    if (!bytes)
        return -1;
    return platform::readDevRangeText(*bytes, static_cast<std::size_t>(std::max(nFields, 0)), table) ? 0 : -1;
}

SweepPlan planSweep(const DevRangeTable& table)
{
    SweepPlan plan;
    for (const auto& row : table.rows) {
        if (row[0] != "1")
            continue;
        plan.anyEnabled = true;
        std::vector<in_addr>& targets = plan.rows.emplace_back();
        const auto o1 = plainOctet(row[1]);
        const auto o2 = plainOctet(row[2]);
        const auto o3 = plainOctet(row[3]);
        if (!o1 || !o2 || !o3)
            continue;
        const long first = std::max(hostNumber(row[4]), 0L);
        const long last = std::min(hostNumber(row[5]), 255L);
        for (long h = first; h <= last; ++h) {
            const uint32_t address =
                (uint32_t{*o1} << 24) | (uint32_t{*o2} << 16) | (uint32_t{*o3} << 8) | static_cast<uint32_t>(h);
            if (address == INADDR_BROADCAST)
                continue;
            targets.push_back(in_addr{htonl(address)});
        }
    }
    return plan;
}

bool sendProbes(const udp::Socket& socket, const sockaddr_in& dest)
{
    return socket.sendTo(dest, kF6Probe) && socket.sendTo(dest, kSerhProbe);
}

bool sweep(const udp::Socket& socket, const SweepPlan& plan)
{
    sockaddr_in dest = udp::broadcastDestination();
    for (const auto& row : plan.rows) {
        int counter = 0;
        for (const in_addr address : row) {
            dest.sin_addr = address;
            if (!sendCounted(socket, dest, kF6Probe, counter) || !sendCounted(socket, dest, kSerhProbe, counter))
                return false;
        }
    }
    return true;
}

std::optional<bool> sweepRangeFile(const udp::Socket& socket)
{
    DevRangeTable table;
    if (loadDevRangeFile(kDevRangeFile, static_cast<int>(kRangeFields), table) != 0)
        return false;
    const SweepPlan plan = planSweep(table);
    if (!sweep(socket, plan))
        return std::nullopt;
    return plan.anyEnabled;
}

std::optional<std::string> replyMacText(const Datagram& d)
{
    if (d.length == kF7Length && d.bytes.size() == kF7Length && d.bytes[3] == 0xF7 &&
        (d.bytes[8] == 'X' || d.bytes[8] == 'N'))
        return udp::macText(d.bytes.data() + 24);
    if (d.is(kSresLength, "SRES"))
        return udp::macText(d.bytes.data() + 4);
    return std::nullopt;
}

int32_t discover(int32_t timeoutSec, const std::function<bool(int fd, int32_t wait)>& collect)
{
    const auto interfaces = udp::listInterfaces();
    if (!interfaces)
        return -1;
    const int32_t wait = udp::doubled(timeoutSec);
    for (const in_addr iface : *interfaces) {
        const auto broadcast = udp::openInterfaceSocket(iface, udp::kDiagXportBroadcast);
        if (!broadcast || !sendProbes(*broadcast, udp::broadcastDestination()))
            return -1;
        if (collect(broadcast->fd(), wait))
            return 0;
    }
    const auto unicast = udp::openSocket(udp::kDiagXportUnicast);
    if (!unicast)
        return -1;
    const std::optional<bool> swept = sweepRangeFile(*unicast);
    if (!swept)
        return -1;
    // Replies to the swept addresses queued on the socket meanwhile.
    if (*swept)
        collect(unicast->fd(), wait);
    return 0;
}

int32_t collectReplies(int fd, int32_t timeoutSec, XportInfo& devices)
{
    constexpr int32_t kBound = BW_MAX_DEVICES + 1;
    int32_t seen = std::clamp<int32_t>(devices.count, 0, BW_MAX_DEVICES);
    udp::receiveLoop(fd, timeoutSec, kReplyBuffer, [&](const Datagram& d) {
        const auto mac = replyMacText(d);
        if (!mac)
            return Step::Continue;
        const int32_t count = std::clamp<int32_t>(devices.count, 0, BW_MAX_DEVICES);
        for (int32_t i = 0; i < count; ++i) {
            if (sameMac(devices.entries[i], *mac))
                return Step::Continue;
        }
        ++seen;
        if (count < BW_MAX_DEVICES) {
            XportEntry& entry = devices.entries[count];
            udp::copyToField(entry.mac, sizeof entry.mac, *mac);
            entry.ip = d.from.sin_addr.s_addr;
            udp::copyToField(entry.ipText, sizeof entry.ipText, udp::senderText(d.from));
            devices.count = count + 1;
        }
        return seen >= kBound ? Step::Stop : Step::Continue;
    });
    return seen;
}

} // namespace beamwire

using namespace beamwire;

extern "C" {

BEAMWIRE_API int32_t sendF6(int32_t sock, const struct sockaddr_in* addr)
{
    if (!addr)
        return -1;
    return udp::sendDatagram(sock, *addr, kF6Probe) == static_cast<ssize_t>(kF6Probe.size()) ? 4 : -1;
}

BEAMWIRE_API int32_t rcvResponse(int32_t sock, const struct sockaddr_in* addr, int32_t timeoutSec)
try {
    // Binding to the probes' destination has no effect on a socket that has
    // already sent; the result is of no interest.
    if (addr)
        (void)::bind(sock, reinterpret_cast<const sockaddr*>(addr), sizeof *addr);
    return collectReplies(sock, timeoutSec, blocks().devices);
} catch (...) {
    return 0;
}

BEAMWIRE_API int32_t searchProjector(int32_t timeoutSec, int32_t* found)
try {
    XportInfo& devices = blocks().devices;
    devices = XportInfo{};
    return discover(timeoutSec, [&](int fd, int32_t wait) {
        const int32_t seen = collectReplies(fd, wait, devices);
        if (found)
            *found = seen;
        return false;
    });
} catch (...) {
    return -1;
}

} // extern "C"
