// Shows the remote-controller or the Overtext window and saves a picture of
// it, for a look by eye. Usage: netctl_shot LANG remote|overtext OUT.png
// (LANG 0 Japanese, 1 English). No library is loaded, so the remote
// controller's terminal query finds nothing and every input button stays on.
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/netctl/overtext_window.h"
#include "console/netctl/remote_ctrl_window.h"
#include "shot_common.h"

#include <QApplication>
#include <QTextEdit>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::cerr << "usage: netctl_shot LANG remote|overtext OUT.png\n";
        return 2;
    }
    const int lang = std::atoi(argv[1]);
    const std::string which = argv[2];
    const std::string out = argv[3];

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);

    std::unique_ptr<QDialog> window;
    if (which == "remote") {
        auto remote = std::make_unique<vanta::RemoteCtrl>(nullptr, [] { return false; });
        remote->Form_Load();
        window = std::move(remote);
    } else {
        auto overtext = std::make_unique<vanta::frmOvertext>();
        overtext->Form_Load();
        overtext->findChild<QTextEdit*>(QStringLiteral("Textbox"))
            ->setPlainText("Fire drill at 14:00\nPlease leave by exit B");
        window = std::move(overtext);
    }
    window->show();

    const int status = shot::grabWhenSettled(*window, out);
    // The Overtext window's close would send the stop: leave without it.
    window.release()->deleteLater();
    return status;
}
