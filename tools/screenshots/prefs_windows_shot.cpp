// Shows the mail settings, system settings and About windows over sample
// files and saves a picture of each, for a look by eye. Usage:
// prefs_windows_shot LANG OUTDIR (LANG 0 Japanese, 1 English); writes
// mail_setting_<ja|en>.png, system_settings_<ja|en>.png and about_<ja|en>.png.
// Runs in a scratch working directory.
#include "console/config/about_window.h"
#include "console/config/mail_setting_window.h"
#include "console/config/system_settings_window.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/console_state.h"
#include "console/core/files/settings.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: prefs_windows_shot LANG OUTDIR\n";
        return 2;
    }
    const int lang = std::atoi(argv[1]);
    const std::filesystem::path outDir = std::filesystem::absolute(argv[2]);
    const std::string suffix = lang == 0 ? "ja" : "en";

    char tmpl[] = "/tmp/prefs_windows_shot_XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    std::filesystem::current_path(tmpl);
    std::ofstream("MailSetting.csv", std::ios::binary)
        << "\"192.168.10.25\",\"vanta-watch@example.com\",\"Projector alert\",\"\","
           "\"facilities@example.com\",\"it-desk@example.com\"\r\n";
    std::ofstream("Lumerix Vanta+.ini", std::ios::binary)
        << "CmdKind=0\r\nSearchTime=2\r\nProjCmp=1\r\nLangKind=" << lang
        << "\r\nReloadCycle=10\r\nMailSendTimeout=10\r\nConfirmExist=60\r\nFirewallSetting=0\r\nSettingMode=0\r\n";

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    vanta::beamwireApi().GetIniData = &::GetIniData;

    int status = 0;
    const auto shoot = [&](QDialog& window, const std::string& name) {
        window.show();
        QTimer::singleShot(600, &window, [&] {
            const std::filesystem::path out = outDir / (name + "_" + suffix + ".png");
            if (window.grab().save(QString::fromStdString(out.string())))
                std::cout << out.string() << '\n';
            else
                status = 1;
            window.done(0);
        });
        window.exec();
    };
    {
        config::MailSetting mail;
        shoot(mail, "mail_setting");
    }
    {
        config::frmChangeIniFile settings;
        shoot(settings, "system_settings");
    }
    {
        config::About about;
        shoot(about, "about");
    }

    std::filesystem::current_path("/");
    std::filesystem::remove_all(tmpl);
    return status;
}
