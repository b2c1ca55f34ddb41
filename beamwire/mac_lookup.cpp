// Finding a projector's present address from its MAC with the discovery
// probes: broadcast on each interface in turn, then the detection ranges.
#include "discovery.h"

#include <strings.h>
#include <sys/socket.h>

#include <string>

namespace beamwire {
namespace {

// Room of the caller's address text.
constexpr std::size_t kIpTextRoom = BW_IP_TEXT_FIELD;

// The sender of the first reply whose MAC equals mac without regard to case;
// empty when none comes before timeoutSec of silence.
std::string waitForMac(int fd, int32_t timeoutSec, const char* mac)
{
    std::string sender;
    if (!mac)
        return sender;
    udp::receiveLoop(fd, timeoutSec, kReplyBuffer, [&](const udp::Datagram& d) {
        const auto text = replyMacText(d);
        if (!text || ::strcasecmp(text->c_str(), mac) != 0)
            return udp::Step::Continue;
        sender = udp::senderText(d.from);
        return udp::Step::Stop;
    });
    return sender;
}

} // namespace
} // namespace beamwire

using namespace beamwire;

extern "C" {

BEAMWIRE_API int32_t rcvIpAddr(int32_t sock, const struct sockaddr_in* addr, int32_t timeoutSec, const char* macText,
                               char* ipText)
try {
    udp::copyToField(ipText, kIpTextRoom, "");
    // As in rcvResponse: no effect on a socket that has already sent.
    if (addr)
        (void)::bind(sock, reinterpret_cast<const sockaddr*>(addr), sizeof *addr);
    udp::copyToField(ipText, kIpTextRoom, waitForMac(sock, timeoutSec, macText));
    return 0;
} catch (...) {
    return 0;
}

BEAMWIRE_API int32_t getIpAddrByMac(int32_t timeoutSec, const char* macText, char* ipText)
try {
    // The caller tells a find only by this text, so it never keeps an
    // earlier lookup's address.
    udp::copyToField(ipText, kIpTextRoom, "");
    return discover(timeoutSec, [&](int fd, int32_t wait) {
        const std::string found = waitForMac(fd, wait, macText);
        udp::copyToField(ipText, kIpTextRoom, found);
        return !found.empty();
    });
} catch (...) {
    return -1;
}

BEAMWIRE_API int32_t checkIpAddrByMac(int32_t timeoutSec, const char* macText, const char* ipText)
try {
    const auto socket = udp::openSocket(udp::kDiagXport);
    if (!socket)
        return -1;
    if (!socket->sendTo(udp::destinationOf(ipText), kF6Probe))
        return -1;
    const std::string sender = waitForMac(socket->fd(), timeoutSec, macText);
    return !sender.empty() && ipText && ::strcasecmp(sender.c_str(), ipText) == 0 ? 0 : -1;
} catch (...) {
    return -1;
}

} // extern "C"
