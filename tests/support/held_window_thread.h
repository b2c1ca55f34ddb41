// Holds the window's thread where a busy machine may hold it: between starting
// a piece of work off it and waiting for that work. The hold lasts until the
// work's first call back to the window's thread is queued, so a call the work
// makes at once is certain to come before the window's thread waits.
#pragma once

#include "console/core/runs/window_wait.h"

#include <chrono>
#include <thread>

namespace testsupport {

// Waits on the calling thread until `ready` holds, for at most `limit`: it
// returns the moment `ready` holds, so only a test about to fail (a call made
// in place is never queued) waits the limit out.
template <typename Ready> void waitUntil(Ready ready, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class WindowThreadHeldAtStart {
public:
    WindowThreadHeldAtStart()
    {
        vanta::setWorkStartedHook([] { waitUntil([] { return vanta::carriedCallsWaiting() > 0; }); });
    }
    ~WindowThreadHeldAtStart() { vanta::setWorkStartedHook({}); }
    WindowThreadHeldAtStart(const WindowThreadHeldAtStart&) = delete;
    WindowThreadHeldAtStart& operator=(const WindowThreadHeldAtStart&) = delete;
};

} // namespace testsupport
