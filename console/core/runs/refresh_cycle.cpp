#include "console/core/runs/refresh_cycle.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/operation_frame.h"
#include "console/core/runs/schedule_runner.h"
#include "console/core/runs/status_runners.h"
#include "console/core/runs/window_wait.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"

#include <chrono>
#include <exception>

namespace vanta {

void refreshAllStatus()
{
    MainWindowLink& window = mainWindow();
    // With no projector registered every run below has no entries.
    window.SetAllProjInfo();
    window.setStatusText(pickLang(settings().LangKind, "状態更新中...", "Getting Status..."));
    ReloadPower(CMD_POWER_STATUS);
    // The later queries of this refresh start from the power query's
    // statuses, so a projector that could not be connected is skipped.
    SaveLastStatus();
    ReloadInput(CMD_INPUT_STATUS);
    // The window keeps painting during this pause; the operator's input
    // waits, as during the runs.
    waitOffWindowThread(std::chrono::milliseconds(kMuteQueryPauseMs));
    ReloadMute(CMD_MUTE_STATUS);
    ReloadLamp();
    window.processPendingEvents();
}

void TimerCycle_Timer()
{
    MainWindowLink& window = mainWindow();
    ConsoleState& s = state();
    if (!s.OperateEnable) {
        // Busy: try again in a second; this tick is not counted.
        window.setCycleTimerInterval(kCycleRetryMs);
        return;
    }
    s.OperateEnable = false;
    try {
        window.setCycleTimerInterval(kCycleIntervalMs);
        const int count = window.cycleCountdown();
        if (count == settings().ReloadCycle) {
            window.setBusyPointer(true);
            window.setExitEnabled(false);
            refreshAllStatus();
            s.FirstReload = false;
            window.setStatusText(pickLang(settings().LangKind, kDoneJp, kDoneEn));
            window.setCycleCountdown(1);
        } else {
            window.setCycleCountdown(count + 1);
        }
        ExecSchedule();
    } catch (const std::exception&) {
        // The rest of the tick is left; the countdown keeps its value, so a
        // refresh that was due comes again at the next idle tick.
    }
    window.setBusyPointer(false);
    window.setExitEnabled(true);
    s.OperateEnable = true;
}

void MenuReload_Click()
{
    // Pauses the cycle (keeping its countdown), refreshes, shows "Done" and
    // restores the idle state however the refresh ended. FirstReload and the
    // schedule are left alone.
    OperationFrame frame(OperationOptions::refresh(std::string(), true));
    if (!frame)
        return;
    try {
        refreshAllStatus();
    } catch (const std::exception&) {
        // The rest of the refresh is left without a message: the runners have
        // reported their projectors' failures already, and the frame still
        // shows "Done" and gives the idle state and the timer back.
    }
}

void startRefreshCycle()
{
    MainWindowLink& window = mainWindow();
    window.setCycleCountdown(settings().ReloadCycle);
    window.setCycleTimerInterval(kCycleFirstTickMs);
    window.setCycleTimerEnabled(true);
    scheduleClock().ScheStarted = false;
}

} // namespace vanta
