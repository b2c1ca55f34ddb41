// Holds the window's thread where a busy machine may hold it: between starting
// a piece of work off it and waiting for that work. The hold lasts until the
// work's first call back to the window's thread is queued, so a call the work
// makes at once is certain to come before the window's thread waits.
#pragma once

#include "console/core/runs/window_wait.h"
#include "support/wait_until.h"

#include <chrono>

namespace testsupport {

class WindowThreadHeldAtStart {
public:
    WindowThreadHeldAtStart()
    {
        // Asked every millisecond, as every piece of work a test starts waits
        // here. Only a test about to fail (a call made in place is never
        // queued) waits the limit out.
        vanta::setWorkStartedHook([] {
            waitUntil([] { return vanta::carriedCallsWaiting() > 0; }, std::chrono::seconds(10),
                      std::chrono::milliseconds(1));
        });
    }
    ~WindowThreadHeldAtStart() { vanta::setWorkStartedHook({}); }
    WindowThreadHeldAtStart(const WindowThreadHeldAtStart&) = delete;
    WindowThreadHeldAtStart& operator=(const WindowThreadHeldAtStart&) = delete;
};

} // namespace testsupport
