// The localized message box: QMessageBox with the button captions of
// MsgBoxCaptionTbl, optionally centred on an owner window and closed by itself
// after a number of seconds.
#pragma once

#include "console/core/ui/ui_services.h"

#include <string>

class QWidget;

namespace vanta {

// MsgBoxEx without owner and without time-out. Returns the id of the pressed
// button (1 to 7). The help file and context are accepted and not used.
int ShowMsgBox(const std::string& prompt, int style, const std::string& title, const std::string& helpFile = {},
               int helpContext = 0);

// Shows the box modally. With an owner that is visible and not minimized the
// box is centred on it (kept inside the screen's work area); with an owner
// that is hidden or minimized the box keeps the system's captions, icon and
// position and never closes by itself. `seconds` 1 to 32 clicks the default
// button after that time; 0 means never. Any other number shows no box and
// returns 0.
int MsgBoxEx(QWidget* owner, const std::string& prompt, int style, const std::string& title, int seconds,
             const std::string& helpFile = {}, int helpContext = 0);

// The message-box side of the UI services, for the console core.
class QtMessageBoxService final : public MessageBoxService {
public:
    int showMessageBox(const std::string& prompt, int style, const std::string& title) override;
};

} // namespace vanta
