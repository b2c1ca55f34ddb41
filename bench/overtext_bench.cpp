// One Overtext Send of a three-line message to 200 simulated new-system
// projectors on loopback, through the console's own send (run lists rebuilt,
// lines handed over, command 17 in the Overtext run mode, results read back)
// and the real library with its password challenge. Prints the time next to
// its fixed-wait floor: the system-kind probe that the send starts with (a
// broadcast and a unicast round, each ended by an idle wait of SearchTime,
// its minimum 1 s here; every projector answers the broadcast, so the
// unicast round probes none and makes none of the 100 ms pauses that follow
// every 50 probes) plus 20 rounds of ten workers, each with the 50 ms
// pre-sequence sleep.
//
// Run it in a network namespace of its own (scripts/bench.sh does): it binds
// 127.0.0.2 to 127.0.0.201.
#include "beamwire/beamwire.h"
#include "bench/bench_fleet.h"
#include "console/core/console_state.h"
#include "console/core/files/password_store.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/ui/ui_services.h"
#include "console/netctl/overtext_run.h"
#include "projsim/tcp_projector.h"
#include "projsim/udp_responder.h"
#include "tests/support/linked_beamwire.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProjectors = 200;
constexpr int kProbeSeconds = 1;
constexpr int kRounds = kProjectors / 10; // ten workers
constexpr double kFloorSeconds = 2 * kProbeSeconds + kRounds * 0.050;

using Clock = std::chrono::steady_clock;

using benchfleet::addressOf;
using benchfleet::macOf;

// The main window as the send sees it: builds the lists of the whole fleet.
class BenchWindow final : public vanta::QuietMainWindow {
public:
    void appendErrorWindowText(const std::string& text) override { errors += text; }

    bool SetAllProjInfo() override
    {
        benchfleet::buildStatusLists(kProjectors);
        return false;
    }

    std::string errors;
};

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    char dir[] = "/tmp/vanta-overtext-bench-XXXXXX";
    if (!benchfleet::enterScratchFolder(dir))
        return 1;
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
    if (!benchfleet::startFleet(fleet, kProjectors, true, [](projsim::ProjectorState& s) { s.password = "pw"; }))
        return 1;
    std::vector<projsim::UdpProjector> udp;
    for (int i = 0; i < kProjectors; ++i) {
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

    vanta::beamwireApi() = testsupport::linkedBeamwireApi();
    vanta::registerPasswordCallbacks();
    setIniInfo(1, kProbeSeconds);
    BenchWindow window;
    vanta::setMainWindowLink(&window);

    vanta::OvertextChoice choice;
    choice.lines = {"Fire drill at 14:00", "Please leave by", "exit B"};
    const vanta::CodeTables tables = vanta::makeCodeTables();

    std::printf("Overtext Send of a three-line message to %d new-system projectors\n", kProjectors);
    std::printf("floor %.3f s (probe: 2 x %d s; %d rounds x 50 ms)\n", kFloorSeconds, kProbeSeconds, kRounds);
    double best = 0;
    for (int r = 0; r < repeats; ++r) {
        for (auto& p : fleet)
            p->editState([](projsim::ProjectorState& s) { s.overtextLines.clear(); });
        vanta::resetConsoleState();
        const auto start = Clock::now();
        vanta::overtextSend(tables, choice, false);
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
