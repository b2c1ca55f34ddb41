// One Overtext Send of a three-line message to 200 simulated new-system
// projectors on loopback, through the console's own send (run lists rebuilt,
// lines handed over, command 17 in the Overtext run mode, results read back)
// and the real library with its password challenge. Prints the time next to
// its fixed-wait floor: the system-kind probe that the send starts with (a
// broadcast and a unicast round, each ended by an idle wait of SearchTime,
// its minimum 1 s here, with a 100 ms pause after every 50 unicast probes)
// plus 20 rounds of the 50 ms pre-sequence sleep.
//
// Run it in a network namespace of its own (scripts/bench.sh does): it binds
// 127.0.0.2 to 127.0.0.201.
#include "beamwire/beamwire.h"
#include "console/core/console_state.h"
#include "console/core/files/password_store.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/ui/ui_services.h"
#include "console/netctl/overtext_run.h"
#include "projsim/tcp_projector.h"
#include "projsim/udp_responder.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProjectors = 200;
constexpr int kProbeSeconds = 1;
constexpr double kFloorSeconds = 2 * kProbeSeconds + (kProjectors / 50) * 0.100 + 20 * 0.050;

using Clock = std::chrono::steady_clock;

std::string addressOf(int i)
{
    return "127.0.0." + std::to_string(i + 2);
}
std::string macOf(int i)
{
    char mac[32];
    std::snprintf(mac, sizeof mac, "00-0b-4c-01-%02x-%02x", i / 256, i % 256);
    return mac;
}

// The main window as the send sees it: builds the lists of the whole fleet.
class BenchWindow final : public vanta::MainWindowLink {
public:
    void setBusyPointer(bool) override {}
    bool busyPointer() const override { return false; }
    void setCycleTimerEnabled(bool) override {}
    void setCycleTimerInterval(int) override {}
    int cycleCountdown() const override { return 0; }
    void setCycleCountdown(int) override {}
    void setExitEnabled(bool) override {}
    void setStatusText(const std::string&) override {}
    void processPendingEvents() override {}
    std::string groupFilterItem(int) const override { return {}; }
    void appendErrorWindowText(const std::string& text) override { errors += text; }

    bool SetAllProjInfo() override
    {
        vanta::ConsoleState& s = vanta::state();
        std::memset(&s.xportInfo, 0, sizeof s.xportInfo);
        std::memset(&s.issueList, 0, sizeof s.issueList);
        for (int i = 0; i < kProjectors; ++i) {
            XportEntry& device = s.xportInfo.entries[i];
            std::snprintf(device.mac, sizeof device.mac, "%s", macOf(i).c_str());
            std::snprintf(device.ipText, sizeof device.ipText, "%s", addressOf(i).c_str());
            device.ip = inet_addr(addressOf(i).c_str());
            IssueEntry& entry = s.issueList.entries[i];
            entry.number = i + 1;
            entry.xportIndex = i;
            entry.newSystem = -1;
        }
        s.xportInfo.count = kProjectors;
        s.issueList.count = kProjectors;
        s.issueList.mode = ISSUE_MODE_STATUS;
        setDataXportInfo(&s.xportInfo);
        return false;
    }

    std::string errors;
};

void fillApi()
{
    vanta::BeamwireApi& api = vanta::beamwireApi();
    api.setDataXportInfo = &::setDataXportInfo;
    api.setDataIssueList = &::setDataIssueList;
    api.getDataIssueList = &::getDataIssueList;
    api.setDataOvertextCmd = &::setDataOvertextCmd;
    api.getDataOvertextResult = &::getDataOvertextResult;
    api.getPasswordData = &::getPasswordData;
    api.setPasswordData = &::setPasswordData;
    api.setCallBack = &::setCallBack;
    api.cmdSendRecv = &::cmdSendRecv;
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    char dir[] = "/tmp/vanta-overtext-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) {
        std::perror("working folder");
        return 1;
    }
    {
        std::ofstream projects("ProjSetting.csv", std::ios::binary);
        std::ofstream passwords(vanta::kPasswdFile, std::ios::binary);
        for (int i = 0; i < kProjectors; ++i) {
            projects << "\"P" << i + 1 << "\",\"" << macOf(i) << "\",\"" << addressOf(i)
                     << "\",\"\",\"\",\"0\",\"0\",\"1\"\r\n";
            passwords << "\"" << macOf(i) << "\",\"pw\"\r\n";
        }
    }

    std::vector<std::unique_ptr<projsim::TcpProjector>> fleet;
    std::vector<projsim::UdpProjector> udp;
    for (int i = 0; i < kProjectors; ++i) {
        auto projector = std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{addressOf(i), true, 0});
        projector->editState([](projsim::ProjectorState& s) { s.password = "pw"; });
        std::string error;
        if (!projector->start(&error)) {
            std::fprintf(stderr, "cannot start the projector on %s: %s\n", addressOf(i).c_str(), error.c_str());
            return 1;
        }
        fleet.push_back(std::move(projector));
        projsim::UdpProjector p;
        p.address = addressOf(i);
        p.mac = {0x00, 0x0b, 0x4c, 0x01, static_cast<uint8_t>(i / 256), static_cast<uint8_t>(i % 256)};
        udp.push_back(p);
    }
    projsim::UdpResponder responder(udp);
    if (const std::string error = responder.start(); !error.empty()) {
        std::fprintf(stderr, "cannot start the UDP side: %s\n", error.c_str());
        return 1;
    }

    fillApi();
    vanta::registerPasswordCallbacks();
    setIniInfo(1, kProbeSeconds);
    BenchWindow window;
    vanta::setMainWindowLink(&window);

    netctl::OvertextChoice choice;
    choice.lines = {"Fire drill at 14:00", "Please leave by", "exit B"};
    const netctl::CodeTables tables = netctl::makeCodeTables();

    std::printf("Overtext Send of a three-line message to %d new-system projectors\n", kProjectors);
    std::printf("floor %.3f s (probe: 2 x %d s + %d x 100 ms; 20 rounds x 50 ms)\n", kFloorSeconds, kProbeSeconds,
                kProjectors / 50);
    double best = 0;
    for (int r = 0; r < repeats; ++r) {
        for (auto& p : fleet)
            p->editState([](projsim::ProjectorState& s) { s.overtextLines.clear(); });
        vanta::resetConsoleState();
        const auto start = Clock::now();
        netctl::OvertextSend(tables, choice, false);
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        int shown = 0;
        for (auto& p : fleet)
            shown += p->state().overtextLines.size() == 5 ? 1 : 0;
        std::printf("send %d: %.3f s, ratio %.3f to the floor; %d/%d projectors got all 5 lines\n", r + 1, total,
                    total / kFloorSeconds, shown, kProjectors);
        best = r == 0 ? total : std::min(best, total);
    }
    std::printf("best: %.3f s, ratio %.3f to the %.1f s floor (goal 1.1 or less)\n", best, best / kFloorSeconds,
                kFloorSeconds);
    if (!window.errors.empty())
        std::printf("error window:\n%s", window.errors.c_str());

    vanta::setMainWindowLink(nullptr);
    responder.stop();
    for (auto& projector : fleet)
        projector->stop();
    std::filesystem::remove_all(dir);
    return 0;
}
