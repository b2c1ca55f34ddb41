// The weekly schedule, driven tick by tick through the cycle's tick handler
// on a fake wall clock: which group is switched on or off at which tick.
#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/schedule_runner.h"
#include "scripted_library.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WallTime;

// 2024-03-03 is a Sunday.
WallTime sun(int h, int m)
{
    // The fourth field is the weekday that store() compares with GroupDef::weekday: 0 here for
    // Sunday, 1 in mon() for Monday.
    return {2024, 3, 3, 0, h, m, 0};
}
WallTime mon(int h, int m)
{
    return {2024, 3, 4, 1, h, m, 0};
}

// One day's times for one group. Two entries with the same name land in the same row: on different
// weekdays they fill two days of it, and on the same day the later entry stores that row again.
struct GroupDef {
    std::string name;
    int weekday;
    std::string on;
    // An enable value of 1 turns the time on. store() keeps any other value's flag true, and the
    // schedule is expected to skip it.
    int enableOn;
    std::string off;
    int enableOff;
    // Otherwise the index of the tick before whose handler the group is stored, at that tick's
    // time or at storedAt.
    int addedBeforeTick = -1; // -1: read from the file at start-up
    WallTime storedAt{};      // when stored; year 0: at the tick's time
};

struct Tick {
    WallTime at;
    // Compared exactly, so an empty list asserts that nothing was sent at that tick.
    std::vector<std::string> sends; // "A on", "A off" in the order sent
    bool busy = false;              // the console is busy: the tick retries
};

struct ScheduleCase {
    const char* name;
    WallTime startup;
    std::vector<GroupDef> groups;
    std::vector<Tick> ticks;
};

// GoogleTest prints this in failure messages in place of a byte dump of the parameter.
void PrintTo(const ScheduleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Schedule : public testsupport::TempCwdTest, public ::testing::WithParamInterface<ScheduleCase> {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        vanta::setClockForTesting(&clock);
        // No status refresh gets in the way of these ticks.
        vanta::settings().ReloadCycle = 60;
        ui.countdown = 1;
        // Notes the group being built, so the script can label the power command that follows that
        // build.
        ui.onSetGroupProjInfo = [this](const vanta::GroupScheInfo& g) { building = g.Name; };
        // Only power on and off are recorded. Any other command kind the run issues leaves sent
        // unchanged.
        lib.script = [this](int kind, IssueList&, LampLifeStatus&) {
            if (kind == CMD_POWER_ON || kind == CMD_POWER_OFF)
                sent.push_back(building + (kind == CMD_POWER_ON ? " on" : " off"));
        };
    }
    void TearDown() override
    {
        // Both clocks are put back so the next test does not start from this test's last minute.
        vanta::setClockForTesting(nullptr);
        vanta::scheduleClock() = vanta::ScheduleClock{};
        TempCwdTest::TearDown();
    }

    // The group window's store: today's flag of an enabled time is true only
    // while the time is still to come.
    static void store(int row, const GroupDef& g, const WallTime& now)
    {
        vanta::GroupScheInfo& info = vanta::state().GroupScheTbl[static_cast<std::size_t>(row)];
        info.Name = g.name;
        vanta::DayScheInfo& day = info.Day[static_cast<std::size_t>(g.weekday)];
        day.OnTime = g.on;
        day.EnableOn = static_cast<std::int16_t>(g.enableOn);
        day.OffTime = g.off;
        day.EnableOff = static_cast<std::int16_t>(g.enableOff);
        // Flags are written only when the stored day is the present weekday. Other days keep what
        // the table already held.
        if (now.weekday == g.weekday) {
            const std::string hm = vanta::hhmmText(now);
            // HH:MM text compares in time order. Stored at 08:00 with on "08:00", the flag is true
            // ("08:00" >= "08:00"). Stored at 08:30, it is false and the time is never sent.
            day.OnPending = g.enableOn != 1 || g.on >= hm;
            day.OffPending = g.enableOff != 1 || g.off >= hm;
        }
    }

    // The group's row: the row of that name, else the first free one.
    static int rowFor(const std::string& name)
    {
        const auto& tbl = vanta::state().GroupScheTbl;
        // Stops at the first empty name, with no bound on the table. For rows A, "", C,
        // rowFor("C") gives 1, not 2.
        int row = 0;
        while (!tbl[static_cast<std::size_t>(row)].Name.empty() && tbl[static_cast<std::size_t>(row)].Name != name)
            ++row;
        return row;
    }

    // The console's start-up at the clock's present time: the load's minute,
    // then the cycle.
    void startUp()
    {
        vanta::initScheduleClock(clock.localNow());
        vanta::startRefreshCycle();
    }

    testsupport::FakeClock clock;
    testsupport::ScriptedLibrary lib;
    std::string building;
    std::vector<std::string> sent;
};

TEST_P(Schedule, SendsWhatIsDue)
{
    const ScheduleCase& c = GetParam();
    clock.setWall(c.startup);
    for (const GroupDef& g : c.groups) {
        // Groups present at start-up are stored with a zeroed time before startUp() reads the
        // schedule.
        if (g.addedBeforeTick < 0)
            store(rowFor(g.name), g, {}); // read from the file: every flag true
    }
    startUp();

    for (std::size_t t = 0; t < c.ticks.size(); ++t) {
        const Tick& tick = c.ticks[t];
        clock.setWall(tick.at);
        for (const GroupDef& g : c.groups) {
            // A late group is written after the clock moves to the tick but before the handler
            // runs, so the handler sees it at once.
            if (g.addedBeforeTick == static_cast<int>(t))
                store(rowFor(g.name), g, g.storedAt.year != 0 ? g.storedAt : tick.at);
        }
        // Cleared each tick, so the expectation covers only what this tick sent.
        sent.clear();
        vanta::state().OperateEnable = !tick.busy;
        vanta::TimerCycle_Timer();
        EXPECT_EQ(sent, tick.sends) << "tick " << t << " at " << vanta::hhmmText(tick.at);
        // A busy tick retries after 1000 ms. An idle one waits the full 60000 ms minute.
        EXPECT_EQ(ui.timerIntervalMs, tick.busy ? 1000 : 60000);
    }
    vanta::state().OperateEnable = true;
    EXPECT_TRUE(ui.boxes.empty());
}

// In MissedWhileBusyCaughtUp, the 08:00 and 08:02 ticks are busy and send nothing, and the idle
// 08:03 tick sends the missed "A on". In GroupStoredAgainInItsMinuteAfterTheSend, A is stored
// again as of 08:00 before the 08:01 tick, which resets its flag and sends "A on" a second time.
const std::vector<ScheduleCase> kCases{
    {"DueNow", mon(7, 50), {{"A", 1, "08:00", 1, "", 0}}, {{mon(7, 59), {}}, {mon(8, 0), {"A on"}}, {mon(8, 1), {}}}},
    {"EqualMinuteSentAtEveryIdleTickOfIt",
     mon(7, 50),
     {{"A", 1, "08:00", 1, "", 0}},
     {{mon(8, 0), {"A on"}}, {mon(8, 0), {"A on"}}, {mon(8, 1), {}}}},
    {"MissedWhileBusyCaughtUp",
     mon(7, 50),
     {{"A", 1, "08:00", 1, "", 0}},
     {{mon(7, 59), {}}, {mon(8, 0), {}, true}, {mon(8, 2), {}, true}, {mon(8, 3), {"A on"}}, {mon(8, 4), {}}}},
    {"MissedBeforeStartUp",
     mon(9, 30),
     {{"A", 1, "08:00", 1, "", 0}, {"B", 1, "09:30", 1, "", 0}},
     {{mon(9, 30), {"B on"}}, {mon(9, 31), {}}, {mon(23, 59), {}}}},
    {"BetweenStartUpAndFirstTick", mon(7, 58), {{"A", 1, "07:59", 1, "", 0}}, {{mon(8, 5), {"A on"}}, {mon(8, 6), {}}}},
    {"DateChangedBeforeFirstTick", sun(23, 59), {{"A", 1, "00:02", 1, "", 0}}, {{mon(0, 5), {"A on"}}}},
    {"AcrossMidnight",
     sun(22, 0),
     {{"A", 0, "", 0, "23:59", 1}, {"A", 1, "00:00", 1, "", 0}},
     {{sun(23, 58), {}}, {sun(23, 59), {}, true}, {mon(0, 1), {"A on"}}, {mon(0, 2), {}}}},
    {"DaySwitchedOff",
     mon(7, 0),
     {{"A", 1, "08:00", 0, "08:30", 0}},
     {{mon(8, 0), {}}, {mon(8, 30), {}}, {mon(9, 0), {}}}},
    {"OtherWeekdayIgnored", mon(7, 0), {{"A", 2, "08:00", 1, "", 0}}, {{mon(8, 0), {}}}},
    {"OnAndOffInOneMinute", mon(7, 0), {{"A", 1, "08:00", 1, "08:00", 1}}, {{mon(8, 0), {"A on", "A off"}}}},
    {"OnAndOffBothMissed",
     mon(6, 50),
     {{"A", 1, "07:00", 1, "07:02", 1}},
     {{mon(6, 59), {}}, {mon(7, 1), {}, true}, {mon(7, 5), {"A on", "A off"}}, {mon(7, 6), {}}}},
    {"GroupsInTableOrder",
     mon(7, 0),
     {{"B", 1, "08:00", 1, "", 0}, {"A", 1, "07:30", 1, "08:00", 1}},
     {{mon(8, 0), {"B on", "A on", "A off"}}}},
    {"GroupAddedAfterItsTime",
     mon(7, 0),
     {{"A", 1, "08:00", 1, "", 0, 1}},
     {{mon(7, 1), {}}, {mon(8, 30), {}}, {mon(8, 31), {}}}},
    {"GroupAddedBeforeItsTime",
     mon(7, 0),
     {{"A", 1, "08:00", 1, "", 0, 1}},
     {{mon(7, 1), {}}, {mon(7, 59), {}}, {mon(8, 0), {"A on"}}}},
    {"GroupStoredAgainInItsMinuteAfterTheSend",
     mon(7, 0),
     {{"A", 1, "08:00", 1, "", 0}, {"A", 1, "08:00", 1, "", 0, 1, mon(8, 0)}},
     {{mon(8, 0), {"A on"}}, {mon(8, 1), {"A on"}}, {mon(8, 2), {}}}},
};

// Uses each case's name as the test name, so a failure shows which schedule it was.
INSTANTIATE_TEST_SUITE_P(Cases, Schedule, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Reuses the parameterised fixture with TEST_F. These tests never call GetParam().
class ScheduleRun : public Schedule {};

TEST_F(ScheduleRun, GroupsAfterTheFirstFreeRowAreNeverExamined)
{
    clock.setWall(mon(7, 0));
    store(0, {"A", 1, "08:00", 1, "", 0}, {});
    // Row 1 stays empty, which puts C past the first free row where rowFor-style scanning stops.
    store(2, {"C", 1, "08:00", 1, "", 0}, {});
    startUp();
    ui.countdown = 1; // no refresh on this tick
    clock.setWall(mon(8, 0));
    vanta::TimerCycle_Timer();
    EXPECT_EQ(sent, (std::vector<std::string>{"A on"}));
}

TEST_F(ScheduleRun, PowerRunIsACommandRunWithItsTexts)
{
    clock.setWall(mon(7, 0));
    store(0, {"A", 1, "08:00", 1, "08:00", 1}, {});
    startUp();
    ui.countdown = 1; // no refresh on this tick
    clock.setWall(mon(8, 0));
    ui.statusTexts.clear();
    vanta::TimerCycle_Timer();
    // Each run hands the list over in command mode (the schedule's own hand
    // over, then the runner's).
    ASSERT_FALSE(lib.handedModes.empty());
    // Each hand-over records the list's mode. There is one from the schedule and one from the
    // runner for each of the two power runs.
    for (int mode : lib.handedModes)
        EXPECT_EQ(mode, ISSUE_MODE_COMMAND);
    EXPECT_EQ(ui.statusTexts, (std::vector<std::string>{"Now processing..., please wait.", "Done",
                                                        "Now processing..., please wait.", "Done"}));
    // A is built once for its on time and once for its off time.
    EXPECT_EQ(ui.groupBuilds, (std::vector<std::string>{"A", "A"}));
    EXPECT_FALSE(ui.busy);
    EXPECT_TRUE(vanta::state().OperateEnable);

    // Language 0 gives the Japanese texts checked below.
    vanta::settings().LangKind = 0;
    // A full week on, the same Monday 08:00 times are due again, this time under the new language.
    clock.setWall({2024, 3, 11, 1, 8, 0, 0}); // next Monday
    ui.statusTexts.clear();
    vanta::TimerCycle_Timer();
    EXPECT_EQ(ui.statusTexts,
              (std::vector<std::string>{"電源ONコマンド送受信中", "完了", "電源OFFコマンド送受信中", "完了"}));
}

TEST_F(ScheduleRun, FailureStopsTheCallWithAMessageAndKeepsClearedFlags)
{
    clock.setWall(mon(7, 0));
    store(0, {"A", 1, "08:00", 1, "", 0}, {});
    store(1, {"B", 1, "08:00", 1, "", 0}, {});
    startUp();
    ui.countdown = 1; // no refresh on this tick
    clock.setWall(mon(8, 1));
    vanta::beamwireApi().setDataIssueList = nullptr; // the run cannot be handed over
    vanta::TimerCycle_Timer();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    EXPECT_EQ(ui.groupBuilds, (std::vector<std::string>{"A"})); // B not examined
    // A's on flag was cleared before its hand-over failed and stays cleared. B, never examined,
    // keeps its flag for a later tick.
    EXPECT_FALSE(vanta::state().GroupScheTbl[0].Day[1].OnPending);
    EXPECT_TRUE(vanta::state().GroupScheTbl[1].Day[1].OnPending);
    // After the failure the console is left idle and can exit.
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_TRUE(ui.exitEnabled);
}

} // namespace
