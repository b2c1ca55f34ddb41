// The frame every long-running handler of the console runs in: it tests and
// clears the idle flag, pauses the refresh cycle (keeping its countdown),
// shows the hourglass, names the work in the status bar, and on leaving -
// however the work ended - lets queued events run, shows "Done" (unless the
// work shows it itself), restores the pointer and the Exit button, sets the
// idle flag and resumes the cycle.
#pragma once

#include <string>
#include <utility>

namespace vanta {

// Disables TimerCycle and keeps the countdown in SavedCntCycle.
void StopTimerCycle();
// Interval 60000 ms, the saved countdown back, timer enabled (in this order).
void StartTimerCycle();

struct OperationOptions {
    // Handlers the operator starts pause the cycle; the cycle tick does not.
    bool pauseTimer = true;
    // The refresh handlers also disable the Exit button while they run.
    bool disableExit = false;
    // Status bar text naming the work (empty: left as it is).
    std::string statusText;
    // Show "完了"/"Done" at the end, however the work ended. Work that must
    // not claim success after a failure sets this false and shows it itself.
    bool showDone = true;

    // A command the operator started: the cycle is paused over it.
    static OperationOptions command(std::string text = {})
    {
        OperationOptions o;
        o.statusText = std::move(text);
        return o;
    }
    // A status refresh: Exit disabled; the cycle tick itself does not pause
    // the timer, the Refresh Status command does.
    static OperationOptions refresh(std::string text, bool pauseTimer)
    {
        OperationOptions o;
        o.pauseTimer = pauseTimer;
        o.disableExit = true;
        o.statusText = std::move(text);
        return o;
    }
};

class OperationFrame {
public:
    // Enters the frame when the console is idle; otherwise does nothing and
    // entered() is false.
    explicit OperationFrame(OperationOptions options = {});
    ~OperationFrame();
    OperationFrame(const OperationFrame&) = delete;
    OperationFrame& operator=(const OperationFrame&) = delete;

    bool entered() const { return entered_; }
    explicit operator bool() const { return entered_; }

private:
    OperationOptions options_;
    bool entered_ = false;
};

} // namespace vanta
