// A group's weekly power-on over the real main window, the real library and a
// simulated projector, after a rename at 200 groups stopped between its files
// and left the last group on the 201st line of ScheSetting.csv: in the session
// that stopped, and after a restart. Runs in a network namespace of the
// test's own, on the fleet's fake clock.
#include "console/config/group_store.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/schedule_runner.h"
#include "support/replace_faults.h"
#include "wire/fleet_fixture.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vanta;
using testsupport::SimulatedFleet;

constexpr const char* kPowerOn = "00!\r";

// A group line of ScheSetting.csv: nothing entered, but for Monday's ON at
// `mondayOn` when given.
std::string scheLine(const std::string& name, const char* mondayOn = nullptr)
{
    std::string line = AddCsvQuote(name);
    for (int d = 0; d < 7; ++d) {
        if (d == 1 && mondayOn)
            line += std::string(",\"") + std::string(mondayOn, 2) + "\",\"" + std::string(mondayOn + 3, 2) +
                    "\",\"1\",\"00\",\"00\",\"0\"";
        else
            line += R"(,"00","00","0","00","00","0")";
    }
    return line + "\r\n";
}

class StoppedRenameSchedule : public maintest::FleetFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The start-up's part in the schedule: the table and the filter from
    // ScheSetting.csv, the load's minute, the cycle. The test delivers the
    // ticks itself, none of them a status refresh.
    void startUp()
    {
        resetConsoleState();
        const ScheReadResult read = ReadScheSetting();
        openWindow(1, read.groupNames);
        initScheduleClock(fleet_.clock.localNow());
        startRefreshCycle();
        main->setCycleTimerEnabled(false);
        main->setCycleCountdown(1);
    }
};

// G0 to G199, the last switched on Mondays at 09:01, its projector on row 0;
// G5 holds the projector of row 1. At 09:00 G5 is renamed to X and the folder turns read-only after the first
// write: X stands behind G5, G199 on the 201st line and in slot 200.
TEST_P(StoppedRenameSchedule, LastGroupOfTheFileIsSwitchedOnInItsMinute)
{
    const bool restart = GetParam();
    std::string sche;
    for (int i = 0; i < kMaxGroups - 1; ++i)
        sche += scheLine("G" + std::to_string(i));
    sche += scheLine("G199", "09:01");
    {
        std::ofstream out("ScheSetting.csv", std::ios::binary);
        out << sche;
    }
    // P2 keeps G5 from being renamed in the one write a group without
    // projectors takes.
    writeProjectors({{"P1", SimulatedFleet::macOf(0), SimulatedFleet::addressOf(0), "G199"},
                     {"P2", SimulatedFleet::macOf(1), SimulatedFleet::addressOf(1), "G5"}});
    projsim::TcpProjector& projector = fleet_.start(0, [](projsim::ProjectorState& s) { s.power = 0; });
    startUp();

    {
        testsupport::ReplaceFaults faults(testsupport::ReplaceFaults::fromOn(2));
        ASSERT_EQ(SaveGroupSetting(state().GroupScheTbl, "G5", "X", WeekScheEdit{}, fleet_.clock.localNow()).result,
                  GroupFilesResult::RenameStoppedProjectorsInOld);
    }
    ASSERT_EQ(state().GroupScheTbl[static_cast<std::size_t>(kMaxGroups)].Name, "G199");
    if (restart) {
        main.reset();
        startUp();
        ASSERT_EQ(state().GroupScheTbl[static_cast<std::size_t>(kMaxGroups)].Name, "G199");
    }

    fleet_.clock.setWall({2024, 3, 4, 1, 9, 1, 0});
    TimerCycle_Timer();
    const std::vector<std::string> commands = projector.commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kPowerOn), 1) << ::testing::PrintToString(commands);
    EXPECT_EQ(projector.state().power, 1);
    EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
}

INSTANTIATE_TEST_SUITE_P(TwoHundredGroups, StoppedRenameSchedule, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "AfterRestart" : "SameSession"; });

} // namespace
