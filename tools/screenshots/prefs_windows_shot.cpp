// Shows one of the mail settings, system settings and About windows over
// sample files and saves a picture of it, for a look by eye. The build makes
// one program per window (mail_setting_shot, system_settings_shot,
// about_shot; kWindow names it). Usage: <program> LANG OUT.png (LANG 0
// Japanese, 1 English). Runs in a scratch working directory.
#include "console/config/about_window.h"
#include "console/config/mail_setting_window.h"
#include "console/config/system_settings_window.h"
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "shot_common.h"

#include <QApplication>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kWindow = VANTA_SHOT_WINDOW;

} // namespace

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string out;
    const std::string program = std::string(kWindow) + "_shot";
    if (!shot::readArgs(argc, argv, program.c_str(), lang, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;
    std::ofstream("MailSetting.csv", std::ios::binary)
        << "\"192.168.10.25\",\"vanta-watch@example.com\",\"Projector alert\",\"\","
           "\"facilities@example.com\",\"it-desk@example.com\"\r\n";
    std::ofstream("Lumerix Vanta+.ini", std::ios::binary)
        << "CmdKind=0\r\nSearchTime=2\r\nProjCmp=1\r\nLangKind=" << lang
        << "\r\nReloadCycle=10\r\nMailSendTimeout=10\r\nConfirmExist=60\r\nFirewallSetting=0\r\nSettingMode=0\r\n";

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    // The system settings window reads the file through the library's reader.
    vanta::beamwireApi().loadFileData = &::loadFileData;

    std::unique_ptr<QDialog> window;
    if (kWindow == "mail_setting")
        window = std::make_unique<vanta::MailSetting>();
    else if (kWindow == "system_settings")
        window = std::make_unique<vanta::frmChangeIniFile>();
    else
        window = std::make_unique<vanta::About>();
    window->show();
    return shot::grabWhenSettled(*window, out);
}
