#include "console/core/ui/ui_services.h"

#include "console/core/files/settings.h"
#include "console/core/texts.h"

namespace vanta {
namespace {

class QuietMessageBox final : public MessageBoxService {
public:
    int showMessageBox(const std::string&, int style, const std::string&) override
    {
        // Answers with the set's first button without showing anything; styles 6 and 7 fall to the
        // default and give OK.
        switch (style & kMbButtonMask) {
        case kMbAbortRetryIgnore: return kIdAbort;
        case kMbYesNoCancel:
        case kMbYesNo: return kIdYes;
        case kMbRetryCancel: return kIdRetry;
        default: return kIdOk;
        }
    }
};

QuietMessageBox g_quietBox;
QuietMainWindow g_quietWindow;
MessageBoxService* g_box = nullptr;
MainWindowLink* g_window = nullptr;

} // namespace

void setMessageBoxService(MessageBoxService* service)
{
    g_box = service;
}
void setMainWindowLink(MainWindowLink* link)
{
    g_window = link;
}

MessageBoxService& messageBoxes()
{
    return g_box ? *g_box : g_quietBox;
}
MainWindowLink& mainWindow()
{
    return g_window ? *g_window : g_quietWindow;
}

int showMessageBox(const std::string& prompt, int style, const std::string& title)
{
    return messageBoxes().showMessageBox(prompt, style, title);
}

void showErrorSettings()
{
    // LangKind is read at each call, so the text follows the current settings.
    showMessageBox(pickLang(settings().LangKind, kErrorJp, kErrorEn), kMbOk, kTitleSettings);
}

void showErrorMain()
{
    showMessageBox(pickLang(settings().LangKind, kErrorJp, kErrorEn), kMbOk, kAppTitle);
}

} // namespace vanta
