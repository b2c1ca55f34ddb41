#include "console/core/window_wait.h"

#include "console/core/core_clock.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace vanta {
namespace {

// One call carried to the window's thread; it lives on the caller's stack,
// which waits until `done`.
struct Carried {
    const std::function<void()>* call = nullptr;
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
            const std::lock_guard lock(g_mutex);
            if (g_carried.empty() || g_ending.load())
                return;
            carried = g_carried.front();
            g_carried.pop_front();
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
    g_windowThread.store(link ? std::this_thread::get_id() : std::thread::id{});
    g_loop.store(link);
}

void runOffWindowThread(const std::function<void()>& work)
{
    WindowLoopLink* loop = g_loop.load();
    if (loop == nullptr || !onWindowThread()) {
        work();
        return;
    }

    auto outcome = std::make_shared<Outcome>();
    outcome->work = work;
    std::thread worker([outcome, loop] {
        try {
            outcome->work();
        } catch (...) {
            outcome->error = std::current_exception();
        }
        {
            const std::lock_guard lock(g_mutex);
            outcome->done = true;
        }
        loop->wake();
    });

    {
        const HeldDepth held;
        try {
            for (;;) {
                runCarried();
                {
                    const std::lock_guard lock(g_mutex);
                    if (outcome->done)
                        break;
                }
                loop->handleEventsHeld(true);
            }
        } catch (...) {
            // Never expected from the event loop; the work goes on alone.
            worker.detach();
            throw;
        }
    }
    worker.join();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
}

void waitOffWindowThread(std::chrono::milliseconds duration)
{
    runOffWindowThread([duration] { clock().sleepFor(duration); });
}

void callOnWindowThread(const std::function<void()>& call)
{
    WindowLoopLink* loop = g_loop.load();
    if (loop == nullptr || onWindowThread() || g_heldDepth.load() == 0) {
        call();
        return;
    }
    Carried carried;
    carried.call = &call;
    std::unique_lock lock(g_mutex);
    g_carried.push_back(&carried);
    lock.unlock();
    loop->wake();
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

bool heldWaitRunning()
{
    return g_heldDepth.load() > 0;
}

void markConsoleEnding()
{
    g_ending.store(true);
}

bool consoleEnding()
{
    return g_ending.load();
}

} // namespace vanta
