/*
 * Checks the console's shared state in vanta::state(): its start-up values, the OperationFrame
 * guard that marks the console busy and pauses the refresh timer, the lamp-check and projector
 * tables, and the last-status record keyed by MAC text. The fixture resets the state and the
 * settings before each test and resets the state again after it, so no test sees another's
 * changes. The fake UI records every timer call, status text and message box the code asks for.
 * The tests check those records to see what the window was told, and in what order.
 */
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/operation_frame.h"
#include "support/fake_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// The state is global, so it is reset on both sides of every test. This keeps flags such as
// OperateEnable, left false by a failing test, from leaking into the next one.
class ConsoleStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vanta::resetConsoleState();
        // Default-constructed settings give the English texts that the pause test expects
        // ("Done"). Tests that want Japanese set LangKind to 0 themselves.
        vanta::settings() = vanta::Settings{};
    }
    void TearDown() override { vanta::resetConsoleState(); }
    // Records timer calls, status texts, message boxes and busy flags. It also lets a test hook
    // the point where queued window events run.
    testsupport::FakeUi ui;
};

TEST_F(ConsoleStateTest, StartUpValues)
{
    const auto& s = vanta::state();
    EXPECT_TRUE(s.OperateEnable);
    EXPECT_TRUE(s.FirstReload);
    EXPECT_FALSE(s.MuteNotReady);
    EXPECT_FALSE(s.PopupMenuOpen);
    for (bool asc : s.SortAscFlag)
        EXPECT_TRUE(asc);
    for (const auto& group : s.GroupScheTbl) {
        EXPECT_TRUE(group.Name.empty());
        for (const auto& day : group.Day) {
            EXPECT_TRUE(day.OnPending);
            EXPECT_TRUE(day.OffPending);
            EXPECT_EQ(day.EnableOn, 0);
            EXPECT_TRUE(day.OnTime.empty());
        }
    }
    // Only the projector rows up to kMaxProjectors get the start value; the row past them is
    // checked separately below.
    for (int row = 0; row < vanta::kMaxProjectors; ++row) {
        EXPECT_EQ(s.ProjInfoTbl[row].cur, vanta::ProjState::startValue());
        EXPECT_EQ(s.ProjInfoTbl[row].prev, vanta::ProjState::startValue());
    }
    // The spare record keeps its cleared value.
    EXPECT_EQ(s.ProjInfoTbl[200].cur, vanta::ProjState{});
    // An empty lamp-check slot holds -1 as its row number and 0 as its code, in both the current
    // and the previous copy.
    for (const auto& info : s.LampChkList) {
        for (int slot = 0; slot < vanta::kLampChkSlots; ++slot) {
            EXPECT_EQ(info.cur.number[slot], -1);
            EXPECT_EQ(info.prev.code[slot], 0);
        }
    }
    for (const auto& row : s.LastStatusTbl)
        EXPECT_FALSE(row.used);
}

// ---- Operation frame ------------------------------------------------------

TEST_F(ConsoleStateTest, FrameDoesNothingWhileBusy)
{
    // OperateEnable false stands for a frame already running. The new frame must not enter, and it
    // must touch nothing: no timer call, no status text, no busy flag, and the flag stays false
    // after it ends.
    vanta::state().OperateEnable = false;
    ui.countdown = 4;
    {
        vanta::OperationFrame frame;
        EXPECT_FALSE(frame.entered());
    }
    EXPECT_FALSE(vanta::state().OperateEnable);
    EXPECT_TRUE(ui.timerCalls.empty());
    EXPECT_TRUE(ui.statusTexts.empty());
    EXPECT_FALSE(ui.busy);
}

TEST_F(ConsoleStateTest, FramePausesAndResumesKeepingCountdown)
{
    ui.countdown = 7;
    {
        // Here the second argument is true and the timer is paused: it is disabled and the
        // countdown is saved in SavedCntCycle (7 here). The refresh tick test below passes false
        // and sees no timer call at all.
        vanta::OperationFrame frame(vanta::OperationOptions::refresh("Working", true));
        ASSERT_TRUE(frame.entered());
        EXPECT_FALSE(vanta::state().OperateEnable);
        EXPECT_TRUE(ui.busy);
        EXPECT_FALSE(ui.exitEnabled);
        EXPECT_FALSE(ui.timerEnabled);
        EXPECT_EQ(vanta::state().SavedCntCycle, 7);
        ui.countdown = 0; // the window may have changed it meanwhile
    }
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_FALSE(ui.busy);
    EXPECT_TRUE(ui.exitEnabled);
    EXPECT_TRUE(ui.timerEnabled);
    // The countdown comes back from SavedCntCycle (7), not from the window's value at exit (0). A
    // change made while the frame was open is therefore overwritten.
    EXPECT_EQ(ui.countdown, 7);
    EXPECT_EQ(ui.timerIntervalMs, 60000);
    // On exit the interval is set before the saved countdown, and the timer is enabled last, so it
    // restarts with both values already in place.
    const std::vector<std::string> calls{"disable", "interval 60000", "countdown 7", "enable"};
    EXPECT_EQ(ui.timerCalls, calls);
    EXPECT_EQ(ui.statusTexts.back(), "Done");
}

TEST_F(ConsoleStateTest, FrameRestoresEverythingWhenTheWorkThrows)
{
    // LangKind 0 selects the Japanese texts, so the closing status text checked below is the
    // Japanese form of "Done".
    ui.countdown = 3;
    vanta::settings().LangKind = 0;
    EXPECT_THROW(
        {
            vanta::OperationFrame frame(vanta::OperationOptions::command("x"));
            throw std::runtime_error("work failed");
        },
        std::runtime_error);
    // The frame's destructor runs while the exception unwinds, so the idle flag, busy state, timer
    // and countdown are all restored even though the work never finished.
    EXPECT_TRUE(vanta::state().OperateEnable);
    EXPECT_FALSE(ui.busy);
    EXPECT_TRUE(ui.timerEnabled);
    EXPECT_EQ(ui.countdown, 3);
    EXPECT_EQ(ui.statusTexts.back(), "完了");
}

TEST_F(ConsoleStateTest, QueuedEventsFindTheConsoleBusyAndTickKeepsTimer)
{
    // The refresh tick does not pause the timer; a click queued during the
    // work runs while the frame still holds the idle flag and does nothing.
    int clicksRun = 0;
    // The fake UI runs this hook when the frame lets queued events run. The nested frame then
    // finds OperateEnable still false and does not enter.
    ui.onPendingEvents = [&] {
        vanta::OperationFrame click;
        if (click)
            ++clicksRun;
    };
    {
        vanta::OperationFrame tick(vanta::OperationOptions::refresh("", false));
        ASSERT_TRUE(tick);
    }
    EXPECT_EQ(clicksRun, 0);
    // Queued events ran exactly once during the tick, and the click inside them counted nothing.
    EXPECT_EQ(ui.pendingEventRuns, 1);
    EXPECT_TRUE(ui.timerCalls.empty());
    EXPECT_TRUE(vanta::state().OperateEnable);
    // After the tick the same click works.
    ui.onPendingEvents = nullptr;
    // Once the tick's frame has ended, OperateEnable is true again, so a fresh frame enters.
    vanta::OperationFrame click;
    EXPECT_TRUE(click.entered());
}

// ---- Lamp-check list ------------------------------------------------------

TEST_F(ConsoleStateTest, RotateLampChkListAndSlot)
{
    auto& power = vanta::state().LampChkList[vanta::LAMP_CHK_POWER];
    power.cur.number[3] = 5;
    power.cur.code[3] = -14;
    power.cur.number[4] = 6;
    power.cur.code[4] = 0;
    vanta::RotateLampChkSlot(vanta::LAMP_CHK_POWER, 4); // no warning: untouched
    EXPECT_EQ(power.cur.number[4], 6);
    // Rotating one slot copies the current number and code into the previous copy, then empties
    // the current copy to -1 and 0.
    vanta::RotateLampChkSlot(vanta::LAMP_CHK_POWER, 3);
    EXPECT_EQ(power.prev.number[3], 5);
    EXPECT_EQ(power.prev.code[3], -14);
    EXPECT_EQ(power.cur.number[3], -1);
    EXPECT_EQ(power.cur.code[3], 0);

    // Rotating the whole group does the same for every slot, including slot 3, which was already
    // emptied.
    vanta::RotateLampChkList(vanta::LAMP_CHK_POWER);
    EXPECT_EQ(power.prev.number[4], 6);
    EXPECT_EQ(power.cur.number[4], -1);
    EXPECT_EQ(power.prev.number[3], -1); // rotated again from the emptied cur

    // Out-of-range group or slot is ignored, never written.
    vanta::RotateLampChkSlot(4, 0);
    vanta::RotateLampChkSlot(0, 200);
    vanta::RotateLampChkList(-1);
}

TEST_F(ConsoleStateTest, DelLampChkInfoClearsRowAndRenumbersHigherRows)
{
    auto& mute = vanta::state().LampChkList[vanta::LAMP_CHK_MUTE];
    mute.cur.number[0] = 2;
    mute.cur.code[0] = -14;
    mute.prev.number[0] = 2;
    mute.cur.number[1] = 5;
    mute.prev.number[1] = 5;
    mute.cur.number[2] = 1;
    // Deleting row 2 empties every slot that holds row 2, in both copies. Slots holding a higher
    // row are renumbered down by one (5 becomes 4), and lower rows (1) stay as they are.
    vanta::DelLampChkInfo(2);
    EXPECT_EQ(mute.cur.number[0], -1);
    EXPECT_EQ(mute.cur.code[0], 0);
    EXPECT_EQ(mute.prev.number[0], -1);
    EXPECT_EQ(mute.cur.number[1], 4);
    EXPECT_EQ(mute.prev.number[1], 4);
    EXPECT_EQ(mute.cur.number[2], 1);
    // The lookup returns the slot that holds the given row, or -1 when no slot holds it.
    EXPECT_EQ(vanta::GetLampChkListIndex(vanta::LAMP_CHK_MUTE, 4), 1);
    EXPECT_EQ(vanta::GetLampChkListIndex(vanta::LAMP_CHK_MUTE, 2), -1);
    // Empty slots hold -1; row -1 must not find them.
    EXPECT_EQ(vanta::GetLampChkListIndex(vanta::LAMP_CHK_MUTE, -1), -1);
    // kLampChkGroups is one past the last group, so the lookup refuses it and returns -1.
    EXPECT_EQ(vanta::GetLampChkListIndex(vanta::kLampChkGroups, 4), -1);
}

TEST_F(ConsoleStateTest, DelProjInfoRowMovesFollowingRowsUp)
{
    auto& s = vanta::state();
    s.ProjInfoTbl[4].cur.power = 1;
    s.ProjInfoTbl[5].cur.lampTime = "012345";
    s.CurStateBak[5].mute = 0;
    s.ProjInfoTbl[199].cur.input = 3;
    // Deleting row 4 moves rows 5 to 199 up by one, together with their CurStateBak entries. The
    // last projector row, 199, gets the start value again, and the spare row 200 keeps its cleared
    // value.
    vanta::delProjInfoRow(4);
    EXPECT_EQ(s.ProjInfoTbl[4].cur.lampTime, "012345");
    EXPECT_EQ(s.CurStateBak[4].mute, 0);
    EXPECT_EQ(s.ProjInfoTbl[198].cur.input, 3);
    EXPECT_EQ(s.ProjInfoTbl[199].cur, vanta::ProjState::startValue());
    EXPECT_EQ(s.ProjInfoTbl[200].cur, vanta::ProjState{});
    vanta::delProjInfoRow(200); // not a projector row: nothing happens
    EXPECT_EQ(s.ProjInfoTbl[4].cur.lampTime, "012345");
}

// ---- Last status ----------------------------------------------------------

void setDevice(int index, const char* mac)
{
    // The entry is zeroed first and at most size-1 bytes are copied, so the MAC text always ends
    // in a zero byte.
    auto& dev = vanta::state().xportInfo.entries[index];
    std::memset(&dev, 0, sizeof dev);
    std::strncpy(dev.mac, mac, sizeof dev.mac - 1);
}

// Rebuilds the run list from scratch, with count reset to 0, so entries from an earlier call are
// not counted.
void runList(std::initializer_list<std::pair<int, int>> entries) // (xportIndex, status)
{
    auto& list = vanta::state().issueList;
    list.count = 0;
    for (const auto& [xport, status] : entries) {
        list.entries[list.count].xportIndex = xport;
        list.entries[list.count].status = status;
        ++list.count;
    }
}

TEST_F(ConsoleStateTest, SaveLastStatusAndLookupStopAtFirstUnusedRow)
{
    const char* macs[] = {"00-00-00-00-00-01", "00-00-00-00-00-02", "00-00-00-00-00-03", "00-00-00-00-00-04",
                          "00-00-00-00-00-05"};
    for (int i = 0; i < 5; ++i)
        setDevice(i, macs[i]);
    runList({{0, 1}, {1, -17}, {2, 0}, {3, 1}, {4, -17}});
    // Each run-list entry's device MAC and status are saved into LastStatusTbl, in list order.
    vanta::SaveLastStatus();
    std::int32_t status = 0;
    ASSERT_TRUE(vanta::findLastStatus(macs[4], status));
    EXPECT_EQ(status, -17);

    // A refresh over 3 after one over 5: rows 3 and 4 unused, not found.
    runList({{0, 1}, {1, 0}, {2, -17}});
    vanta::SaveLastStatus();
    EXPECT_FALSE(vanta::findLastStatus(macs[4], status));
    ASSERT_TRUE(vanta::findLastStatus(macs[2], status));
    EXPECT_EQ(status, -17);
    // Exact comparison: another letter case is a different MAC text.
    setDevice(0, "00-aa-00-00-00-01");
    runList({{0, 1}});
    vanta::SaveLastStatus();
    EXPECT_FALSE(vanta::findLastStatus("00-AA-00-00-00-01", status));
    // Well-formed run lists raise no message box.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ConsoleStateTest, SaveLastStatusRefusesABrokenRunList)
{
    runList({{0, 1}});
    // Index 900 points outside the device table. Saving shows one error box and marks no row used,
    // so nothing from the list is kept.
    vanta::state().issueList.entries[0].xportIndex = 900;
    vanta::SaveLastStatus();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Settings");
    EXPECT_FALSE(vanta::state().LastStatusTbl[0].used);
}

} // namespace
