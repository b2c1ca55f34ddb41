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
#include <QMessageBox>
#include <QPushButton>

#include <cstdint>
#include <iostream>
#include <string>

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

} // namespace shot
