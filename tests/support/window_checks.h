// What every window test checks of its controls: each one is reached by Tab
// and carries a name a screen reader can say: the name the desktop's
// accessibility layer reports for it (its accessible name, a button's own
// text, or the text of the label whose buddy it is).
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace testsupport {

// The widgets Tab reaches from the window's first focusable widget, once
// around the chain.
inline std::set<const QWidget*> tabReachable(QWidget& window)
{
    std::set<const QWidget*> seen;
    QWidget* first = window.nextInFocusChain();
    QWidget* w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            seen.insert(w);
        w = w->nextInFocusChain();
    } while (w && w != first);
    return seen;
}

// The operator's controls of a window: buttons, check and option boxes, text
// boxes and lists.
inline std::vector<QWidget*> windowControls(QWidget& window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Hidden ones, and Qt's own helpers (a menu bar's overflow button).
        if (w->isHidden() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            controls.push_back(w);
    }
    return controls;
}

// Every control given: reachable by Tab and carrying a name.
inline void expectKeyboardReachableAndNamed(QWidget& window, const std::vector<QWidget*>& controls)
{
    const auto reachable = tabReachable(window);
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString() + " " + control->metaObject()->className());
        EXPECT_TRUE(reachable.count(control));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        const QString name = accessible->text(QAccessible::Name).trimmed();
        EXPECT_FALSE(name.isEmpty());
    }
}

} // namespace testsupport
