#include "console/core/runs/window_wait.h"

#include "console/core/core_clock.h"
#include "console/core/runs/end_notes.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vanta {
namespace {

// One call carried to the window's thread; it lives on the caller's stack,
// which waits until `done`.
struct Carried {
    const std::function<void()>* call = nullptr;
    bool fromEndWork = false; // made by work started during the end
    bool done = false;
    std::exception_ptr error;
};

// The outcome of one piece of work, shared with its thread, which may
// outlive the wait when the console ends under it.
struct Outcome {
    std::function<void()> work;
    bool done = false;
    std::exception_ptr error;
};

std::mutex g_mutex;
std::condition_variable g_carriedDone;
std::deque<Carried*> g_carried; // guarded by g_mutex
std::atomic<WindowLoopLink*> g_loop{nullptr};
std::atomic<std::thread::id> g_windowThread{};
std::atomic<int> g_heldDepth{0};
std::atomic<bool> g_ending{false};
std::atomic<std::chrono::steady_clock::rep> g_endDeadline{0};

// Set on each work thread: the work was started once the end had begun.
thread_local bool t_endWork = false;

// Test seam: runs on the window's thread between starting a piece of work and
// waiting for it.
std::function<void()> g_workStartedHook; // window thread only

// Longest stretch keepWindowAnswering lets pass without handling events.
constexpr auto kAnswerEvery = std::chrono::milliseconds(20);
std::chrono::steady_clock::time_point g_lastAnswered{}; // window thread only

bool onWindowThread()
{
    return std::this_thread::get_id() == g_windowThread.load();
}

// Window thread: makes the calls carried over so far, in the order made.
void runCarried()
{
    for (;;) {
        Carried* carried = nullptr;
        {
            // During the end only the calls of work started for the end are
            // made; the others stay queued for good.
            const std::lock_guard lock(g_mutex);
            const bool ending = g_ending.load();
            const auto next = std::find_if(g_carried.begin(), g_carried.end(),
                                           [ending](const Carried* c) { return !ending || c->fromEndWork; });
            if (next == g_carried.end())
                return;
            carried = *next;
            g_carried.erase(next);
        }
        try {
            (*carried->call)();
        } catch (...) {
            carried->error = std::current_exception();
        }
        {
            const std::lock_guard lock(g_mutex);
            carried->done = true;
        }
        g_carriedDone.notify_all();
    }
}

// Wakes the window's wait from any thread, as long as a loop is installed:
// work left running at the end may finish after the loop is gone.
void wakeWindow()
{
    if (WindowLoopLink* loop = g_loop.load())
        loop->wake();
}

// The end has begun and its budget for work is spent.
bool pastEndBudget()
{
    return g_ending.load() && std::chrono::steady_clock::now().time_since_epoch().count() >= g_endDeadline.load();
}

class HeldDepth {
public:
    HeldDepth() { ++g_heldDepth; }
    ~HeldDepth() { --g_heldDepth; }
    HeldDepth(const HeldDepth&) = delete;
    HeldDepth& operator=(const HeldDepth&) = delete;
};

} // namespace

void setWindowLoopLink(WindowLoopLink* link)
{
    // The window's thread stays known once the loop is gone: work abandoned
    // at the end may still call back while the program winds down.
    if (link)
        g_windowThread.store(std::this_thread::get_id());
    g_loop.store(link);
}

bool runOffWindowThread(const std::function<void()>& work)
{
    return runOffWindowThread(work, InputWhileWaiting::Held);
}

bool runOffWindowThread(const std::function<void()>& work, InputWhileWaiting input)
{
    WindowLoopLink* loop = g_loop.load();
    if (loop == nullptr || !onWindowThread()) {
        work();
        return true;
    }

    // Work the end has no time left for is not started: a thread left
    // running it could outlive what the caller handed it.
    if (pastEndBudget())
        return false;
    const bool endWork = g_ending.load();
    auto outcome = std::make_shared<Outcome>();
    outcome->work = work;
    // The hold is up before the work can make its first call back, and stays
    // up until the wait below is over.
    const HeldDepth held;
    std::thread worker([outcome, endWork] {
        t_endWork = endWork;
        try {
            outcome->work();
        } catch (...) {
            outcome->error = std::current_exception();
        }
        {
            const std::lock_guard lock(g_mutex);
            outcome->done = true;
        }
        wakeWindow();
    });
    if (endWork) {
        // Wakes the wait below when the end's budget is spent.
        const std::chrono::steady_clock::time_point deadline{std::chrono::steady_clock::duration(g_endDeadline.load())};
        std::thread([deadline] {
            std::this_thread::sleep_until(deadline);
            wakeWindow();
        }).detach();
    }

    bool done = false;
    try {
        if (g_workStartedHook)
            g_workStartedHook();
        for (;;) {
            runCarried();
            {
                const std::lock_guard lock(g_mutex);
                done = outcome->done;
            }
            if (done || pastEndBudget())
                break;
            if (input == InputWhileWaiting::Taken)
                loop->handleEventsTakingInput(true);
            else
                loop->handleEventsHeld(true);
        }
    } catch (...) {
        // Never expected from the event loop; the work goes on alone.
        worker.detach();
        throw;
    }
    if (!done) {
        // The console ends: the work is left to the process's end.
        worker.detach();
        return false;
    }
    worker.join();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return true;
}

bool waitOffWindowThread(std::chrono::milliseconds duration)
{
    return runOffWindowThread([duration] { clock().sleepFor(duration); });
}

void callOnWindowThread(const std::function<void()>& call)
{
    // Off the window's thread a call is never made in place, whether a wait
    // runs or not: the call may show a window, and a window shown or painted
    // on another thread brings the console down. A wait makes it; work whose
    // wait is over (abandoned at the end) waits for good, also once the loop
    // is gone as the program winds down.
    WindowLoopLink* loop = g_loop.load();
    const bool windowGone = loop == nullptr && g_ending.load() && g_windowThread.load() != std::thread::id{};
    if ((loop == nullptr && !windowGone) || onWindowThread()) {
        call();
        return;
    }
    Carried carried;
    carried.call = &call;
    carried.fromEndWork = t_endWork;
    std::unique_lock lock(g_mutex);
    g_carried.push_back(&carried);
    lock.unlock();
    wakeWindow();
    lock.lock();
    g_carriedDone.wait(lock, [&carried] { return carried.done; });
    if (carried.error)
        std::rethrow_exception(carried.error);
}

void keepWindowAnswering()
{
    WindowLoopLink* loop = g_loop.load();
    if (loop == nullptr || !onWindowThread())
        return;
    // Real time, whatever clock the console runs on: this is about the
    // window, not about the work's timing.
    const auto now = std::chrono::steady_clock::now();
    if (now - g_lastAnswered < kAnswerEvery)
        return;
    {
        const HeldDepth held;
        loop->handleEventsHeld(false);
    }
    g_lastAnswered = std::chrono::steady_clock::now();
}

std::size_t carriedCallsWaiting()
{
    const std::lock_guard lock(g_mutex);
    return g_carried.size();
}

void setWorkStartedHook(std::function<void()> hook)
{
    g_workStartedHook = std::move(hook);
}

bool heldWaitRunning()
{
    return g_heldDepth.load() > 0;
}

void markConsoleEnding()
{
    if (g_ending.load())
        return;
    g_endDeadline.store((std::chrono::steady_clock::now() + kEndWorkBudget).time_since_epoch().count());
    g_ending.store(true);
    writeLiveEndNotes();
}

bool consoleEnding()
{
    return g_ending.load();
}

} // namespace vanta
