// The console's state for a picture program whose window ends in a message
// box: the tables reset, the language and its button captions set, the boxes
// shown by Qt. Construct after the application object. And what a screen
// reader and the keyboard find in such a box.
#pragma once

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/ui/msgbox_captions.h"
#include "console/core/ui/ui_services.h"
#include "console/widgets/msgbox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <utility>

namespace shot {

class ConsoleBoxes {
public:
    explicit ConsoleBoxes(int lang)
    {
        vanta::resetConsoleState();
        vanta::settings().LangKind = static_cast<std::int16_t>(lang);
        vanta::SetMsgBoxCaptions(lang);
        vanta::setMessageBoxService(&boxes_);
    }
    ~ConsoleBoxes() { vanta::setMessageBoxService(nullptr); }
    ConsoleBoxes(const ConsoleBoxes&) = delete;
    ConsoleBoxes& operator=(const ConsoleBoxes&) = delete;

private:
    vanta::QtMessageBoxService boxes_;
};

// Prints the box's buttons: caption, name as a screen reader reads it,
// whether Tab reaches it, and which one Enter presses.
inline void printButtons(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons()) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
        std::cout << "button \"" << button->text().toStdString() << "\" name \""
                  << (reader ? reader->text(QAccessible::Name).toStdString() : std::string()) << "\""
                  << ((button->focusPolicy() & Qt::TabFocus) ? " tab" : " no-tab")
                  << (button == box.defaultButton() ? " default" : "") << '\n';
    }
}

// The picture of the first message box that shows modal, taken from inside
// the box's own loop: asked for every 800 ms, saved to `out` (its path
// printed), its buttons printed, then the box closed and `then`, when given,
// run. status() is 0 once the picture was saved.
class FirstBoxPicture {
public:
    explicit FirstBoxPicture(std::string out, std::function<void()> then = {})
        : out_(std::move(out)), then_(std::move(then))
    {
        timer_.setInterval(800);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer_.stop();
            status_ = box->grab().save(QString::fromStdString(out_)) ? 0 : 1;
            if (status_ == 0)
                std::cout << out_ << '\n';
            printButtons(*box);
            box->close();
            if (then_)
                then_();
        });
        timer_.start();
    }
    FirstBoxPicture(const FirstBoxPicture&) = delete;
    FirstBoxPicture& operator=(const FirstBoxPicture&) = delete;

    int status() const { return status_; }

private:
    std::string out_;
    std::function<void()> then_;
    QTimer timer_;
    int status_ = 1;
};

} // namespace shot
