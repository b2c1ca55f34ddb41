// Long work off the window's thread. A library run, a probe or a fixed wait
// of the console takes seconds to minutes; done on the window's thread it
// would leave the window unpainted and deaf to the desktop for that long.
//
// runOffWindowThread starts the work on a thread of the console's own and
// keeps the window's thread in an event loop meanwhile: the loop repaints,
// shows status texts, answers the desktop and takes the end request, but
// holds back the operator's keys and clicks (and the window's timers) until
// the work has ended, so to the operator the console behaves exactly as if
// the window's thread had made the call itself. Calls the work makes back
// into the console (the library's callbacks) go through callOnWindowThread:
// they run on the window's thread, in the order made, and the work waits for
// each, as it would for a direct call.
//
// Every window uses these for its own runs and fixed waits: a remote
// controller's command, a test mail, the IP set-up's pauses.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace vanta {

// The window thread's event loop as the console core sees it. The Qt layer
// installs one at start-up; without one (tests of the core, tools) the work
// simply runs on the caller's thread.
class WindowLoopLink {
public:
    virtual ~WindowLoopLink() = default;
    // Window thread: handles the window events that are pending, except the
    // operator's input and timers, which stay queued; with `waitForOne`, waits
    // for one when none is pending, returning soon after wake().
    virtual void handleEventsHeld(bool waitForOne) = 0;
    // The same, but the operator's input is handled too (timers still wait):
    // for work whose window stays locked and modal while it runs, so input
    // can reach nothing but that window's close box.
    virtual void handleEventsTakingInput(bool waitForOne) { handleEventsHeld(waitForOne); }
    // Any thread: makes the running (or the next) handleEventsHeld return.
    virtual void wake() = 0;
};

// Installs the loop (nullptr removes it). Call on the window's thread: it is
// taken as the window's thread from then on.
void setWindowLoopLink(WindowLoopLink* link);

// Runs `work` on a thread of its own while the window's thread waits as
// described above; returns true when `work` has returned and rethrows what it
// threw. Without a loop, or when called off the window's thread, `work` runs
// right here.
//
// Once the console is ending, work started then (a window sending its last
// command as it closes) still gets its calls carried, but is waited for only
// until the end's budget (kEndWorkBudget after the end began) is spent; then
// it is abandoned and the result is false. Work that comes once the budget is
// spent is not started at all (false as well).
bool runOffWindowThread(const std::function<void()>& work);

// What the window's thread does with the operator's input while it waits.
enum class InputWhileWaiting {
    Held,  // queued until the work has ended (every run and wait of the console)
    Taken, // handled at once: the work's own window is locked and modal, and
           // a close asked for there must reach it (the test mail)
};
bool runOffWindowThread(const std::function<void()>& work, InputWhileWaiting input);

// A fixed wait on the console clock, kept off the window's thread the same
// way. False when the console's end cut it short.
bool waitOffWindowThread(std::chrono::milliseconds duration);

// What the end leaves to work that windows start while they close.
inline constexpr std::chrono::milliseconds kEndWorkBudget{5000};

// Runs `call` on the window's thread and returns when it has run, rethrowing
// what it threw. From the window's thread itself, or while no loop is
// installed (tests of the core, tools), `call` runs right here; from any other thread it is queued and
// made by the window's thread in runOffWindowThread, never in place. Once the
// console is ending, a call from work started before the end is never made
// and its caller waits for good: that work is abandoned. So is a call from
// another thread once the loop is gone at the end.
void callOnWindowThread(const std::function<void()>& call);

// Calls queued by callOnWindowThread and not yet made.
std::size_t carriedCallsWaiting();

// Test seam: `hook` runs on the window's thread in runOffWindowThread after
// the work has started and before the window's thread waits for it, as a busy
// machine may hold that thread there. An empty hook removes it.
void setWorkStartedHook(std::function<void()> hook);

// Window thread, during long work of its own (a runner storing and drawing
// the outcomes of 200 projectors): lets the window handle its pending events,
// held as during a wait, when it has not done so for a moment. Call it
// between steps that leave the tables consistent.
void keepWindowAnswering();

// True while the window's thread waits in runOffWindowThread (or lets the
// window answer in keepWindowAnswering).
bool heldWaitRunning();

// The console's end has begun (an end request from outside): the work under
// way is abandoned, and message boxes are not waited for. Never reset. The
// end notes alive at that moment (EndNote, end_notes.h) are written first,
// once each.
void markConsoleEnding();
bool consoleEnding();

} // namespace vanta
