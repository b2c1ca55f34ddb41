// The XPort configuration messages against simulated modules: reading the
// mask and gateway from the F9 record, the exact FD write, which F9 replies
// count, and the "IP-SETUP" datagram on every interface and then directly.
#include "support/wait_until.h"
#include "xport_lan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ostream>

namespace {

using namespace xportlan;
using projsim::XportRecord;

class XportConfigTest : public XportLanTest {};

struct RecordCase {
    const char* name;
    uint8_t hostBits;
    std::array<uint8_t, 4> gateway;
    const char* mask;
    const char* gatewayText;
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubnetInfoTest : public XportConfigTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SubnetInfoTest, DecodesMaskAndGateway)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2}}));
    if (IsSkipped())
        return;
    Module m = module(0, 2);
    m.xport.record = projsim::patternRecord({10, 77, 0, 2}, GetParam().hostBits, GetParam().gateway);
    ASSERT_NO_FATAL_FAILURE(startModules(0, {m}));
    char mask[20];
    char gateway[20];
    std::memset(mask, 'Z', sizeof mask);
    std::memset(gateway, 'Z', sizeof gateway);
    ASSERT_EQ(getSubnetInfo(kWait, address(0, 2).c_str(), mask, gateway), 0);
    EXPECT_STREQ(mask, GetParam().mask);
    EXPECT_STREQ(gateway, GetParam().gatewayText);
    EXPECT_EQ(mask[19], '\0');
    EXPECT_EQ(gateway[19], '\0');
    EXPECT_EQ(heard(0, 0, false), (std::vector<Bytes>{{0x00, 0x00, 0x00, 0xF8}}));
}

INSTANTIATE_TEST_SUITE_P(
    Records, SubnetInfoTest,
    ::testing::Values(RecordCase{"ClassC", 8, {192, 168, 0, 1}, "255.255.255.0", "192.168.0.1"},
                      RecordCase{"Twelve", 12, {10, 0, 0, 254}, "255.255.240.0", "10.0.0.254"},
                      RecordCase{"NoMask", 0, {0, 0, 0, 0}, "0.0.0.0", "0.0.0.0"},
                      RecordCase{"AboveThirtyTwo", 40, {255, 255, 255, 255}, "0.0.0.0", "255.255.255.255"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(XportConfigTest, AssignIPAllWritesTheRecordBackWithOnlyAddressMaskAndGatewayChanged)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2}}));
    if (IsSkipped())
        return;
    Module m = module(0, 2);
    const XportRecord before = projsim::patternRecord({10, 77, 0, 2}, 8, {10, 77, 0, 1});
    m.xport.record = before;
    ASSERT_NO_FATAL_FAILURE(startModules(0, {m}));

    EXPECT_EQ(
        assignIPAll(kWait, address(0, 2).c_str(), "10", "77", " 0", "300", 255, 255, 240, 0, "10", "77", "0x", "254"),
        0);

    XportRecord after = before;
    after[0] = 10;
    after[1] = 77;
    after[2] = 0;
    after[3] = 44; // "300" keeps its low 8 bits
    after[6] = 12;
    after[12] = 10;
    after[13] = 77;
    after[14] = 0; // "0x" reads as 0
    after[15] = 254;
    Bytes fd = {0x00, 0x00, 0x00, 0xFD};
    fd.insert(fd.end(), after.begin(), after.end());
    EXPECT_EQ(heardAtLeast(0, 0, false, 2), (std::vector<Bytes>{{0x00, 0x00, 0x00, 0xF8}, fd}));
    EXPECT_TRUE(heard(0, 0, true).empty());

    // The module took the record: reading it back gives the new values.
    char mask[20] = {};
    char gateway[20] = {};
    ASSERT_EQ(getSubnetInfo(kWait, address(0, 2).c_str(), mask, gateway), 0);
    EXPECT_STREQ(mask, "255.255.240.0");
    EXPECT_STREQ(gateway, "10.77.0.254");
}

// Replies that must not count: then neither operation writes anything.
struct ReplyCase {
    const char* name;
    projsim::UdpFault fault;
    bool fromOtherModule;
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class RejectedReplyTest : public XportConfigTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RejectedReplyTest, NothingIsReadOrWritten)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2, 3}}));
    if (IsSkipped())
        return;
    Module target = module(0, 2);
    target.projector.fault = GetParam().fault;
    if (GetParam().fromOtherModule)
        target.xport.f9FromProjector = 1;
    Module other = module(0, 3);
    other.xport.record = projsim::patternRecord({10, 77, 0, 3}, 8, {10, 77, 0, 1});
    ASSERT_NO_FATAL_FAILURE(startModules(0, {target, other}));

    char mask[20] = "unchanged";
    char gateway[20] = "unchanged";
    EXPECT_EQ(getSubnetInfo(kWait, address(0, 2).c_str(), mask, gateway), -1);
    EXPECT_STREQ(mask, "unchanged");
    EXPECT_STREQ(gateway, "unchanged");
    EXPECT_EQ(assignIPAll(kWait, address(0, 2).c_str(), "10", "77", "0", "9", 255, 255, 255, 0, "10", "77", "0", "1"),
              -1);
    for (std::size_t i = 0; i < 2; ++i)
        for (const Bytes& b : heard(0, i, false))
            EXPECT_EQ(b.size(), 4u) << "no write reached module " << i;
}

INSTANTIATE_TEST_SUITE_P(Replies, RejectedReplyTest,
                         ::testing::Values(ReplyCase{"Silence", projsim::UdpFault::Silent, false},
                                           ReplyCase{"OneByteLong", projsim::UdpFault::LongReply, false},
                                           ReplyCase{"FromAnotherModule", projsim::UdpFault::None, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(XportConfigTest, AssignIPBroadcastsOnEveryInterfaceThenSendsDirectly)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2}, {2, 3}}));
    if (IsSkipped())
        return;
    Module target = module(1, 2);
    target.projector.mac = {0x00, 0x20, 0x4A, 0xBC, 0x2B, 0x3C};
    Module neighbour = module(1, 3);
    neighbour.projector.mac = {0x00, 0x20, 0x4A, 0xBC, 0x2B, 0x3D};
    ASSERT_NO_FATAL_FAILURE(startModules(0, {module(0, 2)}));
    ASSERT_NO_FATAL_FAILURE(startModules(1, {target, neighbour}));

    EXPECT_EQ(assignIP(address(1, 2).c_str(), "2b", "3C", "10", "77", "1", "300"), 0);

    const Bytes setup = {0x00, 0x00, 0x00, 0xFC, 'I',  'P',  '-', 'S', 'E', 'T',
                         'U',  'P',  0x00, 0x00, 0x2B, 0x3C, 10,  77,  1,   44};
    // Two broadcasts, one on each LAN, and one direct datagram.
    EXPECT_EQ(heardAtLeast(0, 0, true, 1), (std::vector<Bytes>{setup}));
    EXPECT_EQ(heardAtLeast(1, 0, true, 1), (std::vector<Bytes>{setup}));
    EXPECT_EQ(heardAtLeast(1, 0, false, 1), (std::vector<Bytes>{setup}));
    EXPECT_TRUE(heard(1, 1, false).empty());
    testsupport::waitUntil([&] { return modules(1).setupAddress(0).has_value(); }, std::chrono::seconds(1));
    EXPECT_EQ(modules(1).setupAddress(0), (std::array<uint8_t, 4>{10, 77, 1, 44}));
    EXPECT_FALSE(modules(1).setupAddress(1)) << "the last two MAC bytes name one module";

    TestSocket socket;
    const sockaddr_in dest = TestSocket::destination(address(1, 3));
    EXPECT_EQ(sendFC(socket.fd(), &dest, "2B", "3d", "10", "77", "1", "9"), 20);
}

} // namespace
