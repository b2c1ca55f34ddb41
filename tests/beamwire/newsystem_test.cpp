// The new-system messages against simulated projectors. Every case runs in
// network namespaces the test makes itself: a loopback-only one, or a LAN of
// two namespaces joined by a veth pair. Broadcasts never leave them.
#include "beamwire.h"
#include "blocks.h"
#include "bw_clock.h"
#include "projsim/udp_responder.h"
#include "support/fake_clock.h"
#include "support/netns.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using projsim::Bytes;
using projsim::UdpFault;
using projsim::UdpProjector;
using projsim::UdpRequest;
using projsim::UdpResponder;
using testsupport::NetnsEntry;
using testsupport::TestNetns;
using testsupport::VethLan;

// Answers kept short: the library waits this long for silence.
constexpr int32_t kWait = 1;

UdpProjector projector(const std::string& address, bool newSystem = true)
{
    UdpProjector p;
    p.address = address;
    p.newSystem = newSystem;
    p.mac = {0x00, 0x0B, 0x4C, 0x1A, 0x2B, 0x3C};
    return p;
}

// Where the projectors live and where the library runs. The test thread works
// in the library's namespace for the whole case; the simulated projectors
// bind their sockets in theirs.
class ProbeField {
public:
    virtual ~ProbeField() = default;
    // Empty when the field is ready, otherwise why the case cannot run.
    virtual std::string prepare() = 0;
    virtual std::string startProjectors(std::vector<UdpProjector> projectors) = 0;
    // Interfaces the library's namespace may show: nothing else is broadcast on.
    virtual std::set<std::string> allowedInterfaces() const = 0;
    virtual UdpResponder& responder() = 0;
    virtual const char* name() const = 0;
};

// Library and projectors share one fresh namespace with only loopback up: the
// library's one interface is 127.0.0.1 and the projectors answer from other
// addresses of 127.0.0.0/8.
class LoopbackField : public ProbeField {
public:
    std::string prepare() override
    {
        ns_ = TestNetns::create();
        if (!ns_ || !ns_->ip("link set lo up"))
            return "cannot make a network namespace (needs root and /run/netns)";
        entry_ = std::make_unique<NetnsEntry>(ns_->path());
        return entry_->ok() ? "" : "cannot enter the test namespace";
    }
    std::string startProjectors(std::vector<UdpProjector> projectors) override
    {
        responder_ = std::make_unique<UdpResponder>(std::move(projectors));
        return responder_->start();
    }
    std::set<std::string> allowedInterfaces() const override { return {"lo"}; }
    UdpResponder& responder() override { return *responder_; }
    const char* name() const override { return "Loopback"; }

private:
    std::unique_ptr<TestNetns> ns_;
    std::unique_ptr<NetnsEntry> entry_;
    std::unique_ptr<UdpResponder> responder_;
};

// The library in one namespace (10.77.0.1 on a veth, loopback down), the
// projectors on 10.77.0.2 and up in the other.
class LanField : public ProbeField {
public:
    std::string prepare() override
    {
        std::vector<std::string> addresses;
        for (int host = 2; host <= 30; ++host)
            addresses.push_back("10.77.0." + std::to_string(host));
        lan_ = VethLan::create("10.77.0.1", addresses);
        if (!lan_)
            return "cannot make the test LAN (needs root and /run/netns)";
        entry_ = std::make_unique<NetnsEntry>(lan_->host().path());
        return entry_->ok() ? "" : "cannot enter the test namespace";
    }
    std::string startProjectors(std::vector<UdpProjector> projectors) override
    {
        NetnsEntry field(lan_->field().path());
        if (!field.ok())
            return "cannot enter the projectors' namespace";
        responder_ = std::make_unique<UdpResponder>(std::move(projectors));
        return responder_->start();
    }
    std::set<std::string> allowedInterfaces() const override { return {"lo", "lanHost"}; }
    UdpResponder& responder() override { return *responder_; }
    const char* name() const override { return "Lan"; }

    ~LanField() override
    {
        responder_.reset();
        entry_.reset();
    }

private:
    std::unique_ptr<VethLan> lan_;
    std::unique_ptr<NetnsEntry> entry_;
    std::unique_ptr<UdpResponder> responder_;
};

enum class FieldKind { Loopback, Lan };

void PrintTo(FieldKind kind, std::ostream* os)
{
    *os << (kind == FieldKind::Lan ? "Lan" : "Loopback");
}

std::unique_ptr<ProbeField> makeField(FieldKind kind)
{
    if (kind == FieldKind::Lan)
        return std::make_unique<LanField>();
    return std::make_unique<LoopbackField>();
}

// Projector addresses of a field: host numbers map into its address range.
std::string hostIn(FieldKind kind, int host)
{
    return (kind == FieldKind::Lan ? "10.77.0." : "127.0.0.") + std::to_string(host);
}

class NewSystemTest : public ::testing::TestWithParam<FieldKind> {
protected:
    void SetUp() override
    {
        field_ = makeField(GetParam());
        const std::string why = field_->prepare();
        if (!why.empty())
            GTEST_SKIP() << why;
        // The guard of every broadcasting case: the library's namespace shows
        // only interfaces this test made.
        const std::set<std::string> allowed = field_->allowedInterfaces();
        for (const std::string& name : testsupport::interfaceNames())
            ASSERT_TRUE(allowed.count(name)) << "unexpected interface " << name << ": not broadcasting";
        beamwire::resetBlocksForTesting();
    }

    void TearDown() override
    {
        field_.reset();
        beamwire::resetBlocksForTesting();
    }

    void start(std::vector<UdpProjector> projectors)
    {
        const std::string error = field_->startProjectors(std::move(projectors));
        ASSERT_EQ(error, "");
    }

    std::string host(int n) const { return hostIn(GetParam(), n); }

    // The requests that reached projector index p, by way of the broadcast or
    // sent straight to it.
    std::vector<UdpRequest> requestsTo(std::size_t p, bool broadcast) const
    {
        std::vector<UdpRequest> out;
        for (const UdpRequest& r : field_->responder().requests())
            if (r.projector == p && r.broadcast == broadcast)
                out.push_back(r);
        return out;
    }

    std::unique_ptr<ProbeField> field_;
};

std::string fieldName(const ::testing::TestParamInfo<FieldKind>& info)
{
    return info.param == FieldKind::Lan ? "Lan" : "Loopback";
}

INSTANTIATE_TEST_SUITE_P(Fields, NewSystemTest, ::testing::Values(FieldKind::Loopback, FieldKind::Lan), fieldName);

TEST_P(NewSystemTest, ProbeFindsProjectorByBroadcast)
{
    UdpProjector p = projector(host(2));
    p.answerDirect = false;
    start({p});
    EXPECT_EQ(chkNewSystemProjector(kWait, host(2).c_str()), 1);
    const auto heard = requestsTo(0, true);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].bytes, (Bytes{'Q', 'N', 'E', 'W'}));
    EXPECT_TRUE(requestsTo(0, false).empty());
}

TEST_P(NewSystemTest, ProbeFindsProjectorByDirectSend)
{
    UdpProjector p = projector(host(2));
    p.answerBroadcast = false;
    start({p});
    EXPECT_EQ(chkNewSystemProjector(kWait, host(2).c_str()), 1);
    const auto direct = requestsTo(0, false);
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].bytes, (Bytes{'Q', 'N', 'E', 'W'}));
}

// A projector at .2 that is old-system, beside a new-system one at .20 whose
// address starts with the same text: the probe of .2 hears only .20 and says 0.
TEST_P(NewSystemTest, ProbeOfSilentAddressGivesZero)
{
    start({projector(host(2), false), projector(host(20))});
    EXPECT_EQ(chkNewSystemProjector(kWait, host(2).c_str()), 0);
    EXPECT_FALSE(requestsTo(0, false).empty()) << "the direct probe was not sent";
}

// One fresh namespace with only loopback, for the cases that need no LAN.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        field_ = std::make_unique<LoopbackField>();
        const std::string why = field_->prepare();
        if (!why.empty())
            GTEST_SKIP() << why;
        for (const std::string& name : testsupport::interfaceNames())
            ASSERT_EQ(name, "lo") << "unexpected interface: not broadcasting";
    }
    std::unique_ptr<LoopbackField> field_;
};

struct FaultCase {
    const char* name;
    UdpFault fault;
    int32_t expected;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnswerFaultTest : public LoopbackTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AnswerFaultTest, ProbeJudgesAnswer)
{
    UdpProjector p = projector("127.0.0.2");
    p.fault = GetParam().fault;
    p.answerDirect = false; // one answer only, so the case costs one wait
    ASSERT_EQ(field_->startProjectors({p}), "");
    EXPECT_EQ(chkNewSystemProjector(kWait, "127.0.0.2"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerFaultTest,
                         ::testing::Values(FaultCase{"OneByteLongDropped", UdpFault::LongReply, 0},
                                           FaultCase{"WrongMarkerDropped", UdpFault::WrongMarker, 0},
                                           // Three dropped datagrams 0.6 s apart keep a 1 s wait
                                           // alive until the real answer comes 1.8 s after the probe.
                                           FaultCase{"NoiseRestartsIdleWait", UdpFault::NoiseFirst, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Device list and run list of a command run, built in the library's blocks.
void setDevice(int j, const std::string& ip, int32_t newSystem)
{
    beamwire::LibraryBlocks& b = beamwire::blocks();
    std::snprintf(b.devices.entries[j].ipText, sizeof b.devices.entries[j].ipText, "%s", ip.c_str());
    b.devices.entries[j].ip = inet_addr(ip.c_str());
    b.runList.entries[j].xportIndex = j;
    b.runList.entries[j].number = j + 1;
    b.runList.entries[j].newSystem = newSystem;
    b.devices.count = std::max(b.devices.count, j + 1);
    b.runList.count = b.devices.count;
}

TEST_P(NewSystemTest, ProbeAllMarksEveryDevice)
{
    UdpProjector directOnly = projector(host(4));
    directOnly.answerBroadcast = false;
    UdpProjector knownOld = projector(host(5));
    knownOld.answerBroadcast = false;
    start({projector(host(2)),        // 0: answers the broadcast
           projector(host(3), false), // 1: old-system
           directOnly,                // 2: answers only a direct probe
           knownOld,                  // 3: new-system, known as old already
           projector(host(6), false), // 4: silent now, known as new earlier
           projector(host(22)),       // 5: not in the device list
           projector(host(7))});      // 6: known as old, but answers the broadcast
    setDevice(0, host(2), -1);
    setDevice(1, host(3), -1);
    setDevice(2, host(4), -1);
    setDevice(3, host(5), 0);
    setDevice(4, host(6), 1);
    setDevice(5, "", -1);
    setDevice(6, "255.255.255.255", -1);
    setDevice(7, host(7), 0);

    EXPECT_EQ(chkNewSystemProjectorAll(kWait), 0);

    const IssueList& run = beamwire::blocks().runList;
    EXPECT_EQ(run.entries[0].newSystem, 1);
    EXPECT_EQ(run.entries[1].newSystem, 0);
    EXPECT_EQ(run.entries[2].newSystem, 1);
    EXPECT_EQ(run.entries[3].newSystem, 0);
    EXPECT_EQ(run.entries[4].newSystem, 1);
    EXPECT_EQ(run.entries[5].newSystem, -1) << "a device without an address keeps its value";
    EXPECT_EQ(run.entries[6].newSystem, 0);
    EXPECT_EQ(run.entries[7].newSystem, 1) << "an ANEW to the broadcast counts whatever was known";
    // Whatever answered the broadcast, or was known before, gets no direct probe.
    EXPECT_TRUE(requestsTo(0, false).empty());
    EXPECT_EQ(requestsTo(1, false).size(), 1u);
    EXPECT_EQ(requestsTo(2, false).size(), 1u);
    EXPECT_TRUE(requestsTo(3, false).empty());
    EXPECT_TRUE(requestsTo(4, false).empty());
}

TEST_P(NewSystemTest, ProbeAllPausesAfterFiftyDirectProbes)
{
    // 60 devices on the field's addresses where nothing answers: every one
    // gets its direct probe.
    start({});
    for (int j = 0; j < 60; ++j)
        setDevice(j, host(100 + j), -1);
    testsupport::FakeClock clock;
    beamwire::setClockForTesting(&clock);
    EXPECT_EQ(chkNewSystemProjectorAll(kWait), 0);
    beamwire::setClockForTesting(nullptr);
    EXPECT_EQ(clock.sleptMs(), 100);
    for (int j = 0; j < 60; ++j)
        EXPECT_EQ(beamwire::blocks().runList.entries[j].newSystem, 0);
}

// IRES blocks and what getNewIpInfo hands out.
struct IresCase {
    const char* name;
    std::array<uint8_t, 11> block;
    const char* mask;
    const char* gateway;
    int32_t dhcp;
    int32_t autoAddress;
};

void PrintTo(const IresCase& c, std::ostream* os)
{
    *os << c.name;
}

class IresTest : public LoopbackTest, public ::testing::WithParamInterface<IresCase> {};

TEST_P(IresTest, FieldsDecoded)
{
    UdpProjector p = projector("127.0.0.2");
    p.ipBlock = GetParam().block;
    ASSERT_EQ(field_->startProjectors({p}), "");
    char mask[20];
    char gateway[20];
    std::memset(mask, 'Z', sizeof mask);
    std::memset(gateway, 'Z', sizeof gateway);
    int32_t dhcp = -7;
    int32_t autoAddress = -7;
    ASSERT_EQ(getNewIpInfo(kWait, "127.0.0.2", mask, gateway, &dhcp, &autoAddress), 0);
    EXPECT_STREQ(mask, GetParam().mask);
    EXPECT_STREQ(gateway, GetParam().gateway);
    EXPECT_EQ(dhcp, GetParam().dhcp);
    EXPECT_EQ(autoAddress, GetParam().autoAddress);
    EXPECT_EQ(mask[19], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, IresTest,
    ::testing::Values(
        IresCase{"Fixed", {10, 0, 0, 5, 10, 0, 0, 1, 8, 0, 0}, "255.255.255.0", "10.0.0.1", 0, 0},
        IresCase{"DhcpAuto", {10, 0, 0, 5, 192, 168, 1, 254, 12, 1, 1}, "255.255.240.0", "192.168.1.254", 1, 1},
        IresCase{"OddFlagsReadZero", {10, 0, 0, 5, 10, 0, 0, 1, 8, 2, 255}, "255.255.255.0", "10.0.0.1", 0, 0},
        IresCase{"NoMask", {10, 0, 0, 5, 0, 0, 0, 0, 0, 1, 0}, "0.0.0.0", "0.0.0.0", 1, 0},
        IresCase{"HostBitsAbove32", {10, 0, 0, 5, 10, 0, 0, 1, 40, 0, 1}, "0.0.0.0", "10.0.0.1", 0, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LoopbackTest, IresOfWrongLengthOrSilenceLeavesOutputs)
{
    UdpProjector longReply = projector("127.0.0.2");
    longReply.fault = UdpFault::LongReply;
    ASSERT_EQ(field_->startProjectors({longReply, projector("127.0.0.3", false)}), "");
    for (const char* ip : {"127.0.0.2", "127.0.0.3"}) {
        char mask[20] = "unchanged";
        char gateway[20] = "unchanged";
        int32_t dhcp = 5;
        int32_t autoAddress = 6;
        EXPECT_EQ(getNewIpInfo(kWait, ip, mask, gateway, &dhcp, &autoAddress), -1) << ip;
        EXPECT_STREQ(mask, "unchanged");
        EXPECT_STREQ(gateway, "unchanged");
        EXPECT_EQ(dhcp, 5);
        EXPECT_EQ(autoAddress, 6);
    }
}

// assignNewIpInfo: the ISET bytes and which acknowledgement counts.
class IsetTest : public LoopbackTest {};

int32_t assign(const char* ip, const char* octet4, const char* mac6)
{
    return assignNewIpInfo(kWait, ip, "10", "0", "300", octet4, 255, 255, 255, 0, "10", "0", "0", "1", 1, 0, "00", "0b",
                           "4c", "1a", "2b", mac6);
}

TEST_F(IsetTest, SendsExactBytesAndTakesAcknowledgement)
{
    ASSERT_EQ(field_->startProjectors({projector("127.0.0.2")}), "");
    EXPECT_EQ(assign("127.0.0.2", "9", "3c"), 0);
    const auto requests = field_->responder().requests();
    ASSERT_FALSE(requests.empty());
    const Bytes expected = {'I', 'S', 'E', 'T', 10, 0, 44, 9, 10, 0, 0, 1, 8, 1, 0, 0x00, 0x0B, 0x4C, 0x1A, 0x2B, 0x3C};
    EXPECT_EQ(requests[0].bytes, expected);
    EXPECT_TRUE(requests[0].broadcast);
}

TEST_F(IsetTest, AcknowledgementFromAStrangerIsIgnored)
{
    UdpProjector target = projector("127.0.0.2");
    target.isakFromProjector = 1;
    UdpProjector stranger = projector("127.0.0.7", false);
    stranger.mac = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(field_->startProjectors({target, stranger}), "");
    EXPECT_EQ(assign("127.0.0.2", "9", "3c"), -1);
}

TEST_F(IsetTest, AcknowledgementFromTheNewAddressCounts)
{
    // The projector moves to 127.0.44.9 (octet 3 "300" keeps its low 8 bits)
    // and acknowledges from there.
    UdpProjector target = projector("127.0.0.2");
    target.isakFromProjector = 1;
    UdpProjector moved = projector("127.0.44.9", false);
    moved.mac = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(field_->startProjectors({target, moved}), "");
    EXPECT_EQ(assignNewIpInfo(kWait, "127.0.0.2", "127", "0", "300", "9", 255, 255, 255, 0, "10", "0", "0", "1", 1, 0,
                              "00", "0b", "4c", "1a", "2b", "3c"),
              0);
}

TEST_F(IsetTest, OtherMacIsNotAcknowledged)
{
    ASSERT_EQ(field_->startProjectors({projector("127.0.0.2")}), "");
    EXPECT_EQ(assign("127.0.0.2", "9", "3d"), -1);
    std::size_t direct = 0;
    for (const UdpRequest& r : field_->responder().requests())
        direct += r.broadcast ? 0 : 1;
    EXPECT_EQ(direct, 1u) << "after the silent broadcast the ISET goes to the address";
}

} // namespace
