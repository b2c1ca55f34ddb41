#include "msgbox.h"

#include "console/core/runs/window_wait.h"
#include "console/core/ui/msgbox_captions.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <vector>

namespace vanta {
namespace {

QDialogButtonBox::StandardButton standardButtonOf(int id)
{
    static constexpr std::array<QDialogButtonBox::StandardButton, 8> kStandard{
        QDialogButtonBox::NoButton, QDialogButtonBox::Ok,     QDialogButtonBox::Cancel, QDialogButtonBox::Abort,
        QDialogButtonBox::Retry,    QDialogButtonBox::Ignore, QDialogButtonBox::Yes,    QDialogButtonBox::No};
    return kStandard.at(static_cast<std::size_t>(id));
}

// The caption the system gives a button of that id.
QString systemCaption(int id)
{
    QDialogButtonBox box;
    QPushButton* button = box.addButton(standardButtonOf(id));
    return button ? button->text() : QString();
}

QMessageBox::Icon systemIcon(int iconKind)
{
    switch (iconKind) {
    case kMbIconCritical: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconExclamation: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Centre of the box on the owner, kept inside the work area of the owner's
// screen.
QPoint placeOnOwner(const QRect& owner, const QSize& box, const QRect& work)
{
    int x = owner.left() + (owner.width() - box.width()) / 2;
    int y = owner.top() + (owner.height() - box.height()) / 2;
    x = std::max(work.left(), std::min(x, work.left() + work.width() - box.width()));
    y = std::max(work.top(), std::min(y, work.top() + work.height() - box.height()));
    return {x, y};
}

} // namespace

int MsgBoxEx(QWidget* owner, const std::string& prompt, int style, const std::string& title, int seconds,
             const std::string& /*helpFile*/, int /*helpContext*/)
{
    if (seconds < 0 || seconds > kMsgBoxMaxTimeoutSeconds)
        return 0;
    // The console is ending: no box waits for the operator any more; it counts
    // as closed at once.
    if (consoleEnding())
        return msgBoxEscapeId(style);

    // A hidden or minimized owner gets a plain box: the system's captions,
    // its own position and no automatic close.
    const bool localized = !owner || (owner->isVisible() && !owner->isMinimized());

    QMessageBox box(owner);
    box.setWindowTitle(QString::fromStdString(title.empty() ? std::string(kAppTitle) : title));
    box.setText(QString::fromStdString(prompt));
    box.setTextFormat(Qt::PlainText);
    const int iconKind = msgBoxIconKind(style);
    if (iconKind != 0 && localized) {
        // The icon area is there but holds no picture.
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        QPixmap empty(size, size);
        empty.fill(Qt::transparent);
        box.setIconPixmap(empty);
    } else if (iconKind != 0) {
        // The plain box keeps the system's icon, as it keeps its captions.
        box.setIcon(systemIcon(iconKind));
    }

    // The buttons keep the order of the style: all in one role, so no
    // platform layout reorders them.
    const std::vector<int> ids = msgBoxButtonIds(style);
    std::vector<QPushButton*> buttons;
    for (const int id : ids) {
        const std::string& caption = MsgBoxCaptionTbl()[static_cast<std::size_t>(id)];
        const QString text = localized && !caption.empty() ? QString::fromStdString(caption) : systemCaption(id);
        QPushButton* button = box.addButton(text, QMessageBox::ActionRole);
        button->setProperty("msgBoxId", id);
        buttons.push_back(button);
    }
    box.setDefaultButton(buttons.at(static_cast<std::size_t>(msgBoxDefaultIndex(style))));
    const int escapeId = msgBoxEscapeId(style);
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == escapeId)
            box.setEscapeButton(buttons[i]);

    QPointer<QMessageBox> guard(&box);
    if (localized && owner) {
        // Placed once Qt has given the box its size.
        QTimer::singleShot(0, &box, [guard, owner = QPointer<QWidget>(owner)] {
            if (!guard || !owner)
                return;
            QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
            const QRect work = screen ? screen->availableGeometry() : QRect();
            guard->move(placeOnOwner(owner->frameGeometry(), guard->frameGeometry().size(), work));
        });
    }
    QTimer closer;
    if (localized && seconds > 0) {
        // Closes the box the way the operator would: its default button is
        // pressed.
        closer.setSingleShot(true);
        closer.setTimerType(Qt::PreciseTimer);
        closer.setInterval(seconds * 1000);
        QObject::connect(&closer, &QTimer::timeout, &box, [guard] {
            if (guard && guard->defaultButton()) {
                guard->activateWindow();
                guard->defaultButton()->click();
            }
        });
        closer.start();
    }

    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    return clicked ? clicked->property("msgBoxId").toInt() : escapeId;
}

int ShowMsgBox(const std::string& prompt, int style, const std::string& title, const std::string& helpFile,
               int helpContext)
{
    return MsgBoxEx(nullptr, prompt, style, title, 0, helpFile, helpContext);
}

int QtMessageBoxService::showMessageBox(const std::string& prompt, int style, const std::string& title)
{
    return ShowMsgBox(prompt, style, title);
}

} // namespace vanta
