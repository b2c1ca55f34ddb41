// Runs an IP set-up whose verification goes wrong and saves a picture of the
// message box it ends with, for a look by eye. Usage:
// ip_assign_box_shot LANG elsewhere|registered|unreachable|unreadable|longline
// OUT.png (LANG 0 Japanese, 1 English). "elsewhere": a Manual set-up to
// 192.168.0.50 after which the projector answers from 192.168.0.60;
// "registered": an Auto set-up after which it answers from the address of
// another projector's line; "unreachable": a Manual set-up whose projector is
// never found while ./DevRangeSetting.csv is a link; "unreadable" and
// "longline" the same while it is a file the console may not read, or one
// whose second line is longer than 1023 characters. The library is a
// stand-in and the waits pass at once: nothing is sent.
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/netctl/ip_assign.h"
#include "console/widgets/msgbox.h"
#include "shot_common.h"

#include <QApplication>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Sleeps pass at once: the pictures need no waiting.
class InstantClock final : public platform::Clock {
public:
    SteadyTime steadyNow() override { return SteadyTime(std::chrono::milliseconds(elapsedMs_)); }
    void sleepFor(std::chrono::milliseconds duration) override { elapsedMs_ += duration.count(); }
    platform::WallTime localNow() override { return {2026, 12, 15, 2, 10, 30, 0}; }

private:
    long long elapsedMs_ = 0;
};

// Where the stand-in finds the projector: first before the set-up, then after.
const char* g_found[2] = {"192.168.0.20", "192.168.0.60"};
int g_lookups = 0;

} // namespace

int main(int argc, char* argv[])
{
    int lang = 0;
    std::string which;
    std::string out;
    if (!shot::readArgs(argc, argv, "ip_assign_box_shot", "elsewhere|registered|unreachable|unreadable|longline", lang,
                        which, out))
        return 2;
    shot::ScratchDir scratch;
    if (!scratch.ok())
        return 1;

    QApplication app(argc, argv);
    vanta::resetConsoleState();
    vanta::settings().LangKind = static_cast<std::int16_t>(lang);
    InstantClock clock;
    vanta::setClockForTesting(&clock);
    vanta::QtMessageBoxService boxes;
    vanta::setMessageBoxService(&boxes);

    std::ofstream("ProjSetting.csv", std::ios::binary)
        << "\"Hall A\",\"00-20-4a-bc-00-05\",\"192.168.0.20\",\"\",\"\",\"1\",\"0\",\"1\"\r\n"
        << "\"Hall B\",\"00-20-4a-bc-00-07\",\"192.168.0.77\",\"\",\"\",\"1\",\"0\",\"1\"\r\n";
    if (which == "registered")
        g_found[1] = "192.168.0.77";
    const std::string ranges = "1,192,168,1,1,254\r\n";
    if (which == "unreachable") {
        std::ofstream("ranges.csv", std::ios::binary) << ranges;
        std::filesystem::create_symlink("ranges.csv", "DevRangeSetting.csv");
    } else if (which == "unreadable") {
        std::ofstream("DevRangeSetting.csv", std::ios::binary) << ranges;
        std::filesystem::permissions("DevRangeSetting.csv", std::filesystem::perms::none);
        shot::dropReadOverride();
    } else if (which == "longline") {
        std::ofstream("DevRangeSetting.csv", std::ios::binary)
            << ranges << "0,,,,,," << std::string(1100, 'n') << "\r\n";
    }
    if (which == "unreachable" || which == "unreadable" || which == "longline")
        g_found[1] = "";
    vanta::BeamwireApi& api = vanta::beamwireApi();
    api.getIpAddrByMac = [](int32_t, const char*, char* text) -> int32_t {
        std::memset(text, 0, 16);
        std::strcpy(text, g_found[g_lookups++ == 0 ? 0 : 1]);
        return 0;
    };
    api.assignNewIpInfo = [](int32_t, const char*, const char*, const char*, const char*, const char*, int32_t, int32_t,
                             int32_t, int32_t, const char*, const char*, const char*, const char*, int32_t, int32_t,
                             const char*, const char*, const char*, const char*, const char*,
                             const char*) -> int32_t { return 0; };
    api.assignIPAll = [](int32_t, const char*, const char*, const char*, const char*, const char*, int32_t, int32_t,
                         int32_t, int32_t, const char*, const char*, const char*, const char*) -> int32_t { return 0; };
    api.assignIP = [](const char*, const char*, const char*, const char*, const char*, const char*,
                      const char*) -> int32_t { return 0; };

    vanta::IpAssignInput input;
    input.mac = "00-20-4a-bc-00-05";
    input.OrgIpAddr = "192.168.0.20";
    input.OrgSubnet = "255.255.255.0";
    input.OrgGateway = "192.168.0.254";
    input.autoMode = which == "registered";
    input.ipAddr = "192.168.0.50";
    input.subnet = "255.255.255.0";
    input.gateway = "192.168.0.254";

    // The box is modal: the picture is taken from inside its own loop.
    int status = 1;
    QTimer timer;
    timer.setInterval(800);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        timer.stop();
        status = box->grab().save(QString::fromStdString(out)) ? 0 : 1;
        box->close();
    });
    timer.start();
    vanta::runIpAssign(input, {});
    vanta::setMessageBoxService(nullptr);
    vanta::setClockForTesting(nullptr);
    if (status == 0)
        std::cout << out << '\n';
    return status;
}
