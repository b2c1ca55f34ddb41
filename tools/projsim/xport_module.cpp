/*
 * Plays the XPort module for the UDP responder. answer() matches each request by exact length and
 * leading bytes against F6, "SERH", F8, FD/FA and FC, then builds the reply or stores the write.
 * Anything else returns nullopt, so the next handler sees it. Module i is chosen by the request's
 * projector index. One mutex guards the records and the IP-SETUP addresses, since answer() writes
 * them while record() and setupAddress() may read them from another thread.
 */
#include "projsim/xport_module.h"

#include <algorithm>
#include <cstring>

namespace projsim {
namespace {

// The length must match before the first four bytes are read, so a 5-byte F6 falls through to
// nullopt.
bool isCommand(const Bytes& in, std::size_t length, uint8_t code)
{
    return in.size() == length && in[0] == 0 && in[1] == 0 && in[2] == 0 && in[3] == code;
}

Bytes f7Reply(const UdpProjector& projector, uint8_t kind)
{
    // 00 00 00 F7, then module details the console does not read, the kind
    // letter in byte 8 and the MAC in bytes 24-29.
    Bytes reply(30, 0);
    reply[3] = 0xF7;
    // Bytes 4-23 get 0x44 up to 0x57; byte 8 is then overwritten by the kind letter.
    for (std::size_t i = 4; i < 24; ++i)
        reply[i] = static_cast<uint8_t>(0x40 + i);
    reply[8] = kind;
    std::copy(projector.mac.begin(), projector.mac.end(), reply.begin() + 24);
    return reply;
}

Bytes sresReply(const UdpProjector& projector)
{
    Bytes reply = {'S', 'R', 'E', 'S'};
    reply.insert(reply.end(), projector.mac.begin(), projector.mac.end());
    return reply;
}

} // namespace

XportRecord patternRecord(std::array<uint8_t, 4> ip, uint8_t hostBits, std::array<uint8_t, 4> gateway)
{
    XportRecord record{};
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(0xA0 ^ (i * 7));
    std::copy(ip.begin(), ip.end(), record.begin());
    record[6] = hostBits;
    std::copy(gateway.begin(), gateway.end(), record.begin() + 12);
    return record;
}

// setup_ is sized from modules_ after the move; this works because modules_ is declared first.
XportModules::XportModules(std::vector<XportModule> modules) : modules_(std::move(modules)), setup_(modules_.size())
{
}

UdpResponder::Handler XportModules::handler()
{
    // The handler keeps this pointer, so these modules must outlive the responder using it.
    return [this](const UdpProjector& projector, const UdpRequest& request) { return answer(projector, request); };
}

XportRecord XportModules::record(std::size_t module) const
{
    std::lock_guard lock(mutex_);
    return modules_.at(module).record;
}

std::optional<std::array<uint8_t, 4>> XportModules::setupAddress(std::size_t module) const
{
    std::lock_guard lock(mutex_);
    return setup_.at(module);
}

std::optional<UdpAnswer> XportModules::answer(const UdpProjector& projector, const UdpRequest& request)
{
    std::lock_guard lock(mutex_);
    if (request.projector >= modules_.size())
        return std::nullopt;
    XportModule& module = modules_[request.projector];
    const Bytes& in = request.bytes;
    UdpAnswer answer;
    if (isCommand(in, 4, 0xF6)) {
        if (module.answerF6)
            answer.replies.push_back({f7Reply(projector, module.f7Kind), {}, {}});
    } else if (in == Bytes{'S', 'E', 'R', 'H'}) {
        if (module.answerSerh)
            answer.replies.push_back({sresReply(projector), {}, {}});
    } else if (isCommand(in, 4, 0xF8)) {
        Bytes reply = {0x00, 0x00, 0x00, 0xF9};
        reply.insert(reply.end(), module.record.begin(), module.record.end());
        answer.replies.push_back({reply, {}, module.f9FromProjector});
    } else if (isCommand(in, 124, 0xFD) || isCommand(in, 124, 0xFA)) {
        // Bytes 4-123 replace the whole 120-byte record.
        std::copy(in.begin() + 4, in.end(), module.record.begin());
        answer.setsAddress = in[3] == 0xFD; // FA leaves the address as it was
    } else if (isCommand(in, 20, 0xFC)) {
        // Layout: "IP-SETUP" in bytes 4-11, zeros in 12-13, the last two MAC bytes in 14-15, the
        // address in 16-19.
        const bool setup = std::memcmp(in.data() + 4, "IP-SETUP", 8) == 0 && in[12] == 0 && in[13] == 0;
        // The module knows itself only by the last two bytes of its MAC.
        if (setup && in[14] == projector.mac[4] && in[15] == projector.mac[5]) {
            std::array<uint8_t, 4> address{};
            std::copy(in.begin() + 16, in.end(), address.begin());
            setup_[request.projector] = address;
            answer.setsAddress = true;
        }
    } else {
        return std::nullopt;
    }
    return answer;
}

} // namespace projsim
