#include "console/core/runs/operation_frame.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"

namespace vanta {

void StopTimerCycle()
{
    MainWindowLink& window = mainWindow();
    window.setCycleTimerEnabled(false);
    state().SavedCntCycle = static_cast<std::int16_t>(window.cycleCountdown());
}

void StartTimerCycle()
{
    MainWindowLink& window = mainWindow();
    window.setCycleTimerInterval(kCycleIntervalMs);
    window.setCycleCountdown(state().SavedCntCycle);
    window.setCycleTimerEnabled(true);
}

OperationFrame::OperationFrame(OperationOptions options) : options_(std::move(options))
{
    if (!state().OperateEnable)
        return;
    entered_ = true;
    if (options_.pauseTimer)
        StopTimerCycle();
    state().OperateEnable = false;
    MainWindowLink& window = mainWindow();
    window.setBusyPointer(true);
    if (options_.disableExit)
        window.setExitEnabled(false);
    if (!options_.statusText.empty())
        window.setStatusText(options_.statusText);
}

OperationFrame::~OperationFrame()
{
    if (!entered_)
        return;
    // Closing steps run however the work ended, so the idle flag, the pointer
    // and the timer are always restored. Events queued meanwhile run while the
    // console still counts as busy, so they do nothing.
    MainWindowLink& window = mainWindow();
    try {
        window.processPendingEvents();
    } catch (...) {
        // A destructor must not throw, and the closing steps below must run:
        // a handler that failed while the console was busy did nothing anyway.
    }
    if (options_.showDone)
        window.setStatusText(pickLang(settings().LangKind, kDoneJp, kDoneEn));
    window.setBusyPointer(false);
    if (options_.disableExit)
        window.setExitEnabled(true);
    state().OperateEnable = true;
    if (options_.pauseTimer)
        StartTimerCycle();
}

} // namespace vanta
