// The window thread's event loop for work kept off it (window_wait.h): while
// the work runs, the window is painted, the desktop's requests (window
// manager pings, accessibility queries) and the end request are answered,
// and the operator's keys and clicks and the window's timers stay queued
// until the work has ended.
#pragma once

#include "console/core/runs/window_wait.h"

class QAbstractEventDispatcher;

namespace vanta {

class QtWindowLoop final : public WindowLoopLink {
public:
    // Construct on the window's thread, after the application object.
    QtWindowLoop();
    void handleEventsHeld(bool waitForOne) override;
    void handleEventsTakingInput(bool waitForOne) override;
    void wake() override;

private:
    QAbstractEventDispatcher* dispatcher_ = nullptr;
};

// Installs a QtWindowLoop for the life of the scope.
class WindowLoopScope {
public:
    WindowLoopScope() { setWindowLoopLink(&loop_); }
    ~WindowLoopScope() { setWindowLoopLink(nullptr); }
    WindowLoopScope(const WindowLoopScope&) = delete;
    WindowLoopScope& operator=(const WindowLoopScope&) = delete;

private:
    QtWindowLoop loop_;
};

} // namespace vanta
