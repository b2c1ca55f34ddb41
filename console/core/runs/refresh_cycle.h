// The refresh cycle: the main window's timer TimerCycle ticks about once a
// minute; every ReloadCycle-th idle tick refreshes the status of every
// registered projector (power, input, mute, lamp time), and every idle tick
// then runs the weekly schedules. A tick that finds the console busy retries
// one second later. The handlers are plain functions over the main window's
// link (timer, countdown CntCycle, pointer, status bar), so tests drive them
// with a stand-in window and a fake clock.
#pragma once

namespace vanta {

inline constexpr int kCycleFirstTickMs = 10;
inline constexpr int kCycleRetryMs = 1000;
inline constexpr int kMuteQueryPauseMs = 500;

// The status refresh sequence over every registered projector: build the
// lists, power query, save its statuses, input query, 500 ms, mute query,
// lamp query, pending window events.
void refreshAllStatus();

// A tick of TimerCycle.
void TimerCycle_Timer();

// The "Refresh Status" command.
void MenuReload_Click();

// Start-up: the countdown at ReloadCycle (so the first tick refreshes), the
// first tick in 10 ms, the timer running; the schedule's start-up pass still
// to come. The start-up minute itself was taken as the load began
// (initScheduleClock).
void startRefreshCycle();

} // namespace vanta
