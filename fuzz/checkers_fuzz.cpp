// Fuzzes the reply checks with arbitrary replies: every kind (and kinds outside
// the table), entries inside and outside the run list, the decoders on their own.
// Replies live in buffers of their exact size, so any read past a terminator or
// write past an answer field is reported by AddressSanitizer.
#include "beamwire.h"
#include "blocks.h"
#include "command_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void prepareBlocks()
{
    beamwire::resetBlocksForTesting();
    beamwire::LibraryBlocks& b = beamwire::blocks();
    b.devices.count = 3;
    std::memcpy(b.devices.entries[0].mac, "00-11-22-33-44-55", 17);
    std::memcpy(b.devices.entries[1].mac, "00-11-22-33-44-66", 17);
    getPasswordData("00-11-22-33-44-55", "secret", 0);
    getPasswordData("00-11-22-33-44-77", "other", 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    prepareBlocks();
    // First byte: kind (a few beyond both ends of the table); second: entry index.
    const int32_t kind = static_cast<int32_t>(data[0] % 32) - 2;
    const int32_t entry = static_cast<int32_t>(data[1]) - 8;
    data += 2;
    size -= 2;

    auto reply = std::make_unique<char[]>(size + 1);
    std::memcpy(reply.get(), data, size);
    reply[size] = '\0';

    auto answer = std::make_unique<char[]>(BW_ANSWER_FIELD);
    int32_t refusal = -5;
    const int32_t result =
        chkCmdLX(kind, beamwire::expectedReply(0, kind), reply.get(), answer.get(), entry, &refusal, 0);
    check(result == ST_FAILED || (result >= -1 && result <= 7));
    check(refusal == -5 || (refusal >= REFUSAL_NONE && refusal <= REFUSAL_OTHER));
    // A reply the receive would read on from is never one already judged good.
    if (beamwire::replyUnfinished(kind, reply.get(), size))
        check(kind == CMD_AUTH_CONFIRM && result == -1);
    // Only the projector's own row may lose its password.
    check(std::strcmp(beamwire::blocks().passwords[1].password, "other") == 0);

    int32_t masks[BW_TERMINAL_CATEGORIES] = {};
    const int32_t listResult = beamwire::decodeTerminalList(reply.get(), masks);
    check(listResult == 0 || listResult == -1);
    check(masks[0] == 0);
    if (listResult == -1)
        check(masks[1] == 3 && masks[2] == 3 && masks[3] == 3 && masks[4] == 0 && masks[5] == 1);

    const int32_t err = chkCmdErrStateLX(reply.get());
    check(err >= -1 && err <= 2);
    chkCmdLampTimeLX(reply.get(), answer.get());
    check(chkCmdPowerStateLX(kind, reply.get()) <= 5);
    check(chkCmdMuteStateLX(kind, reply.get()) <= 2);
    check(chkCmdInputStateLX(kind, reply.get()) <= 7);
    return 0;
}
