// The one way a test waits for what another thread or process does in its own
// time: ask until the answer comes, for at most a limit. It returns the moment
// the answer comes, so only a test about to fail waits its limit out. Where
// the test can be told instead (a hook, a condition variable), it is told.
// A test on the window's thread waits with QTest::qWaitFor instead, which
// keeps the window's event loop turning while it asks.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// Asks `ready` every `step` until it holds, for at most `limit`, and once more
// when the limit has passed (so a limit of 0 asks once): whether it held.
template <typename Ready>
bool waitUntil(Ready ready, std::chrono::milliseconds limit,
               std::chrono::milliseconds step = std::chrono::milliseconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        std::this_thread::sleep_for(step);
    }
    return ready();
}

} // namespace testsupport
