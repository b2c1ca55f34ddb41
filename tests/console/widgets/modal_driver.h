// Drives a modal window from inside its own event loop: the action runs once
// the first modal widget of type W is shown.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace widgettest {

template <typename W> void whenModalShown(std::function<void(W*)> action, int delayMs = 0)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action, delayMs] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QPointer<W> guard(w);
        QTimer::singleShot(delayMs, [guard, action] {
            if (guard)
                action(guard.data());
        });
    });
    poll->start();
}

} // namespace widgettest
