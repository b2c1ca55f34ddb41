// The IP set-up end to end against simulated projectors on a test LAN of
// network namespaces (xport_lan.h): the real library's datagrams as the
// simulators hear them, the verification failing and succeeding, the address
// in use answering the ping, projectors that move when they take the set-up,
// field 2 of ProjSetting.csv, and the log line an end during the wait leaves.
// The console's fixed waits run on the fake clock.
#include "beamwire/xport_lan.h"
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/window_wait.h"
#include "console/netctl/ip_assign.h"
#include "support/fake_clock.h"
#include "support/fake_ui.h"
#include "support/linked_beamwire.h"
#include "support/wait_until.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

namespace {

using namespace xportlan;

std::string projLine(const std::string& mac, const std::string& ip)
{
    return "\"P\",\"" + mac + "\",\"" + ip + "\",\"\",\"\",\"1\",\"0\",\"1\"\r\n";
}

std::string readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The box of a verification that found the projector, but not at the typed
// address.
std::string elsewhere(const std::string& entered, const std::string& detected)
{
    return "The projector was detected at an IP address other than the one entered, so ProjSetting.csv was not "
           "updated.\nEntered IP address: " +
           entered + "\nDetected IP address: " + detected;
}

class IpAssignLanTest : public XportLanTest {
protected:
    void SetUp() override
    {
        XportLanTest::SetUp();
        vanta::settings() = vanta::Settings{};
        vanta::settings().SearchTime = kWait;
        vanta::resetConsoleState();
        saved_ = vanta::beamwireApi();
        vanta::beamwireApi() = testsupport::linkedBeamwireApi();
        vanta::setClockForTesting(&clock_);
    }
    void TearDown() override
    {
        vanta::setClockForTesting(nullptr);
        vanta::beamwireApi() = saved_;
        XportLanTest::TearDown();
    }

    vanta::IpAssignInput input(const Module& m, bool autoMode, const std::string& ip)
    {
        vanta::IpAssignInput in;
        in.mac = macTextOf(0, 2);
        in.OrgIpAddr = m.projector.address;
        in.OrgSubnet = "255.255.255.0";
        in.OrgGateway = "10.77.0.1";
        in.IsNewSystem = m.projector.newSystem ? 1 : 0;
        in.autoMode = autoMode;
        in.chkAuto = {1, 2, 0};
        in.ipAddr = ip;
        in.subnet = "255.255.254.0";
        in.gateway = "10.77.0.1";
        return in;
    }

    testsupport::FakeUi ui;
    testsupport::FakeClock clock_;
    vanta::BeamwireApi saved_;
};

TEST_F(IpAssignLanTest, NewSystemAutoIsFoundAgainAndItsAddressStored)
{
    makeLan({{2}});
    Module m = module(0, 2);
    m.projector.newSystem = true;
    startModules(0, {m});
    // The list holds the address in another form; the file gets the one the
    // projector answers from.
    std::ofstream("ProjSetting.csv", std::ios::binary) << projLine(macTextOf(0, 2), "10.77.0.002");
    int rebuilds = 0;
    const auto out = vanta::runIpAssign(input(m, true, ""), [&] { ++rebuilds; });
    EXPECT_TRUE(out.saved);
    EXPECT_TRUE(out.closeWindow);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(readAll("ProjSetting.csv"), projLine(macTextOf(0, 2), "10.77.0.2"));
    EXPECT_EQ(clock_.sleptMs(), 10000);
    // The set-up: address and gateway zero, mask 0.0.0.0 as 32 host bits, DHCP
    // as ticked, automatic addressing on, the MAC.
    const auto mac = macOf(0, 2);
    const Bytes iset = {'I', 'S', 'E', 'T', 0,      0,      0,      0,      0,      0,     0,
                        0,   32,  1,   1,   mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]};
    auto heardIset = [&](bool broadcast) {
        for (const Bytes& b : heard(0, 0, broadcast))
            if (b == iset)
                return true;
        return false;
    };
    EXPECT_TRUE(heardIset(true) || heardIset(false));
}

TEST_F(IpAssignLanTest, ModuleManualWritesItsRecordAndFailsVerificationWhileItKeepsItsAddress)
{
    makeLan({{2, 3}});
    Module m = module(0, 2);
    m.xport.record = projsim::patternRecord({10, 77, 0, 2}, 8, {10, 77, 0, 1});
    startModules(0, {m});
    const std::string file = projLine(macTextOf(0, 2), "10.77.0.2");
    std::ofstream("ProjSetting.csv", std::ios::binary) << file;

    // 10.77.0.3 is taken by a host on the LAN: it answers the ping.
    auto out = vanta::runIpAssign(input(m, false, "10.77.0.3"), {});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "IP address already exists.");
    EXPECT_TRUE(responder(0).requests().empty());
    EXPECT_FALSE(out.closeWindow);

    // A free address: the record is written with it, but the simulated module
    // keeps answering from its old address, so the verification fails.
    ui.boxes.clear();
    out = vanta::runIpAssign(input(m, false, "10.77.0.50"), [] { ADD_FAILURE() << "list rebuilt"; });
    EXPECT_EQ(modules(0).record(0), projsim::patternRecord({10, 77, 0, 50}, 9, {10, 77, 0, 1}));
    // Found, but where it was: both addresses are named.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, elsewhere("10.77.0.50", "10.77.0.2"));
    EXPECT_TRUE(out.closeWindow);
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(readAll("ProjSetting.csv"), file);
    EXPECT_EQ(clock_.sleptMs(), 7000 + 2 * 3000);
}

TEST_F(IpAssignLanTest, ModuleNotFoundBeforeTheChangeGetsNothing)
{
    makeLan({{2}});
    Module m = module(0, 2);
    m.projector.newSystem = false;
    m.xport.answerF6 = false;
    m.xport.answerSerh = false;
    startModules(0, {m});
    std::ofstream("ProjSetting.csv", std::ios::binary) << projLine(macTextOf(0, 2), "10.77.0.2");
    const auto out = vanta::runIpAssign(input(m, true, ""), {});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Unable to confirm IP address because the projector can not be detected.");
    EXPECT_FALSE(out.closeWindow);
    for (const UdpRequest& r : responder(0).requests())
        EXPECT_TRUE(r.bytes == kF6 || r.bytes == kSerh) << "a set-up was sent";
}

// ---- Projectors that move

// A projector (or module) that takes the set-up and from then on answers
// from where it went, as a real one does; what the file ends up holding and
// what the operator is told. What a case leaves out is that of a module at
// 10.77.0.2 set up by hand, whose acknowledgement arrives and for which no
// other device answers; no message, the file unchanged.
struct MoveCase {
    const char* name = "";
    bool newSystem = false;
    bool autoMode = false;
    std::string typed{};            // Manual: the address typed
    std::string from = "10.77.0.2"; // where it answers before: the address of its line
    std::string to{};               // where it answers once it has taken the set-up
    bool isakLost = false;          // its acknowledgement never arrives
    std::string twin{};             // another device answering for the same MAC, faster
    std::string message{};
    std::string field2{}; // "" the file stays as it was
    long long sleptMs = 0;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Another projector's line: its address may not be stored a second time.
const std::string kOtherLine = "\"R\",\"00-20-4a-bc-09-09\",\"10.77.0.77\",\"\",\"\",\"1\",\"0\",\"1\"\r\n";

class MovingProjectorTest : public IpAssignLanTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    // The LAN with every address of the case on the projectors' side; the
    // moving projector is played by one simulated projector before the move
    // and another after it, both with its MAC.
    void startMovingProjector(const MoveCase& c)
    {
        std::vector<std::string> addresses = {c.from, c.to};
        if (!c.twin.empty())
            addresses.push_back(c.twin);
        std::vector<int> hosts;
        for (const std::string& a : addresses)
            if (a.rfind("10.77.0.", 0) == 0)
                hosts.push_back(std::stoi(a.substr(8)));
        ASSERT_NO_FATAL_FAILURE(makeLan({hosts}));
        if (IsSkipped())
            return;
        for (const std::string& a : addresses) {
            if (a.rfind("10.77.0.", 0) != 0) {
                ASSERT_TRUE(fieldNetns(0).ip("addr add " + a + "/24 dev lanField"));
            }
        }
        // The address the projector goes to is taken by its simulator ahead
        // of the move: the field does not answer pings, so it counts as free.
        ASSERT_TRUE(fieldNetns(0).sysctl("net.ipv4.icmp_echo_ignore_all=1"));
        // Answers from an address the console has no route to still count.
        ASSERT_TRUE(consoleNetns().sysctl("net.ipv4.conf.all.rp_filter=0"));
        ASSERT_TRUE(consoleNetns().sysctl("net.ipv4.conf.lan0.rp_filter=0"));

        Module before = module(0, 2);
        before.projector.address = c.from;
        before.projector.newSystem = c.newSystem;
        before.projector.isakLost = c.isakLost;
        before.projector.movesTo = 1;
        before.xport.record = projsim::patternRecord({10, 77, 0, 2}, 8, {10, 77, 0, 1});
        Module after = before;
        after.projector.address = c.to;
        after.projector.movesTo.reset();
        std::vector<Module> modules = {before, after};
        if (!c.twin.empty()) {
            // The twin is quicker: the projector itself answers late.
            modules[0].projector.delay = modules[1].projector.delay = std::chrono::milliseconds(300);
            Module twin = module(0, 2);
            twin.projector.address = c.twin;
            modules.push_back(twin);
        }
        ASSERT_NO_FATAL_FAILURE(startModules(0, modules));
    }
};

TEST_P(MovingProjectorTest, OnlyTheAddressItIsFoundAtCountsAndNoAddressIsStoredTwice)
{
    const MoveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startMovingProjector(c));
    if (IsSkipped())
        return;
    const std::string file = projLine(macTextOf(0, 2), c.from) + kOtherLine;
    std::ofstream("ProjSetting.csv", std::ios::binary) << file;
    Module m = module(0, 2);
    m.projector.address = c.from;
    m.projector.newSystem = c.newSystem;
    vanta::IpAssignInput in = input(m, c.autoMode, c.autoMode ? c.from : c.typed);
    // The console's waits pass at once, but the set-up written to the module
    // and the look-up's broadcast reach the simulator on different sockets:
    // each wait lets it take the set-up first, as the real wait does.
    clock_.onSleep = [this](std::chrono::milliseconds) {
        testsupport::waitUntil([this] { return responder(0).present(1); }, std::chrono::seconds(2));
    };

    int rebuilds = 0;
    const auto out = vanta::runIpAssign(in, [&] { ++rebuilds; });

    if (c.message.empty()) {
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].prompt;
    } else {
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, c.message);
    }
    const std::string expected = c.field2.empty() ? file : projLine(macTextOf(0, 2), c.field2) + kOtherLine;
    EXPECT_EQ(readAll("ProjSetting.csv"), expected);
    EXPECT_EQ(out.saved, !c.field2.empty());
    EXPECT_EQ(rebuilds, c.field2.empty() ? 0 : 1);
    EXPECT_TRUE(out.closeWindow);
    EXPECT_EQ(clock_.sleptMs(), c.sleptMs);
    EXPECT_TRUE(responder(0).present(1)) << "the projector did not take the set-up";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MovingProjectorTest,
    ::testing::Values(
        MoveCase{.name = "NewSystemWhoseAcknowledgementIsLost",
                 .newSystem = true,
                 .typed = "10.77.0.50",
                 .to = "10.77.0.50",
                 .isakLost = true,
                 .field2 = "10.77.0.50",
                 .sleptMs = 7000},
        MoveCase{.name = "ModuleWhoseOldAddressHasNoRoute",
                 .typed = "10.77.0.50",
                 .from = "10.99.0.2",
                 .to = "10.77.0.50",
                 .field2 = "10.77.0.50",
                 .sleptMs = 7000},
        MoveCase{.name = "ModuleThatAnswersFromAnotherAddress",
                 .typed = "10.77.0.50",
                 .to = "10.77.0.60",
                 .message = elsewhere("10.77.0.50", "10.77.0.60"),
                 .sleptMs = 13000},
        MoveCase{.name = "ModuleThatAnswersFromAnotherProjectorsAddress",
                 .typed = "10.77.0.50",
                 .to = "10.77.0.77",
                 .message = elsewhere("10.77.0.50", "10.77.0.77"),
                 .sleptMs = 13000},
        MoveCase{.name = "SecondDeviceAnsweringForTheSameMac",
                 .newSystem = true,
                 .typed = "10.77.0.85",
                 .to = "10.77.0.85",
                 .twin = "10.77.0.98",
                 .message = elsewhere("10.77.0.85", "10.77.0.98"),
                 .sleptMs = 13000},
        MoveCase{.name = "AutoModuleThatComesBackAtAnotherProjectorsAddress",
                 .autoMode = true,
                 .to = "10.77.0.77",
                 .message = "The detected IP address is registered for another projector, so ProjSetting.csv was not "
                            "updated.\nDetected IP address: 10.77.0.77",
                 .sleptMs = 10000},
        MoveCase{.name = "AutoModuleThatComesBackAtAFreeAddress",
                 .autoMode = true,
                 .to = "10.77.0.60",
                 .field2 = "10.77.0.60",
                 .sleptMs = 10000}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- The console ends during the wait

// The end never comes back to the flow (the process ends under it): the one
// line the end writes is all that tells the operator that the module has
// moved while ProjSetting.csv kept its old address. The end cannot be undone,
// so the flow runs in a process of its own, which says through its exit code
// whether it found that line, and shows what it found on its error output.
TEST_F(IpAssignLanTest, AnEndDuringTheWaitLogsWhatWasSentAndNotConfirmed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NO_FATAL_FAILURE(makeLan({{2, 50}}));
    if (IsSkipped())
        return;
    ASSERT_TRUE(fieldNetns(0).sysctl("net.ipv4.icmp_echo_ignore_all=1"));
    Module m = module(0, 2);
    m.projector.movesTo = 1;
    m.xport.record = projsim::patternRecord({10, 77, 0, 2}, 8, {10, 77, 0, 1});
    Module moved = m;
    moved.projector.address = address(0, 50);
    moved.projector.movesTo.reset();
    ASSERT_NO_FATAL_FAILURE(startModules(0, {m, moved}));
    const std::string file = projLine(macTextOf(0, 2), "10.77.0.2");
    std::ofstream("ProjSetting.csv", std::ios::binary) << file;
    clock_.setWall({2026, 12, 15, 2, 2, 10, 30});
    const std::string expected = "2026/12/15 02:10:30 P :: The IP address 10.77.0.50 was sent, but the program ended "
                                 "before it was confirmed. ProjSetting.csv still holds the IP address 10.77.0.2.\r\n";
    clock_.onSleep = [&](std::chrono::milliseconds duration) {
        // The end request comes in during the wait after the set-up; the
        // process ends right after the end's own steps.
        vanta::markConsoleEnding();
        const std::string log = readAll("Lumerix Vanta+.log");
        // The module takes the written record on its own thread.
        testsupport::waitUntil([this] { return responder(0).present(1); }, std::chrono::seconds(2));
        const bool hasMoved = responder(0).present(1);
        const bool fileKept = readAll("ProjSetting.csv") == file;
        std::fprintf(stderr, "ended in a wait of %lld ms; moved %d; file kept %d; log [%s]\n",
                     static_cast<long long>(duration.count()), hasMoved, fileKept, log.c_str());
        std::fflush(nullptr);
        std::_Exit(duration.count() == 7000 && hasMoved && fileKept && log == expected ? 0 : 1);
    };
    EXPECT_EXIT(
        {
            vanta::runIpAssign(input(m, false, "10.77.0.50"), {});
            std::_Exit(2); // the flow never reached its wait
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
