// The IP set-up end to end against simulated projectors on a test LAN of
// network namespaces (xport_lan.h): the real library's datagrams as the
// simulators hear them, the verification failing and succeeding, the address
// in use answering the ping, and field 2 of ProjSetting.csv. The console's
// fixed waits run on the fake clock.
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/netctl/ip_assign.h"

#include "beamwire/xport_lan.h"
#include "support/fake_clock.h"
#include "support/fake_ui.h"
#include "support/linked_beamwire.h"

#include <fstream>
#include <sstream>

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
    const auto out = vanta::RunIpAssign(input(m, true, ""), [&] { ++rebuilds; });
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
    auto out = vanta::RunIpAssign(input(m, false, "10.77.0.3"), {});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "IP address already exists.");
    EXPECT_TRUE(responder(0).requests().empty());
    EXPECT_FALSE(out.closeWindow);

    // A free address: the record is written with it, but the simulated module
    // keeps answering from its old address, so the verification fails.
    ui.boxes.clear();
    out = vanta::RunIpAssign(input(m, false, "10.77.0.50"), [] { ADD_FAILURE() << "list rebuilt"; });
    EXPECT_EQ(modules(0).record(0), projsim::patternRecord({10, 77, 0, 50}, 9, {10, 77, 0, 1}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Unable to confirm IP address because the projector can not be detected.");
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
    const auto out = vanta::RunIpAssign(input(m, true, ""), {});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Unable to confirm IP address because the projector can not be detected.");
    EXPECT_FALSE(out.closeWindow);
    for (const UdpRequest& r : responder(0).requests())
        EXPECT_TRUE(r.bytes == kF6 || r.bytes == kSerh) << "a set-up was sent";
}

} // namespace
