// The projector search against simulated XPort modules on test LANs: the
// broadcast phase on every interface, the sweep of the detection ranges, the
// de-duplication by MAC, the bound of 200 devices and the idle waits.
#include "bw_clock.h"
#include "support/netns.h"
#include "xport_lan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

using namespace xportlan;

std::string text(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// Device list as MAC text -> address text.
std::map<std::string, std::string> byMac(const XportInfo& info)
{
    std::map<std::string, std::string> out;
    for (int i = 0; i < info.count; ++i)
        out[text(info.entries[i].mac, sizeof info.entries[i].mac)] =
            text(info.entries[i].ipText, sizeof info.entries[i].ipText);
    return out;
}

class SearchTest : public XportLanTest {};

TEST_F(SearchTest, BroadcastsOnEveryInterfaceAndListsEachModuleOnce)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2, 3, 4}, {2, 3, 4}}));
    if (IsSkipped())
        return;
    Module both = module(0, 2);
    Module f6Only = module(0, 3);
    f6Only.xport.answerSerh = false;
    f6Only.xport.f7Kind = 'N';
    Module twin = module(0, 4); // also reachable on the second LAN
    Module serhOnly = module(1, 2);
    serhOnly.xport.answerF6 = false;
    Module twinAgain = module(1, 3);
    twinAgain.projector.mac = twin.projector.mac;
    Module garbled = module(1, 4); // F7 with a kind letter other than X or N
    garbled.xport.answerSerh = false;
    garbled.xport.f7Kind = 'Q';
    ASSERT_NO_FATAL_FAILURE(startModules(0, {both, f6Only, twin}));
    ASSERT_NO_FATAL_FAILURE(startModules(1, {serhOnly, twinAgain, garbled}));

    int32_t found = -5;
    EXPECT_EQ(searchProjector(kWait, &found), 0);

    const XportInfo info = deviceList();
    EXPECT_EQ(found, 4);
    ASSERT_EQ(info.count, 4);
    // The first LAN is served first; the twin keeps its first answer's address.
    const std::map<std::string, std::string> expected = {{macTextOf(0, 2), address(0, 2)},
                                                         {macTextOf(0, 3), address(0, 3)},
                                                         {macTextOf(0, 4), address(0, 4)},
                                                         {macTextOf(1, 2), address(1, 2)}};
    EXPECT_EQ(byMac(info), expected);
    EXPECT_EQ(text(info.entries[3].mac, sizeof info.entries[3].mac), macTextOf(1, 2));
    // The number form of the address, which the console does not read back.
    const XportInfo& own = beamwire::blocks().devices;
    for (int i = 0; i < own.count; ++i) {
        in_addr ip{};
        inet_pton(AF_INET, own.entries[i].ipText, &ip);
        EXPECT_EQ(own.entries[i].ip, ip.s_addr) << "entry " << i;
    }
    // Each module heard F6 then SERH once, by broadcast only: no file, no sweep.
    for (std::size_t segment : {0u, 1u}) {
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(heard(segment, i, true), (std::vector<Bytes>{kF6, kSerh})) << segment << "/" << i;
            EXPECT_TRUE(heard(segment, i, false).empty());
        }
    }
}

// A clock whose pauses take a few real milliseconds, so that replies arrive
// while the sweep is still sending, and that notes what the modules had heard
// by the last pause.
class SweepClock final : public platform::Clock {
public:
    explicit SweepClock(std::function<void()> atPause) : atPause_(std::move(atPause)) {}
    SteadyTime steadyNow() override { return std::chrono::steady_clock::now(); }
    void sleepFor(std::chrono::milliseconds duration) override
    {
        sleptMs += duration.count();
        ++pauses;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        atPause_();
    }
    platform::WallTime localNow() override { return {}; }

    long long sleptMs = 0;
    int pauses = 0;

private:
    std::function<void()> atPause_;
};

struct ClockGuard {
    explicit ClockGuard(platform::Clock* clock) { beamwire::setClockForTesting(clock); }
    ~ClockGuard() { beamwire::setClockForTesting(nullptr); }
};

TEST_F(SearchTest, SweepCollectsRepliesThatArriveDuringIt)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2, 3, 254}}));
    if (IsSkipped())
        return;
    Module early = module(0, 2);
    early.projector.answerBroadcast = false;
    early.xport.answerSerh = false;
    Module last = module(0, 254);
    last.projector.answerBroadcast = false;
    last.xport.answerF6 = false;
    Module everywhere = module(0, 3); // answers the broadcast and the sweep
    ASSERT_NO_FATAL_FAILURE(startModules(0, {early, last, everywhere}));
    writeRanges({
        "0,10,77,0,2,2",         // disabled
        "1 ,10,77,0,2,2",        // enable flag not exactly "1"
        "1,10,077,000,1,254",    // leading zeros are decimal: 10.77.0.x
        "1,10,77,0x,1,254",      // not an octet: nothing sent
        "1,255,255,255,255,255", // would be the broadcast address
        "1,10,77,0,10,5",        // first above last: nothing sent
    });

    bool earlyHeardBeforeLastPause = false;
    SweepClock clock([&] {
        for (const UdpRequest& r : responder(0).requests())
            if (r.projector == 0 && !r.broadcast)
                earlyHeardBeforeLastPause = true;
    });
    ClockGuard guard(&clock);

    int32_t found = -5;
    EXPECT_EQ(searchProjector(kWait, &found), 0);

    // 254 hosts, two probes each: a pause after datagrams 50, 100, ..., 500.
    EXPECT_EQ(clock.pauses, 10);
    EXPECT_EQ(clock.sleptMs, 1000);
    EXPECT_TRUE(earlyHeardBeforeLastPause);
    EXPECT_EQ(found, 3);
    const XportInfo info = deviceList();
    ASSERT_EQ(info.count, 3);
    EXPECT_EQ(text(info.entries[0].ipText, 16), address(0, 3)) << "the broadcast phase comes first";
    EXPECT_EQ(byMac(info), (std::map<std::string, std::string>{{macTextOf(0, 2), address(0, 2)},
                                                               {macTextOf(0, 3), address(0, 3)},
                                                               {macTextOf(0, 254), address(0, 254)}}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(heard(0, i, false), (std::vector<Bytes>{kF6, kSerh})) << "module " << i;
        // Only the broadcast phase broadcasts: no row became a broadcast.
        EXPECT_EQ(heard(0, i, true).size(), 2u) << "module " << i;
    }
}

TEST_F(SearchTest, StopsAtTheTwoHundredAndFirstDevice)
{
    std::vector<int> hosts;
    for (int host = 2; host <= 206; ++host)
        hosts.push_back(host);
    ASSERT_NO_FATAL_FAILURE(makeLan({hosts}));
    if (IsSkipped())
        return;
    std::vector<Module> modules;
    for (const int host : hosts) {
        Module m = module(0, host);
        m.xport.answerSerh = false;
        // Spread out, so no answer is lost in a full receive queue.
        m.projector.delay = std::chrono::milliseconds(2 * (host - 2));
        modules.push_back(m);
    }
    ASSERT_NO_FATAL_FAILURE(startModules(0, modules));

    int32_t found = -5;
    EXPECT_EQ(searchProjector(kWait, &found), 0);

    // Had the collection gone on, every further new device would count.
    EXPECT_EQ(found, 201);
    const XportInfo info = deviceList();
    ASSERT_EQ(info.count, 200);
    const auto listed = byMac(info);
    EXPECT_EQ(listed.size(), 200u) << "every listed MAC is distinct";
    for (const auto& [mac, ip] : listed)
        EXPECT_EQ(mac, macTextOf(0, std::stoi(ip.substr(ip.rfind('.') + 1)))) << ip;
}

TEST_F(SearchTest, SilenceGivesAnEmptyList)
{
    ASSERT_NO_FATAL_FAILURE(makeLan({{2}}));
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(startModules(0, {}));
    XportInfo earlier{};
    earlier.count = 1;
    std::snprintf(earlier.entries[0].mac, sizeof earlier.entries[0].mac, "00-11-22-33-44-55");
    setDataXportInfo(&earlier);

    int32_t found = -5;
    EXPECT_EQ(searchProjector(kWait, &found), 0);
    EXPECT_EQ(found, 0);
    const XportInfo info = deviceList();
    EXPECT_EQ(info.count, 0);
    EXPECT_EQ(info.entries[0].mac[0], '\0') << "the earlier list is cleared";
}

// With nothing up there is no interface: the broadcast phase is skipped and
// found stays as it was; the sweep still runs, and a probe that cannot be
// sent fails the search.
TEST(SearchWithoutInterfaces, SkipsBroadcastAndFailsOnAnUnsendableSweep)
{
    auto ns = testsupport::TestNetns::create();
    if (!ns)
        GTEST_SKIP() << "cannot make a network namespace";
    testsupport::NetnsEntry entry(ns->path());
    ASSERT_TRUE(entry.ok());
    ASSERT_EQ(testsupport::interfaceNames(), (std::set<std::string>{"lo"}));
    const auto old = std::filesystem::current_path();
    char tmpl[] = "/tmp/bw-xport-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    std::filesystem::current_path(tmpl);

    int32_t found = 77;
    EXPECT_EQ(searchProjector(kWait, &found), 0);
    EXPECT_EQ(found, 77);

    std::ofstream("DevRangeSetting.csv") << "1,10,78,0,1,1\r\n";
    EXPECT_EQ(searchProjector(kWait, &found), -1) << "the network is unreachable";
    EXPECT_EQ(found, 77);

    std::filesystem::current_path(old);
    std::filesystem::remove_all(tmpl);
}

// rcvResponse on a socket of the caller's: the duplicate rule against a list
// the caller handed in, the bound, and the idle wait.
class CollectTest : public XportLanTest {
protected:
    void SetUp() override
    {
        XportLanTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeLan({{2, 3}}));
    }
};

TEST_F(CollectTest, ListedMacInOtherCaseIsNotAddedAgain)
{
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(startModules(0, {module(0, 2), module(0, 3)}));
    XportInfo given{};
    given.count = 1;
    std::snprintf(given.entries[0].mac, sizeof given.entries[0].mac, "00-20-4A-BC-00-02");
    std::snprintf(given.entries[0].ipText, sizeof given.entries[0].ipText, "10.9.9.9");
    setDataXportInfo(&given);

    TestSocket socket;
    for (int host : {2, 3}) {
        const sockaddr_in dest = TestSocket::destination(address(0, host));
        EXPECT_EQ(sendF6(socket.fd(), &dest), 4);
        socket.send(address(0, host), kSerh);
    }
    const sockaddr_in dest = TestSocket::destination(address(0, 3));
    // Four replies, two devices, one of them listed already.
    EXPECT_EQ(rcvResponse(socket.fd(), &dest, kWait), 2);
    const XportInfo info = deviceList();
    ASSERT_EQ(info.count, 2);
    EXPECT_STREQ(info.entries[0].mac, "00-20-4A-BC-00-02");
    EXPECT_STREQ(info.entries[0].ipText, "10.9.9.9");
    EXPECT_EQ(text(info.entries[1].mac, 20), macTextOf(0, 3));
}

TEST_F(CollectTest, FullListEndsAtOnceOnANewDeviceOnly)
{
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(startModules(0, {module(0, 2), module(0, 3)}));
    XportInfo full{};
    full.count = 200;
    for (int i = 0; i < 200; ++i)
        std::snprintf(full.entries[i].mac, sizeof full.entries[i].mac, "00-99-00-00-00-%02X", i);
    std::snprintf(full.entries[7].mac, sizeof full.entries[7].mac, "00-20-4A-BC-00-02");
    setDataXportInfo(&full);

    TestSocket socket;
    const sockaddr_in listed = TestSocket::destination(address(0, 2));
    sendF6(socket.fd(), &listed);
    EXPECT_EQ(rcvResponse(socket.fd(), &listed, kWait), 200) << "a listed device does not count";

    const sockaddr_in fresh = TestSocket::destination(address(0, 3));
    sendF6(socket.fd(), &fresh);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(rcvResponse(socket.fd(), &fresh, 30), 201);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5)) << "no idle wait";
    const XportInfo info = deviceList();
    EXPECT_EQ(info.count, 200);
    EXPECT_STREQ(info.entries[199].mac, "00-99-00-00-00-C7") << "nothing stored past the bound";
}

TEST_F(CollectTest, WrongLengthDatagramStartsTheWaitAgain)
{
    if (IsSkipped())
        return;
    // Three one-byte-long replies 0.6 s apart, then the real one 1.8 s after
    // the probe: a 1 s wait hears it only because each datagram restarts it.
    Module noisy = module(0, 2);
    noisy.xport.answerSerh = false;
    noisy.projector.fault = projsim::UdpFault::NoiseFirst;
    ASSERT_NO_FATAL_FAILURE(startModules(0, {noisy}));
    TestSocket socket;
    const sockaddr_in dest = TestSocket::destination(address(0, 2));
    ASSERT_EQ(sendF6(socket.fd(), &dest), 4);
    EXPECT_EQ(rcvResponse(socket.fd(), &dest, kWait), 1);
    EXPECT_EQ(text(deviceList().entries[0].mac, 20), macTextOf(0, 2));
}

} // namespace
