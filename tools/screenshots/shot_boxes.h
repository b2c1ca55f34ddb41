// The console's state for a picture program whose window ends in a message
// box: the tables reset, the language and its button captions set, the boxes
// shown by Qt. Construct after the application object.
#pragma once

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/ui/msgbox_captions.h"
#include "console/core/ui/ui_services.h"
#include "console/widgets/msgbox.h"

#include <cstdint>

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

} // namespace shot
