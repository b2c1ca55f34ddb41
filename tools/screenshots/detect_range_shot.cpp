// Shows the detection ranges window with a few stored ranges (one of them
// greyed by hand) and saves a picture of it, for a look by eye. Usage:
// detect_range_shot LANG OUT.png (LANG 0 Japanese, 1 English).
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/netctl/detect_range_window.h"
#include "shot_common.h"

#include <QApplication>
#include <QLineEdit>

#include <fstream>

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string out;
    if (!shot::readArgs(argc, argv, "detect_range_shot", lang, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    std::ofstream("DevRangeSetting.csv", std::ios::binary)
        << "1,192,168,0,1,254\r\n1,10,0,10,20,40\r\n0,172,16,0,1,100\r\n2,010,1,1,5,5\r\n";

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    vanta::frmDeviceRange window([] {});
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("txtIp4_1"))->setFocus();
    return shot::grabWhenSettled(window, out);
}
