#include "window_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace vanta {

QtWindowLoop::QtWindowLoop() : dispatcher_(QAbstractEventDispatcher::instance(QThread::currentThread()))
{
}

void QtWindowLoop::handleEventsHeld(bool waitForOne)
{
    // Timers stay queued too: a tick of the refresh cycle or the close retry
    // comes after the work, as it would after a call made on this thread.
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
    if (waitForOne)
        flags |= QEventLoop::WaitForMoreEvents;
    QCoreApplication::processEvents(flags);
}

void QtWindowLoop::handleEventsTakingInput(bool waitForOne)
{
    // Timers stay queued, as above.
    QEventLoop::ProcessEventsFlags flags = QEventLoop::X11ExcludeTimers;
    if (waitForOne)
        flags |= QEventLoop::WaitForMoreEvents;
    QCoreApplication::processEvents(flags);
}

void QtWindowLoop::wake()
{
    // Thread-safe, and kept until the next wait when none runs yet.
    if (dispatcher_ != nullptr)
        dispatcher_->wakeUp();
}

} // namespace vanta
