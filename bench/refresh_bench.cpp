// One full status refresh of the console (power, input, mute and lamp-time
// queries with the 500 ms pause between input and mute) over 200 simulated
// old-system projectors on loopback, through the console's own runners and
// the real library. Prints each refresh's time next to its fixed-wait floor:
// four runs of 20 rounds of the 50 ms pre-sequence sleep, plus the pause,
// 4.5 s. The power query also probes the system kind of every projector over
// UDP first (the runner resets it, as in the product): a broadcast and a
// unicast round, each ended by an idle wait of SearchTime (its minimum, 1 s,
// here), with a 100 ms pause after every 50 unicast probes - 2.4 s of fixed
// waits more, shown apart.
//
// Run it in a network namespace of its own (scripts/bench.sh does): it binds
// 127.0.0.2 to 127.0.0.201.
#include "beamwire/beamwire.h"
#include "bench/bench_fleet.h"
#include "console/core/console_state.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/ui/ui_services.h"
#include "projsim/tcp_projector.h"
#include "tests/support/linked_beamwire.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProjectors = 200;
constexpr double kFloorSeconds = 4 * 20 * 0.050 + 0.500;
constexpr int kProbeSeconds = 1;
constexpr double kProbeFloorSeconds = 2 * kProbeSeconds + (kProjectors / 50) * 0.100;

using Clock = std::chrono::steady_clock;

void noStart()
{
}
void noEnd()
{
}
int32_t noPassword(int32_t, int32_t)
{
    return -1;
}
void noAuthError(int32_t)
{
}

// The main window as the refresh sees it: builds the lists of the whole fleet
// and notes when each query's last row was drawn.
class BenchWindow final : public vanta::QuietMainWindow {
public:
    void appendErrorWindowText(const std::string& text) override { errors += text; }

    void DispStateProjList(int, int, int kind) override
    {
        const int phase = kind == CMD_POWER_STATUS ? 0 : kind == CMD_INPUT_STATUS ? 1 : kind == CMD_MUTE_STATUS ? 2 : 3;
        lastDraw[static_cast<std::size_t>(phase)] = Clock::now();
    }

    bool SetAllProjInfo() override
    {
        benchfleet::buildStatusLists(kProjectors);
        return false;
    }

    std::array<Clock::time_point, 4> lastDraw{};
    std::string errors;
};

double secondsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    // The log and data files of the console go to a scratch folder.
    char dir[] = "/tmp/vanta-refresh-bench-XXXXXX";
    if (!benchfleet::enterScratchFolder(dir))
        return 1;

    std::vector<std::unique_ptr<projsim::TcpProjector>> fleet;
    if (!benchfleet::startFleet(fleet, kProjectors, false))
        return 1;

    vanta::beamwireApi() = testsupport::linkedBeamwireApi();
    setCallBack(noStart, noEnd, noPassword, noAuthError);
    setIniInfo(1, kProbeSeconds);
    BenchWindow window;
    vanta::setMainWindowLink(&window);

    std::printf("status refresh (power, input, 500 ms, mute, lamp) of %d old-system projectors\n", kProjectors);
    std::printf("floor %.3f s (4 runs x 20 rounds x 50 ms + 500 ms); system-kind probe waits %.3f s more\n",
                kFloorSeconds, kProbeFloorSeconds);
    double best = 0;
    for (int r = 0; r < repeats; ++r) {
        vanta::resetConsoleState();
        vanta::state().FirstReload = false;
        const auto start = Clock::now();
        vanta::refreshAllStatus();
        const double total = secondsBetween(start, Clock::now());

        const vanta::ConsoleState& s = vanta::state();
        int answered = 0;
        for (int i = 0; i < kProjectors; ++i)
            answered += s.ProjInfoTbl[static_cast<std::size_t>(i)].cur.lampState >= 0 ? 1 : 0;
        const auto& d = window.lastDraw;
        std::printf("refresh %d: %.3f s, ratio %.3f to the floor, %.3f with the probe waits; "
                    "power %.3f, input %.3f, pause+mute %.3f, lamp %.3f; %d/%d with lamp hours\n",
                    r + 1, total, total / kFloorSeconds, total / (kFloorSeconds + kProbeFloorSeconds),
                    secondsBetween(start, d[0]), secondsBetween(d[0], d[1]), secondsBetween(d[1], d[2]),
                    secondsBetween(d[2], d[3]), answered, kProjectors);
        best = r == 0 ? total : std::min(best, total);
    }
    std::printf("best: %.3f s, ratio %.3f to the 4.5 s floor (goal 1.2 or less); %.3f to the %.1f s floor with the "
                "probe waits\n",
                best, best / kFloorSeconds, best / (kFloorSeconds + kProbeFloorSeconds),
                kFloorSeconds + kProbeFloorSeconds);
    if (!window.errors.empty())
        std::printf("error window:\n%s", window.errors.c_str());

    vanta::setMainWindowLink(nullptr);
    for (auto& projector : fleet)
        projector->stop();
    std::filesystem::remove_all(dir);
    return 0;
}
