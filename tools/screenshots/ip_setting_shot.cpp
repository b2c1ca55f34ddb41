// Shows the IP setting window for a network module that reports its mask and
// gateway (Manual mode) and saves a picture of it, for a look by eye. Usage:
// ip_setting_shot LANG OUT.png (LANG 0 Japanese, 1 English). The library is a
// stand-in: nothing is sent.
#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/netctl/ip_setting_window.h"
#include "shot_common.h"

#include <QApplication>
#include <QLineEdit>

#include <cstring>

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string out;
    if (!shot::readArgs(argc, argv, "ip_setting_shot", lang, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    vanta::BeamwireApi& api = vanta::beamwireApi();
    api.chkNewSystemProjector = [](int32_t, const char*) -> int32_t { return 0; };
    api.getNewIpInfo = [](int32_t, const char*, char*, char*, int32_t*, int32_t*) -> int32_t { return 0; };
    api.getSubnetInfo = [](int32_t, const char*, char* mask, char* gateway) -> int32_t {
        std::strcpy(mask, "255.255.255.0");
        std::strcpy(gateway, "192.168.0.254");
        return 0;
    };
    vanta::frmIPSetting window("00-20-4a-bc-00-05", "192.168.0.20", [] {});
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("TxtIpAddr"))->setFocus();
    return shot::grabWhenSettled(window, out);
}
