// A status refresh of a mixed fleet through the console's runners, the real
// library and simulated projectors, in a network namespace of the test's own:
// what lands in the state table, the log, the error message window and the
// message boxes, and that each failure is reported once.
#include "beamwire/bw_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/error_log.h"
#include "console/core/runs/ping.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/status_runners.h"
#include "support/cwd_fixture.h"
#include "support/simulated_fleet.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::SimulatedFleet;
using vanta::ProjState;

constexpr int kFleet = SimulatedFleet::kSize;

class RefreshOverTheWire : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        if (const std::string why = fleet_.enter(); !why.empty())
            GTEST_SKIP() << why;

        std::string file;
        for (int row = 0; row < kFleet; ++row) {
            file += "\"P" + std::to_string(row + 1) + "\",\"" + SimulatedFleet::macOf(row) + "\",\"" +
                    SimulatedFleet::addressOf(row) + "\",\"\",\"\",\"1\",\"0\",\"0\"\r\n";
        }
        writeFile("./ProjSetting.csv", file);
        writeFile(vanta::kPasswdFile, SimulatedFleet::passwdText());
        ui.onSetAllProjInfo = [] {
            buildAll();
            return false;
        };
    }
    void TearDown() override
    {
        fleet_.leave();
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
            std::snprintf(d.mac, sizeof d.mac, "%s", SimulatedFleet::macOf(i).c_str());
            std::snprintf(d.ipText, sizeof d.ipText, "%s", SimulatedFleet::addressOf(i).c_str());
            d.ip = inet_addr(SimulatedFleet::addressOf(i).c_str());
            s.issueList.entries[i].number = i + 1;
            s.issueList.entries[i].xportIndex = i;
            s.issueList.entries[i].newSystem = -1;
        }
        s.xportInfo.count = s.issueList.count = kFleet;
        s.issueList.mode = ISSUE_MODE_STATUS;
        vanta::beamwireApi().setDataXportInfo(&s.xportInfo);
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

    SimulatedFleet fleet_;
};

TEST_F(RefreshOverTheWire, MixedFleetEachFailureReportedOnce)
{
    fleet_.startMixed();
    // Row 4: nothing listens during the power query. Once that query has
    // drawn the row, a projector appears there: the later queries of the same
    // refresh must not reach it.
    ui.onRedraw = [this](int row, int, int kind) {
        if (row == 4 && kind == CMD_POWER_STATUS && !fleet_.late) {
            fleet_.late = std::make_unique<projsim::TcpProjector>(
                projsim::TcpProjector::Options{SimulatedFleet::addressOf(4), false, 0});
            fleet_.late->editState([](projsim::ProjectorState& s) { s.power = 1; });
            ASSERT_TRUE(fleet_.late->start());
        }
    };

    vanta::refreshAllStatus();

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
    ASSERT_TRUE(fleet_.late);
    EXPECT_EQ(fleet_.late->connections(), 0);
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

// One projector listed twice (old-system, no password) before a new-system
// projector whose password is stored: refresh after refresh, every run loads
// and saves the password store. The new-system projector is never asked for
// its password and keeps it; passwd.dat holds one line per projector.
TEST_F(RefreshOverTheWire, ProjectorListedTwiceLeavesTheOtherPasswordsAlone)
{
    const std::string macA = SimulatedFleet::macOf(0);
    const std::string macB = SimulatedFleet::macOf(2);
    const auto line = [](const std::string& name, const std::string& mac, int row) {
        return "\"" + name + "\",\"" + mac + "\",\"" + SimulatedFleet::addressOf(row) +
               "\",\"\",\"\",\"1\",\"0\",\"0\"\r\n";
    };
    writeFile("./ProjSetting.csv", line("A1", macA, 0) + line("A2", macA, 1) + line("B", macB, 2));
    writeFile(vanta::kPasswdFile, "\"" + macA + "\",\"\"\r\n\"" + macB + "\",\"right\"\r\n");
    ui.onSetAllProjInfo = [&] {
        vanta::ConsoleState& s = vanta::state();
        std::memset(&s.xportInfo, 0, sizeof s.xportInfo);
        std::memset(&s.issueList, 0, sizeof s.issueList);
        for (int i = 0; i < 3; ++i) {
            XportEntry& d = s.xportInfo.entries[i];
            std::snprintf(d.mac, sizeof d.mac, "%s", (i == 2 ? macB : macA).c_str());
            std::snprintf(d.ipText, sizeof d.ipText, "%s", SimulatedFleet::addressOf(i).c_str());
            d.ip = inet_addr(SimulatedFleet::addressOf(i).c_str());
            s.issueList.entries[i].number = i + 1;
            s.issueList.entries[i].xportIndex = i;
            s.issueList.entries[i].newSystem = -1;
        }
        s.xportInfo.count = s.issueList.count = 3;
        s.issueList.mode = ISSUE_MODE_STATUS;
        vanta::beamwireApi().setDataXportInfo(&s.xportInfo);
        return false;
    };
    fleet_.start(0, [](projsim::ProjectorState& s) { s.power = 1; });
    fleet_.start(1, [](projsim::ProjectorState& s) { s.power = 1; });
    projsim::TcpProjector& b = fleet_.start(
        2,
        [](projsim::ProjectorState& s) {
            s.power = 1;
            s.password = "right";
        },
        true);
    fleet_.answerProbes(2);

    // Each refresh is four runs; a row that doubled in every run would have
    // filled the table after eight.
    for (int refresh = 0; refresh < 3; ++refresh) {
        vanta::refreshAllStatus();
        EXPECT_EQ(cur(2).power, 1) << "refresh " << refresh;
        EXPECT_EQ(cur(2).lineColor, vanta::kBlack) << "refresh " << refresh;
    }
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().prompt;
    EXPECT_EQ(ui.errorWindow, "");
    EXPECT_EQ(b.requests().front(), "$AK\r"); // it did take the challenge

    const std::string passwd = readFile(vanta::kPasswdFile);
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        std::size_t pos = 0;
        for (std::size_t end; (end = passwd.find("\r\n", pos)) != std::string::npos; pos = end + 2)
            out.push_back(passwd.substr(pos, end - pos));
        return out;
    }();
    ASSERT_EQ(lines.size(), 2u) << passwd;
    EXPECT_EQ(lines[0], "\"" + macA + "\",\"\"");
    EXPECT_EQ(lines[1].rfind("\"" + macB + "\",\"vpw1:", 0), 0u) << passwd; // kept, sealed
}

// The library's clock for a run against a projector that closes every
// connection at accept: the worker's pause between connecting and its first
// request lasts until the projector has closed that connection, so the
// request always meets a closed connection.
class ClosedBeforeFirstRequest final : public platform::Clock {
public:
    ClosedBeforeFirstRequest(platform::Clock& base, const projsim::TcpProjector& projector)
        : base_(base), projector_(projector)
    {
    }
    SteadyTime steadyNow() override { return base_.steadyNow(); }
    platform::WallTime localNow() override { return base_.localNow(); }
    void sleepFor(std::chrono::milliseconds duration) override
    {
        if (duration == kBeforeSequence)
            projector_.waitForConnections(++connections_, std::chrono::seconds(5));
        base_.sleepFor(duration);
    }

private:
    static constexpr std::chrono::milliseconds kBeforeSequence{50};
    platform::Clock& base_;
    const projsim::TcpProjector& projector_;
    int connections_ = 0;
};

// A projector that accepts the connection and closes it at once: the power
// query ends with a send or receive error, so the console pings the projector
// and tells a silent one (no answer, white) from one that still answers
// (failed, red).
TEST_F(RefreshOverTheWire, ProjectorClosingAtAcceptIsPinged)
{
    struct Case {
        const char* name;
        bool silent;
        std::int16_t power;
        int colour;
        const char* message;
    };
    const Case cases[] = {
        {"Silent", true, ST_NO_ANSWER, vanta::kWhite, "P1 :: Cannot make connection to socket."},
        {"Answering", false, ST_FAILED, vanta::kRed, "P1 :: [Power Status] Please check Lumerix."},
    };
    projsim::TcpProjector& p = fleet_.start(0, [](projsim::ProjectorState& s) { s.power = 1; });
    p.setCloseAtAccept(true);
    ClosedBeforeFirstRequest clock(fleet_.clock, p);
    beamwire::setClockForTesting(&clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vanta::resetConsoleState();
        ui.errorWindow.clear();
        std::vector<std::string> pinged;
        vanta::setPingForTesting([&](const std::string& ip) {
            pinged.push_back(ip);
            return c.silent;
        });
        buildAll();
        vanta::state().issueList.count = 1; // the closing projector alone

        vanta::ReloadPower(CMD_POWER_STATUS);

        EXPECT_EQ(pinged, std::vector<std::string>{SimulatedFleet::addressOf(0)});
        EXPECT_EQ(cur(0).power, c.power);
        EXPECT_EQ(cur(0).lineColor, c.colour);
        EXPECT_EQ(windowLines(), std::vector<std::string>{c.message}) << ui.errorWindow;
    }
    beamwire::setClockForTesting(&fleet_.clock);
}

} // namespace
