// The shared UDP machinery: host-bit conversions, MAC text and the receive
// wait. Only 127.0.0.1 is used here, nothing is broadcast.
#include "udp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace beamwire::udp;

struct MaskCase {
    std::array<int32_t, 4> mask;
    uint8_t hostBits;
};

TEST(HostBits, FromMask)
{
    const std::vector<MaskCase> cases = {
        {{255, 255, 255, 0}, 8},   {{256 + 255, 255, 255, 0}, 8}, // only the low 8 bits of a value count
        {{255, 0, 255, 0}, 16},                                   // a mask with holes counts its zero bits
        {{255, 255, 240, 0}, 12},  {{0, 0, 0, 0}, 32},
        {{255, 255, 255, 255}, 0}, {{-1, 255, 255, 128}, 7},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(cngMaskToHostBits(c.mask[0], c.mask[1], c.mask[2], c.mask[3]), c.hostBits)
            << c.mask[0] << "." << c.mask[1] << "." << c.mask[2] << "." << c.mask[3];
}

TEST(HostBits, ToMask)
{
    const std::vector<MaskCase> cases = {
        {{0, 0, 0, 0}, 0},  {{255, 255, 255, 0}, 8},   {{255, 255, 240, 0}, 12}, {{255, 0, 0, 0}, 24},
        {{0, 0, 0, 0}, 32}, {{255, 255, 255, 254}, 1}, {{128, 0, 0, 0}, 31},
    };
    for (const MaskCase& c : cases) {
        std::array<int32_t, 4> o{-1, -1, -1, -1};
        EXPECT_EQ(cngHostBitsToMask(c.hostBits, o[0], o[1], o[2], o[3]), 0);
        EXPECT_EQ(o, c.mask) << int(c.hostBits);
    }
    // A count above 32 leaves no prefix at all.
    std::array<int32_t, 4> o{-1, -1, -1, -1};
    cngHostBitsToMask(200, o[0], o[1], o[2], o[3]);
    EXPECT_EQ(o, (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST(HostBits, MaskText)
{
    EXPECT_EQ(maskTextFromHostBits(8), "255.255.255.0");
    EXPECT_EQ(maskTextFromHostBits(0), "0.0.0.0");
    EXPECT_EQ(maskTextFromHostBits(40), "0.0.0.0");
    EXPECT_EQ(maskTextFromHostBits(12), "255.255.240.0");
}

TEST(Destination, LeadingZerosAreDecimalAndGarbleStaysAllOnes)
{
    EXPECT_EQ(destinationOf("127.000.000.010").sin_addr.s_addr, htonl(0x7F00000Au));
    EXPECT_EQ(ntohs(destinationOf("127.0.0.1").sin_port), 30718);
    EXPECT_EQ(destinationOf("127.0.0.1x").sin_addr.s_addr, INADDR_NONE);
    EXPECT_EQ(destinationOf(nullptr).sin_addr.s_addr, INADDR_NONE);
}

TEST(MacText, LowerCaseJoinedByDash)
{
    const std::array<uint8_t, 6> mac = {0x00, 0x0B, 0x4C, 0x1A, 0x2B, 0x3C};
    EXPECT_EQ(macText(mac.data()), "00-0b-4c-1a-2b-3c");
    const std::array<uint8_t, 6> high = {0xFF, 0xA0, 0x01, 0x10, 0xEE, 0x09};
    EXPECT_EQ(macText(high.data()), "ff-a0-01-10-ee-09");
}

// A socket bound to 127.0.0.1 and a peer that sends to it.
class LoopbackPair : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto socket = openSocket(nullptr);
        ASSERT_TRUE(socket);
        receiver_ = std::move(*socket);
        in_addr lo{};
        lo.s_addr = htonl(INADDR_LOOPBACK);
        receiver_.bindTo(lo);
        socklen_t length = sizeof address_;
        ASSERT_EQ(getsockname(receiver_.fd(), reinterpret_cast<sockaddr*>(&address_), &length), 0);
        auto peer = openSocket(nullptr);
        ASSERT_TRUE(peer);
        sender_ = std::move(*peer);
    }

    void send(const std::string& text)
    {
        ASSERT_TRUE(sender_.sendTo(address_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    }

    Socket receiver_;
    Socket sender_;
    sockaddr_in address_{};
};

TEST_F(LoopbackPair, LongDatagramIsSeenWithItsTrueLength)
{
    send("ANEWX");
    send("ANEW");
    std::vector<std::size_t> lengths;
    const WaitEnd end = receiveLoop(receiver_, 1, 4, [&](const Datagram& d) {
        lengths.push_back(d.length);
        EXPECT_EQ(senderText(d.from), "127.0.0.1");
        return d.is(4, "ANEW") ? Step::Stop : Step::Continue;
    });
    EXPECT_EQ(end, WaitEnd::Handled);
    EXPECT_EQ(lengths, (std::vector<std::size_t>{5, 4}));
}

TEST_F(LoopbackPair, SilenceEndsTheWait)
{
    send("IRES");
    int seen = 0;
    // A zero time-out (and a negative one) never waits: only what is queued
    // already is read.
    EXPECT_EQ(receiveLoop(receiver_, 0, 15,
                          [&](const Datagram&) {
                              ++seen;
                              return Step::Continue;
                          }),
              WaitEnd::Silence);
    EXPECT_EQ(receiveLoop(receiver_, -5, 15,
                          [&](const Datagram&) {
                              ++seen;
                              return Step::Continue;
                          }),
              WaitEnd::Silence);
    EXPECT_EQ(seen, 1);
}

} // namespace
