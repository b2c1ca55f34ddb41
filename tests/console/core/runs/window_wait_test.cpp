// Work kept off the window's thread and the calls it carries back, with a
// window loop of the test's own (no Qt): each call is made on the window's
// thread, whenever it comes. Built in the ThreadSanitizer tree too, so a call
// made on the wrong thread also shows there as a race.
#include "console/core/runs/window_wait.h"
#include "support/held_window_thread.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The window's thread waits here for a wake, as the event loop waits for an
// event; a wake that comes before the wait is kept, as the event loop keeps it.
class WakeOnlyLoop final : public vanta::WindowLoopLink {
public:
    void handleEventsHeld(bool waitForOne) override
    {
        std::unique_lock lock(mutex_);
        if (waitForOne)
            woken_.wait(lock, [this] { return wakes_ > 0; });
        wakes_ = 0;
    }
    void wake() override
    {
        {
            const std::lock_guard lock(mutex_);
            ++wakes_;
        }
        woken_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0; // guarded by mutex_
};

class WindowWaitTest : public ::testing::Test {
protected:
    WindowWaitTest() { vanta::setWindowLoopLink(&loop_); }
    ~WindowWaitTest() override { vanta::setWindowLoopLink(nullptr); }

    WakeOnlyLoop loop_;
    const std::thread::id window_ = std::this_thread::get_id();
};

// The window's thread is held after starting the work until the work's first
// call is queued: the calls the work makes at once are still made on the
// window's thread, in the order made.
TEST_F(WindowWaitTest, CallsTheWorkMakesAtOnceAreMadeOnTheWindowThread)
{
    const testsupport::WindowThreadHeldAtStart held;
    std::vector<std::pair<int, std::thread::id>> made;
    vanta::runOffWindowThread([&] {
        for (int i = 0; i < 3; ++i)
            vanta::callOnWindowThread([&, i] { made.emplace_back(i, std::this_thread::get_id()); });
    });
    const std::vector<std::pair<int, std::thread::id>> expected{{0, window_}, {1, window_}, {2, window_}};
    EXPECT_EQ(made, expected);
}

// A call from a thread no wait is running for is queued for the window's
// thread, never made on the caller's: the next wait makes it.
TEST_F(WindowWaitTest, CallMadeWhileNoWaitRunsWaitsForTheWindowThread)
{
    std::atomic<bool> made{false};
    std::thread::id madeOn;
    std::thread caller([&] {
        vanta::callOnWindowThread([&] { madeOn = std::this_thread::get_id(); });
        made = true;
    });
    testsupport::waitUntil([&] { return made.load() || vanta::carriedCallsWaiting() > 0; }, std::chrono::seconds(10));
    EXPECT_FALSE(made.load());
    vanta::runOffWindowThread([] {});
    caller.join();
    EXPECT_EQ(madeOn, window_);
}

// Work abandoned at the end may call back after the window's loop is gone,
// while the program winds down: the call is queued and never made, as under
// the loop. The end cannot be undone, so this runs in a process of its own.
void callAfterTheLoopIsGone()
{
    {
        WakeOnlyLoop loop;
        vanta::setWindowLoopLink(&loop);
        vanta::markConsoleEnding();
        vanta::setWindowLoopLink(nullptr);
    }
    std::atomic<bool> made{false};
    std::thread([&made] { vanta::callOnWindowThread([&made] { made = true; }); }).detach();
    testsupport::waitUntil([&made] { return made.load() || vanta::carriedCallsWaiting() > 0; },
                           std::chrono::seconds(10));
    std::_Exit(!made.load() && vanta::carriedCallsWaiting() == 1 ? 0 : 1);
}

TEST(WindowWaitEnd, CallsOffTheWindowThreadAreNeverMadeOnceTheLoopIsGone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(callAfterTheLoopIsGone(), ::testing::ExitedWithCode(0), "");
}

} // namespace
