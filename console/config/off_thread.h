// Runs a piece of slow work (a test mail waiting on its server) on a thread of
// its own while the window thread keeps handling events, and gives its result
// back on the window thread. The work must not touch widgets or the console's
// state; whatever it needs is copied in before it starts.
#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

namespace config {

// Starts `work` on a new thread, runs the window thread's events until it has
// finished and returns its result (or rethrows what it threw). The caller's
// own guards (idle flag, locked window) keep the events from starting other
// work meanwhile.
template <class Work>
auto runOffWindowThread(Work work) -> decltype(work())
{
    using Result = decltype(work());
    std::optional<Result> result;
    std::exception_ptr error;
    std::atomic<bool> finished{false};
    QEventLoop loop;
    std::thread worker([&] {
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
        // Queued: the loop ends on the window thread, also when the work was
        // done before the loop started.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // An application-wide exit ends every running loop; the work is still
    // waited for, as nothing may outlive what it was handed.
    while (!finished)
        loop.exec();
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

} // namespace config
