// The console program. Start-up proper (settings, Beamwire, the theft watch,
// the data files, the cycle timer) builds on this: here the main window is
// created, given its language and filled with the projectors of the working
// directory.
#include "console/core/settings.h"
#include "console/core/widgets/msgbox.h"
#include "console/main/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vanta::QtMessageBoxService messageBoxes;
    vanta::setMessageBoxService(&messageBoxes);
    mainwin::Main window;
    if (vanta::settings().LangKind == 0)
        window.SetCaptionJp();
    else
        window.SetCaptionEn();
    window.TxtDummy->hide();
    window.DispProjList();
    window.CmbGroup->setCurrentIndex(0);
    window.show();
    const int result = QApplication::exec();
    vanta::setMessageBoxService(nullptr);
    return result;
}
