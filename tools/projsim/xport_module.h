// The XPort network module of an older projector, as the UDP responder plays
// it: the discovery probes (00 00 00 F6 and "SERH") answered with the 30-byte
// F7 reply and the 10-byte "SRES" reply, the F8 query answered with the
// 124-byte F9 record, the FD and FA writes taken into the record, and the
// 20-byte "IP-SETUP" datagram taken when it names the module's MAC.
//
// Install with responder.addHandler(modules.handler()); module i plays
// simulated projector i of that responder. Requests and replies are literal
// bytes; nothing here comes from the library.
#pragma once

#include "projsim/udp_responder.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace projsim {

using XportRecord = std::array<uint8_t, 120>;

struct XportModule {
    bool answerF6 = true;   // sends the F7 reply
    bool answerSerh = true; // sends the "SRES" reply
    uint8_t f7Kind = 'X';   // byte 8 of the F7 reply ("X", "N", or anything to garble it)
    XportRecord record{};   // its configuration record, sent in F9
    // The F9 comes from another projector of the same responder (a second
    // module answering in its place), by index; unset: its own address.
    std::optional<std::size_t> f9FromProjector;
};

// A record with the address, the host-bit count of the mask and the gateway
// set and every other byte a distinct pattern, so a writer that does not
// send the other bytes back unchanged is caught.
XportRecord patternRecord(std::array<uint8_t, 4> ip, uint8_t hostBits, std::array<uint8_t, 4> gateway);

class XportModules {
public:
    // modules[i] plays projector i; projectors past the end are no XPort
    // module and leave the datagrams to the next handler.
    explicit XportModules(std::vector<XportModule> modules);

    UdpResponder::Handler handler();

    // The module's record now (after any FD or FA write).
    XportRecord record(std::size_t module) const;
    // The address the last "IP-SETUP" for this module carried.
    std::optional<std::array<uint8_t, 4>> setupAddress(std::size_t module) const;

private:
    std::optional<UdpAnswer> answer(const UdpProjector& projector, const UdpRequest& request);

    mutable std::mutex mutex_;
    std::vector<XportModule> modules_;
    std::vector<std::optional<std::array<uint8_t, 4>>> setup_;
};

} // namespace projsim
