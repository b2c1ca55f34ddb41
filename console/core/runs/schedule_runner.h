// The weekly power schedules: at the end of every idle refresh-cycle tick the
// schedule runner switches on, then off, each group whose time of today has
// come, catching up a time that fell into a minute without an idle tick. A
// time that had passed when the console started, or before midnight, is not
// sent.
#pragma once

#include "console/core/console_state.h"
#include "platform/clock.h"

#include <string>

namespace vanta {

// What the main window keeps for the schedule between ticks.
struct ScheduleClock {
    // Set by the first ExecSchedule call (its start-up pass), never reset.
    bool ScheStarted = false;
    // Minute ("HH:MM") and date at which the main window was loaded.
    std::string LastTime = "00:00";
    int lastYear = 0;
    int lastMonth = 0;
    int lastDay = 0;
};

ScheduleClock& scheduleClock();

// Start-up: LastTime and LastDate from the reading taken as the load began
// (a message box during the start-up must not move it), ScheStarted false.
void initScheduleClock(const platform::WallTime& loadBegan);

// "HH:MM" of a wall-clock reading, zero-padded.
std::string hhmmText(const platform::WallTime& t);

// One call per idle tick (inside the tick's operation frame). Builds each due
// group's lists through the main window and runs ReloadPower(1) or (0).
void ExecSchedule();

} // namespace vanta
