// The status runners and their result rules over a scripted library: what a
// run stores, which colour a row gets, which lines reach the error message
// window, and that each failure is reported once.
#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/error_log.h"
#include "console/core/runs/ping.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/status_runners.h"
#include "scripted_library.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using vanta::ProjState;

// What the library reports for one projector in each kind of run.
struct Outcome {
    int power = 1; // kinds 0, 1, 2
    int input = 0; // kinds 6..13
    int mute = 1;  // kinds 3..5
    int lamp = 0;  // kind 15
    std::string lampAnswer = "012345";
    bool lampWarning = false; // the error check before a status query warns
};

class Runners : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        clock.setWall({2024, 3, 4, 1, 9, 0, 0});
        vanta::setClockForTesting(&clock);
        vanta::setPingForTesting([this](const std::string& ip) {
            pinged.push_back(ip);
            return !answersPing.count(ip);
        });
        ui.onSetAllProjInfo = [this] {
            buildAll();
            return fleet.empty();
        };
        lib.script = [this](int kind, IssueList& list, LampLifeStatus& lamp) { run(kind, list, lamp); };
    }
    void TearDown() override
    {
        vanta::setPingForTesting({});
        vanta::setClockForTesting(nullptr);
        TempCwdTest::TearDown();
    }

    // Registers the fleet in ProjSetting.csv (names P1, P2, ...; P<n> at
    // 127.0.0.<n+1>) and builds the run blocks over all of it.
    void setFleet(std::vector<Outcome> outcomes)
    {
        fleet = std::move(outcomes);
        std::string file;
        for (std::size_t i = 0; i < fleet.size(); ++i) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "\"P%zu\",\"00-00-00-00-00-%02zx\",\"127.0.0.%zu\",\"\",\"\",\"1\",\"0\",\"0\"\r\n", i + 1,
                          i + 1, i + 2);
            file += line;
        }
        writeFile("./ProjSetting.csv", file);
        buildAll();
    }

    void buildAll()
    {
        vanta::ConsoleState& s = vanta::state();
        std::memset(&s.xportInfo, 0, sizeof s.xportInfo);
        std::memset(&s.issueList, 0, sizeof s.issueList);
        s.issueList.mode = ISSUE_MODE_STATUS;
        s.issueList.count = static_cast<int>(fleet.size());
        s.xportInfo.count = static_cast<int>(fleet.size());
        for (std::size_t i = 0; i < fleet.size(); ++i) {
            std::snprintf(s.xportInfo.entries[i].mac, BW_MAC_FIELD, "00-00-00-00-00-%02x",
                          static_cast<unsigned>(i + 1) & 0xFFu);
            std::snprintf(s.xportInfo.entries[i].ipText, BW_IP_TEXT_FIELD, "127.0.0.%zu", i + 2);
            s.issueList.entries[i].number = static_cast<int>(i) + 1;
            s.issueList.entries[i].xportIndex = static_cast<int>(i);
            s.issueList.entries[i].newSystem = -1;
        }
    }

    // The library's side of one run: a status query skips an entry that
    // could not be connected earlier in the same list.
    void run(int kind, IssueList& list, LampLifeStatus& lamp)
    {
        const bool query =
            kind == CMD_POWER_STATUS || kind == CMD_INPUT_STATUS || kind == CMD_MUTE_STATUS || kind == CMD_LAMP_TIME;
        for (int i = 0; i < list.count; ++i) {
            IssueEntry& e = list.entries[i];
            if (e.number <= 0)
                continue;
            const Outcome& o = fleet.at(static_cast<std::size_t>(e.number - 1));
            if (e.status == ST_CONNECT_FAILED && kind != CMD_POWER_STATUS)
                continue;
            if (kind <= CMD_POWER_STATUS)
                e.status = o.power;
            else if (kind <= CMD_MUTE_STATUS)
                e.status = o.mute;
            else if (kind <= CMD_INPUT_STATUS)
                e.status = o.input;
            else if (kind == CMD_LAMP_TIME) {
                e.status = o.lamp;
                std::memset(e.answer, 0, sizeof e.answer);
                if (o.lamp >= 0)
                    std::memcpy(e.answer, o.lampAnswer.data(), std::min<std::size_t>(o.lampAnswer.size(), 9));
            }
            if (query && o.lampWarning && e.status != ST_CONNECT_FAILED) {
                lamp.number[i] = e.number - 1;
                lamp.code[i] = ST_LAMP_WARNING;
            }
        }
    }

    const ProjState& cur(int row) const { return vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)].cur; }
    const ProjState& prev(int row) const { return vanta::state().ProjInfoTbl[static_cast<std::size_t>(row)].prev; }

    // The error-window lines without their time stamps.
    std::vector<std::string> reported() const
    {
        std::vector<std::string> out;
        std::size_t pos = 0;
        while (pos < ui.errorWindow.size()) {
            const std::size_t end = ui.errorWindow.find("\r\n", pos);
            const std::string line = ui.errorWindow.substr(pos, end - pos);
            out.push_back(line.size() > 20 ? line.substr(20) : line);
            pos = end == std::string::npos ? ui.errorWindow.size() : end + 2;
        }
        return out;
    }

    testsupport::FakeClock clock;
    testsupport::ScriptedLibrary lib;
    std::vector<Outcome> fleet;
    std::set<std::string> answersPing;
    std::vector<std::string> pinged;
};

Outcome on()
{
    return {};
}
Outcome standby()
{
    Outcome o;
    o.power = 0;
    o.input = ST_NOT_READY;
    o.mute = ST_NOT_READY;
    return o;
}
Outcome notReady()
{
    Outcome o;
    o.power = o.input = o.mute = o.lamp = ST_NOT_READY;
    return o;
}
Outcome lampWarning()
{
    Outcome o;
    o.lampWarning = true;
    return o;
}
Outcome failing()
{
    Outcome o;
    o.power = o.input = o.mute = o.lamp = ST_FAILED;
    return o;
}
Outcome unreachable()
{
    Outcome o;
    o.power = ST_CONNECT_FAILED; // the later queries skip it
    return o;
}

TEST_F(Runners, RefreshOfAMixedFleetReportsEachFailureOnce)
{
    setFleet({on(), standby(), lampWarning(), failing(), unreachable(), notReady()});
    vanta::refreshAllStatus();
    EXPECT_EQ(lib.runs, (std::vector<int>{2, 13, 5, 15}));
    EXPECT_EQ(clock.sleptMs(), 500);

    const std::vector<std::string> expected{
        "P3 :: Lamp life warning.",
        "P4 :: [Power Status] Please check Lumerix.",
        "P5 :: Cannot make connection to socket.",
        "P6 :: Operation cannot be completed.",
    };
    EXPECT_EQ(reported(), expected);
    EXPECT_TRUE(pinged.empty());

    // On.
    EXPECT_EQ(cur(0).power, 1);
    EXPECT_EQ(cur(0).input, 0);
    EXPECT_EQ(cur(0).mute, 1);
    EXPECT_EQ(cur(0).lampTime, "012345");
    EXPECT_EQ(cur(0).lineColor, vanta::kBlack);
    // Standby: no mute state, which is no failure.
    EXPECT_EQ(cur(1).power, 0);
    EXPECT_EQ(cur(1).input, ST_NOT_READY);
    EXPECT_EQ(cur(1).mute, ST_NOT_READY);
    EXPECT_TRUE(vanta::state().MuteNotReady);
    // Failing everywhere: red, reported by the power query only.
    EXPECT_EQ(cur(3).power, ST_FAILED);
    EXPECT_EQ(cur(3).lampState, ST_FAILED);
    EXPECT_EQ(cur(3).lineColor, vanta::kRed);
    // Unreachable: no answer in every field, white text.
    EXPECT_EQ(cur(4).power, ST_NO_ANSWER);
    EXPECT_EQ(cur(4).input, ST_NO_ANSWER);
    EXPECT_EQ(cur(4).mute, ST_NO_ANSWER);
    EXPECT_EQ(cur(4).lampState, ST_NO_ANSWER);
    EXPECT_EQ(cur(4).lineColor, vanta::kWhite);
    // The later queries started from the power query's statuses.
    EXPECT_TRUE(vanta::state().LastStatusTbl[4].used);
    EXPECT_EQ(vanta::state().LastStatusTbl[4].status, ST_CONNECT_FAILED);

    // Not ready everywhere: reported once, by the power query.
    EXPECT_EQ(cur(5).power, ST_NOT_READY);
    EXPECT_EQ(cur(5).lampState, ST_NOT_READY);

    // The first refresh leaves prev equal to cur - except the mute field of a
    // projector that was not ready for the mute query, which skips that copy.
    for (int row = 0; row < 6; ++row) {
        ProjState p = prev(row);
        if (row == 1 || row == 5)
            p.mute = cur(row).mute;
        EXPECT_EQ(p, cur(row)) << "row " << row;
    }
    // Every row was redrawn once per query (the not-ready mute included).
    EXPECT_EQ(ui.redraws.size(), 24u);

    // The next refresh finds the same: nothing new to report, and a
    // persisting command failure no longer paints the row red.
    vanta::state().FirstReload = false;
    ui.errorWindow.clear();
    vanta::refreshAllStatus();
    EXPECT_TRUE(reported().empty()) << ui.errorWindow;
    EXPECT_EQ(cur(3).lineColor, vanta::kBlack);
    EXPECT_EQ(cur(4).lineColor, vanta::kWhite);

    // The log holds the same four lines as the window.
    const std::string log = readFile(vanta::kLogFile);
    EXPECT_NE(log.find("P5 :: Cannot make connection to socket."), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);
}

TEST_F(Runners, NewFailuresAfterTheFirstRefreshAreReportedWhenTheyAppear)
{
    setFleet({on(), on()});
    vanta::refreshAllStatus();
    vanta::state().FirstReload = false;
    EXPECT_TRUE(reported().empty());

    fleet[0] = failing();
    fleet[1] = unreachable();
    vanta::refreshAllStatus();
    EXPECT_EQ(reported(), (std::vector<std::string>{"P1 :: [Power Status] Please check Lumerix.",
                                                    "P2 :: Cannot make connection to socket."}));
    EXPECT_EQ(cur(0).lineColor, vanta::kRed);
    EXPECT_EQ(prev(0).power, 1);

    // Back to normal: black again, nothing reported.
    fleet[0] = on();
    fleet[1] = on();
    ui.errorWindow.clear();
    vanta::refreshAllStatus();
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(cur(0).lineColor, vanta::kBlack);
    EXPECT_EQ(cur(1).power, 1);
}

TEST_F(Runners, LampWarningReportedByTheFirstQueryThatSeesIt)
{
    // The warning first shows in the lamp query of a refresh (the earlier
    // queries of the same refresh did not see it): the lamp query reports it.
    setFleet({on()});
    vanta::refreshAllStatus();
    vanta::state().FirstReload = false;
    lib.script = [this](int kind, IssueList& list, LampLifeStatus& lamp) {
        run(kind, list, lamp);
        if (kind == CMD_LAMP_TIME) {
            lamp.number[0] = 0;
            lamp.code[0] = ST_LAMP_WARNING;
        }
    };
    vanta::refreshAllStatus();
    EXPECT_EQ(reported(), (std::vector<std::string>{"P1 :: Lamp life warning."}));

    // Persisting in every query of the next refresh: the power query reports
    // it again only if its own block had not held it.
    fleet[0] = lampWarning();
    ui.errorWindow.clear();
    vanta::refreshAllStatus();
    EXPECT_EQ(reported(), (std::vector<std::string>{"P1 :: Lamp life warning."}));
    ui.errorWindow.clear();
    vanta::refreshAllStatus();
    EXPECT_TRUE(reported().empty());
}

// A power query that got no answer, and the ping that decides what it means.
// A field a case leaves out is the plain case's: pinging on, the device
// silent, its power on before, and the query marked failed in red with
// nothing reported.
struct PingCase {
    const char* name = "";
    int settingMode = 0; // 1: no ping
    bool answersPing = false;
    int powerBefore = 1;
    int power = ST_FAILED;
    std::int32_t colour = vanta::kRed;
    std::vector<std::string> reported{};
};

void PrintTo(const PingCase& c, std::ostream* os)
{
    *os << c.name;
}

class SendRecvError : public Runners, public ::testing::WithParamInterface<PingCase> {};

TEST_P(SendRecvError, PingDecidesTheState)
{
    const PingCase& c = GetParam();
    vanta::settings().SettingMode = static_cast<std::int16_t>(c.settingMode);
    Outcome o;
    o.power = ST_SENDRECV_ERROR;
    setFleet({o});
    vanta::state().FirstReload = false;
    vanta::state().ProjInfoTbl[0].cur.power = static_cast<std::int16_t>(c.powerBefore);
    if (c.answersPing)
        answersPing.insert("127.0.0.2");
    vanta::ReloadPower(CMD_POWER_STATUS);
    EXPECT_EQ(cur(0).power, c.power);
    EXPECT_EQ(cur(0).lineColor, c.colour);
    EXPECT_EQ(reported(), c.reported);
    EXPECT_EQ(pinged.size(), c.settingMode == 1 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendRecvError,
    ::testing::Values(
        PingCase{.name = "AnswersAfterFailed", .answersPing = true, .powerBefore = ST_FAILED},
        PingCase{.name = "AnswersFirstTime",
                 .answersPing = true,
                 .reported = {"P1 :: [Power Status] Please check Lumerix."}},
        PingCase{.name = "Silent",
                 .power = ST_NO_ANSWER,
                 .colour = vanta::kWhite,
                 .reported = {"P1 :: Cannot make connection to socket."}},
        PingCase{.name = "SilentAgain", .powerBefore = ST_NO_ANSWER, .power = ST_NO_ANSWER, .colour = vanta::kWhite},
        PingCase{.name = "NoPingMode", .settingMode = 1, .reported = {"P1 :: Cannot make connection to socket."}},
        PingCase{.name = "NoPingModeAgain", .settingMode = 1, .answersPing = true, .powerBefore = ST_FAILED}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Runners, CommandStoresWhatItSetAndClearsOtherFailureMarks)
{
    Outcome o = failing();
    o.power = 1;
    o.lampWarning = true;
    setFleet({o});
    vanta::refreshAllStatus();
    vanta::state().FirstReload = false;
    ASSERT_EQ(cur(0).input, ST_FAILED);
    ASSERT_EQ(vanta::state().LampChkList[vanta::LAMP_CHK_INPUT].cur.code[0], ST_LAMP_WARNING);

    // COMPUTER 2 succeeds, whatever value of the success range comes back.
    fleet[0].input = 3;
    vanta::state().issueList.mode = ISSUE_MODE_COMMAND;
    vanta::ReloadInput(CMD_INPUT_COMPUTER2);
    EXPECT_EQ(cur(0).input, 1);
    // The other groups' marks are cleared, so the next refresh reports them
    // again if they persist.
    EXPECT_EQ(cur(0).mute, -1);
    EXPECT_EQ(prev(0).mute, ST_FAILED);
    EXPECT_EQ(cur(0).lampState, -1);
    EXPECT_EQ(cur(0).lampTime, "");
    EXPECT_EQ(cur(0).power, 1); // a success is no mark
    for (int g : {vanta::LAMP_CHK_POWER, vanta::LAMP_CHK_MUTE, vanta::LAMP_CHK_LAMP}) {
        EXPECT_EQ(vanta::state().LampChkList[static_cast<std::size_t>(g)].cur.code[0], 0) << g;
        EXPECT_EQ(vanta::state().LampChkList[static_cast<std::size_t>(g)].prev.code[0], ST_LAMP_WARNING) << g;
    }
    // The run tried every entry afresh.
    EXPECT_EQ(lib.runs.back(), CMD_INPUT_COMPUTER2);
}

TEST_F(Runners, AbsentTerminalKeepsThePreviousStateAndIsNotRedrawn)
{
    setFleet({on()});
    vanta::refreshAllStatus();
    vanta::state().FirstReload = false;
    const ProjState before = cur(0);
    fleet[0].input = ST_NO_TERMINAL;
    ui.redraws.clear();
    vanta::ReloadInput(CMD_INPUT_VIDEO);
    EXPECT_EQ(cur(0).input, before.input);
    EXPECT_EQ(cur(0).power, before.power);
    EXPECT_TRUE(ui.redraws.empty());
    EXPECT_TRUE(reported().empty());
}

TEST_F(Runners, LampAnswerAndKeptLampTime)
{
    Outcome o;
    o.lampAnswer = "123456   ";
    setFleet({o});
    vanta::ReloadLamp();
    EXPECT_EQ(cur(0).lampTime, "123456");
    EXPECT_EQ(cur(0).lampState, 0);

    // A lamp warning with no answer keeps the last lamp time.
    vanta::state().FirstReload = false;
    fleet[0].lamp = ST_LAMP_WARNING;
    vanta::ReloadLamp();
    EXPECT_EQ(cur(0).lampTime, "123456");
    EXPECT_EQ(cur(0).lampState, ST_LAMP_WARNING);
    // Any other failure with no answer empties it.
    fleet[0].lamp = ST_FAILED;
    vanta::ReloadLamp();
    EXPECT_EQ(cur(0).lampTime, "");
}

TEST_F(Runners, EntryWithoutNumberEndsTheRunner)
{
    setFleet({on(), on(), on()});
    vanta::state().issueList.entries[1].number = 0;
    vanta::ReloadPower(CMD_POWER_STATUS);
    EXPECT_EQ(cur(0).power, 1);
    EXPECT_EQ(cur(2).power, -1);
    EXPECT_EQ(ui.redraws, (std::vector<testsupport::FakeUi::Redraw>{{0, 0, 2}}));
}

TEST_F(Runners, EmptyListStillHandsOverAndRotates)
{
    setFleet({});
    vanta::state().LampChkList[vanta::LAMP_CHK_MUTE].cur.code[3] = ST_LAMP_WARNING;
    vanta::ReloadMute(CMD_MUTE_STATUS);
    EXPECT_EQ(lib.runs, (std::vector<int>{CMD_MUTE_STATUS}));
    EXPECT_EQ(vanta::state().LampChkList[vanta::LAMP_CHK_MUTE].prev.code[3], ST_LAMP_WARNING);
    EXPECT_EQ(vanta::state().LampChkList[vanta::LAMP_CHK_MUTE].cur.code[3], 0);
    EXPECT_TRUE(ui.redraws.empty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Runners, ValueOutside16BitsEndsTheRunnerWithTheErrorBox)
{
    Outcome big;
    big.power = 70000;
    setFleet({on(), big, on()});
    vanta::ReloadPower(CMD_POWER_STATUS);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Settings");
    EXPECT_EQ(cur(0).power, 1);  // processed before
    EXPECT_EQ(cur(2).power, -1); // never reached
}

TEST_F(Runners, PowerRunResetsEveryEntryAndQueriesKeepStatuses)
{
    setFleet({on(), on()});
    for (IssueEntry& e : vanta::state().issueList.entries) {
        e.status = ST_CONNECT_FAILED;
        e.newSystem = 1;
    }
    std::vector<int> seen;
    lib.script = [&](int kind, IssueList& list, LampLifeStatus& lamp) {
        seen.push_back(list.entries[1].status);
        seen.push_back(list.entries[199].newSystem);
        run(kind, list, lamp);
    };
    vanta::ReloadMute(CMD_MUTE_STATUS); // a query keeps them
    vanta::ReloadPower(CMD_POWER_STATUS);
    EXPECT_EQ(seen, (std::vector<int>{ST_CONNECT_FAILED, 1, 0, -1}));
    EXPECT_EQ(lib.cmdSets, (std::vector<int>{0, 0}));
}

// ---- The cycle's tick and the Refresh Status command ----------------------

class Cycle : public Runners {};

TEST_F(Cycle, FirstTickRefreshesThenEveryReloadCycleIdleTicks)
{
    vanta::settings().ReloadCycle = 3;
    vanta::startRefreshCycle();
    EXPECT_EQ(ui.timerIntervalMs, vanta::kCycleFirstTickMs);
    EXPECT_EQ(ui.countdown, 3);

    std::vector<int> refreshes;
    for (int tick = 0; tick < 8; ++tick) {
        const bool busy = tick == 2 || tick == 3;
        vanta::state().OperateEnable = !busy;
        const std::size_t before = lib.runs.size();
        vanta::TimerCycle_Timer();
        if (busy) {
            EXPECT_EQ(ui.timerIntervalMs, vanta::kCycleRetryMs);
            vanta::state().OperateEnable = true;
        } else {
            EXPECT_EQ(ui.timerIntervalMs, vanta::kCycleIntervalMs);
        }
        if (lib.runs.size() > before)
            refreshes.push_back(tick);
    }
    // No projector registered: still a refresh with its texts; busy ticks
    // are not counted.
    EXPECT_EQ(refreshes, (std::vector<int>{0, 5}));
    EXPECT_FALSE(vanta::state().FirstReload);
    EXPECT_EQ(ui.statusTexts[0], "Getting Status...");
    EXPECT_EQ(ui.statusTexts[1], "Done");
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_TRUE(ui.exitEnabled);
    EXPECT_FALSE(ui.busy);
}

TEST_F(Cycle, ReloadCycleOneRefreshesAtEveryIdleTick)
{
    vanta::settings().ReloadCycle = 1;
    vanta::startRefreshCycle();
    for (int tick = 0; tick < 3; ++tick)
        vanta::TimerCycle_Timer();
    EXPECT_EQ(lib.runs.size(), 12u);
}

TEST_F(Cycle, RefreshStatusKeepsThePeriodAndTheFirstRefreshFlag)
{
    setFleet({on()});
    vanta::settings().ReloadCycle = 10;
    ui.countdown = 9;
    ui.timerCalls.clear();
    vanta::MenuReload_Click();
    EXPECT_EQ(lib.runs, (std::vector<int>{2, 13, 5, 15}));
    EXPECT_EQ(ui.countdown, 9);
    EXPECT_TRUE(ui.timerEnabled);
    EXPECT_EQ(ui.timerIntervalMs, 60000);
    EXPECT_EQ(ui.timerCalls, (std::vector<std::string>{"disable", "interval 60000", "countdown 9", "enable"}));
    EXPECT_TRUE(vanta::state().FirstReload);
    EXPECT_EQ(ui.statusTexts.back(), "Done");
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_TRUE(ui.exitEnabled);

    // The timed refresh still comes at the next tick.
    vanta::TimerCycle_Timer();
    EXPECT_EQ(ui.countdown, 10);
    vanta::TimerCycle_Timer();
    EXPECT_EQ(lib.runs.size(), 8u);
    EXPECT_EQ(ui.countdown, 1);

    // While busy the command does nothing.
    vanta::state().OperateEnable = false;
    vanta::MenuReload_Click();
    EXPECT_EQ(lib.runs.size(), 8u);
}

TEST_F(Cycle, ClickDuringARefreshFindsTheConsoleBusy)
{
    setFleet({on()});
    int clicksRun = 0;
    ui.onPendingEvents = [&] {
        // A queued click on Refresh Status and a tick that fell due.
        vanta::MenuReload_Click();
        vanta::TimerCycle_Timer();
        ++clicksRun;
    };
    vanta::settings().ReloadCycle = 1;
    vanta::startRefreshCycle();
    vanta::TimerCycle_Timer();
    EXPECT_EQ(clicksRun, 1);
    EXPECT_EQ(lib.runs.size(), 4u);
    // The tick delivered during the refresh set the retry; the tick handler
    // itself set the full minute before the refresh began.
    EXPECT_EQ(ui.timerIntervalMs, vanta::kCycleRetryMs);
    EXPECT_TRUE(vanta::state().OperateEnable);
}

} // namespace
