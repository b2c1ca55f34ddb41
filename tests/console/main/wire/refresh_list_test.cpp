// The cycle's first tick over a mixed fleet of simulated projectors, through
// the real main window, the real library and the runners: the cells and
// colours the list shows, the error message window and the log. Runs in a
// network namespace of the test's own.
#include "console/core/runs/error_log.h"
#include "console/core/runs/refresh_cycle.h"
#include "wire/fleet_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace vanta;
using testsupport::SimulatedFleet;

class RefreshList : public maintest::FleetFixture {
protected:
    static std::string readLog()
    {
        std::ifstream in(vanta::kLogFile, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(RefreshList, FirstTickShowsAMixedFleet)
{
    std::vector<maintest::Proj> projs;
    for (int row = 0; row < SimulatedFleet::kSize; ++row)
        projs.push_back(
            {"P" + std::to_string(row + 1), SimulatedFleet::macOf(row), SimulatedFleet::addressOf(row), ""});
    writeProjectors(projs);
    {
        std::ofstream pw(vanta::kPasswdFile, std::ios::binary);
        pw << SimulatedFleet::passwdText();
    }
    fleet_.startMixed();

    openWindow();
    ASSERT_EQ(&vanta::mainWindow(), main.get());
    vanta::startRefreshCycle();
    EXPECT_EQ(ctl().TimerCycle->interval(), vanta::kCycleFirstTickMs);
    EXPECT_TRUE(ctl().TimerCycle->isActive());
    main->setCycleTimerEnabled(false); // the test delivers the tick itself

    // Row 5 is unreachable during the power query; a projector that comes up
    // there right after it must not be asked by the later queries.
    fleet_.late =
        std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{SimulatedFleet::addressOf(4), false, 0});
    struct Hook {
        static int32_t run(int32_t set, int32_t kind)
        {
            if (kind == CMD_INPUT_STATUS && late())
                late()->start();
            return ::cmdSendRecv(set, kind);
        }
        static projsim::TcpProjector*& late()
        {
            static projsim::TcpProjector* p = nullptr;
            return p;
        }
    };
    Hook::late() = fleet_.late.get();
    vanta::beamwireApi().cmdSendRecv = &Hook::run;

    vanta::TimerCycle_Timer();
    Hook::late() = nullptr;

    EXPECT_FALSE(vanta::state().FirstReload);
    EXPECT_EQ(ctl().TimerCycle->interval(), vanta::kCycleIntervalMs);
    ASSERT_EQ(main->rowCount(), 6);
    EXPECT_EQ(column(ColPower), (std::vector<std::string>{"ON", "OFF", "ON", "***", "***", "***"}));
    EXPECT_EQ(main->cellText(1, ColInput), "COMPUTER 2");
    EXPECT_EQ(main->cellText(1, ColMute), "ON");
    EXPECT_EQ(main->cellText(1, ColLamp), "0012hour34min");
    EXPECT_EQ(main->cellText(2, ColMute), "***");
    EXPECT_EQ(column(ColInput)[4], "***");

    EXPECT_EQ(main->rowTextColour(1), kBlack);
    EXPECT_EQ(main->rowBackground(1), kWhite);
    EXPECT_EQ(main->rowBackground(3), kYellow); // lamp warning
    EXPECT_EQ(main->rowTextColour(4), kRed);    // fault
    EXPECT_EQ(main->rowTextColour(5), kWhite);  // unreachable, theft check on
    EXPECT_EQ(main->rowBackground(5), kRed);
    EXPECT_EQ(main->rowTextColour(6), kRed); // refused password
    EXPECT_EQ(fleet_.late->connections(), 0);
    EXPECT_FALSE(ui.boxes.empty()); // the password refusal was shown

    // Each failure once, in the window and in the log.
    std::vector<std::string> lines;
    const std::string& text = main->errorWindowText();
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        const std::string line = text.substr(pos, end - pos);
        if (line.rfind("2024/03/04 09:00:00 ", 0) == 0) // past the window's header line
            lines.push_back(line.substr(20));
        pos = end + 2;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"P3 :: Lamp life warning.", "P4 :: [Power Status] Please check Lumerix.",
                                               "P5 :: Cannot make connection to socket.",
                                               "P6 :: [Power Status] Please check Lumerix."}))
        << text;
    const std::string log = readLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    EXPECT_NE(log.find("2024/03/04 09:00:00 P5 :: Cannot make connection to socket.\r\n"), std::string::npos);
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_TRUE(ctl().BtnExit->isEnabled());
}

} // namespace
