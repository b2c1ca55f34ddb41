// A status refresh of a mixed fleet through the console's runners, the real
// library and simulated projectors, in a network namespace of the test's own:
// what lands in the state table, the log, the error message window and the
// message boxes, and that each failure is reported once.
#include "console/core/files/settings.h"
#include "console/core/runs/error_log.h"
#include "console/core/runs/refresh_cycle.h"

#include "projsim/tcp_projector.h"
#include "projsim/udp_responder.h"
#include "support/console_wire.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using vanta::ProjState;

constexpr int kFleet = 6;
std::string addressOf(int row) { return "127.0.0." + std::to_string(row + 2); }
std::string macOf(int row) { return "00-0b-4c-00-00-0" + std::to_string(row + 1); }

class RefreshOverTheWire : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        if (const std::string why = field_.enter(clock_); !why.empty())
            GTEST_SKIP() << why;
        clock_.setWall({2024, 3, 4, 1, 9, 0, 0});

        std::string file;
        std::string passwd;
        for (int row = 0; row < kFleet; ++row) {
            file += "\"P" + std::to_string(row + 1) + "\",\"" + macOf(row) + "\",\"" + addressOf(row) +
                    "\",\"\",\"\",\"1\",\"0\",\"0\"\r\n";
            passwd += "\"" + macOf(row) + "\",\"" + std::string(row == 5 ? "wrong" : "") + "\"\r\n";
        }
        writeFile("./ProjSetting.csv", file);
        writeFile(vanta::kPasswdFile, passwd);
        ui.onSetAllProjInfo = [] {
            buildAll();
            return false;
        };
    }
    void TearDown() override
    {
        for (auto& p : projectors_)
            p->stop();
        projectors_.clear();
        if (late_)
            late_->stop();
        if (udp_)
            udp_->stop();
        field_.leave();
        TempCwdTest::TearDown();
    }

    // What SetAllProjInfo builds: every projector, mode 1, statuses 0.
    static void buildAll()
    {
        vanta::ConsoleState& s = vanta::state();
        std::memset(&s.xportInfo, 0, sizeof s.xportInfo);
        std::memset(&s.issueList, 0, sizeof s.issueList);
        for (int i = 0; i < kFleet; ++i) {
            XportEntry& d = s.xportInfo.entries[i];
            std::snprintf(d.mac, sizeof d.mac, "%s", macOf(i).c_str());
            std::snprintf(d.ipText, sizeof d.ipText, "%s", addressOf(i).c_str());
            d.ip = inet_addr(addressOf(i).c_str());
            s.issueList.entries[i].number = i + 1;
            s.issueList.entries[i].xportIndex = i;
            s.issueList.entries[i].newSystem = -1;
        }
        s.xportInfo.count = s.issueList.count = kFleet;
        s.issueList.mode = ISSUE_MODE_STATUS;
        vanta::beamwireApi().setDataXportInfo(&s.xportInfo);
    }

    projsim::TcpProjector& start(int row, const std::function<void(projsim::ProjectorState&)>& edit,
                                 bool newSystem = false)
    {
        auto p = std::make_unique<projsim::TcpProjector>(
            projsim::TcpProjector::Options{addressOf(row), newSystem, 0});
        p->editState(edit);
        std::string error;
        EXPECT_TRUE(p->start(&error)) << error;
        projectors_.push_back(std::move(p));
        return *projectors_.back();
    }

    const ProjState& cur(int row) const { return vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)].cur; }

    std::vector<std::string> windowLines() const
    {
        std::vector<std::string> out;
        std::size_t pos = 0;
        while (pos < ui.errorWindow.size()) {
            const std::size_t end = ui.errorWindow.find("\r\n", pos);
            out.push_back(ui.errorWindow.substr(pos + 20, end - pos - 20));
            pos = end + 2;
        }
        return out;
    }

    testsupport::FakeClock clock_;
    testsupport::ConsoleWireField field_;
    std::vector<std::unique_ptr<projsim::TcpProjector>> projectors_;
    std::unique_ptr<projsim::TcpProjector> late_;
    std::unique_ptr<projsim::UdpResponder> udp_;
};

TEST_F(RefreshOverTheWire, MixedFleetEachFailureReportedOnce)
{
    start(0, [](projsim::ProjectorState& s) { s.power = 1; s.input = "r2"; s.mute = 1; });
    start(1, [](projsim::ProjectorState& s) { s.power = 0; s.readiness = 0; });
    start(2, [](projsim::ProjectorState& s) { s.power = 1; s.errorDigits = "0000010"; }); // lamp warning
    start(3, [](projsim::ProjectorState& s) { s.power = 1; s.errorDigits = "0004000"; }); // a fault
    // Row 4: nothing listens during the power query. Once that query has
    // drawn the row, a projector appears there: the later queries of the same
    // refresh must not reach it.
    ui.onRedraw = [this](int row, int, int kind) {
        if (row == 4 && kind == CMD_POWER_STATUS && !late_) {
            late_ = std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{addressOf(4), false, 0});
            late_->editState([](projsim::ProjectorState& s) { s.power = 1; });
            ASSERT_TRUE(late_->start());
        }
    };
    // Row 5: a new-system projector whose stored password it refuses.
    start(5, [](projsim::ProjectorState& s) { s.power = 1; s.password = "right"; }, true);
    projsim::UdpProjector np;
    np.address = addressOf(5);
    np.mac = {0x00, 0x0b, 0x4c, 0x00, 0x00, 0x06};
    udp_ = std::make_unique<projsim::UdpResponder>(std::vector<projsim::UdpProjector>{np});
    ASSERT_EQ(udp_->start(), "");

    vanta::RefreshAllStatus();

    // On, COMPUTER 2, AV mute on, lamp hours.
    EXPECT_EQ(cur(0).power, 1);
    EXPECT_EQ(cur(0).input, 1);
    EXPECT_EQ(cur(0).mute, 0);
    EXPECT_EQ(cur(0).lampTime, "001234");
    EXPECT_EQ(cur(0).lineColor, vanta::kBlack);
    // Standby: power off, no input or mute state, no message.
    EXPECT_EQ(cur(1).power, 0);
    EXPECT_EQ(cur(1).mute, ST_NOT_READY);
    EXPECT_TRUE(vanta::state().MuteNotReady);
    // Lamp warning: recorded in the power group's block.
    EXPECT_EQ(vanta::state().LampChkList[vanta::LAMP_CHK_POWER].cur.code[2], ST_LAMP_WARNING);
    // Fault: failed, red.
    EXPECT_EQ(cur(3).power, ST_FAILED);
    EXPECT_EQ(cur(3).lineColor, vanta::kRed);
    // Unreachable: no answer in every field, white; skipped later.
    EXPECT_EQ(cur(4).power, ST_NO_ANSWER);
    EXPECT_EQ(cur(4).input, ST_NO_ANSWER);
    EXPECT_EQ(cur(4).mute, ST_NO_ANSWER);
    EXPECT_EQ(cur(4).lampState, ST_NO_ANSWER);
    EXPECT_EQ(cur(4).lineColor, vanta::kWhite);
    ASSERT_TRUE(late_);
    EXPECT_EQ(late_->connections(), 0);
    // Refused password: the operator was told, the projector failed.
    EXPECT_EQ(cur(5).power, ST_FAILED);
    EXPECT_FALSE(ui.boxes.empty());

    const std::vector<std::string> expected{
        "P3 :: Lamp life warning.",
        "P4 :: [Power Status] Please check Lumerix.",
        "P5 :: Cannot make connection to socket.",
        "P6 :: [Power Status] Please check Lumerix.",
    };
    std::vector<std::string> lines = windowLines();
    std::sort(lines.begin(), lines.end()); // the order of the rows; workers run side by side
    EXPECT_EQ(lines, expected) << ui.errorWindow;
    const std::string log = readFile(vanta::kLogFile);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(expected.size())) << log;
}

} // namespace
