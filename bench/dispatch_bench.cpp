// A status refresh over a full fleet: one mode-1 power-status run of
// cmdSendRecv over 200 simulated old-system projectors on loopback, with the
// system kind known in advance (no probe). Every worker sleeps 50 ms before
// its sequence, so ten workers need 20 rounds: 1.0 s is the floor that the
// fixed waits alone impose. Prints each run's time and its ratio to that floor.
//
// Run it in a network namespace of its own (scripts/bench.sh does): it binds
// 127.0.0.2 to 127.0.0.201.
#include "beamwire/beamwire.h"
#include "projsim/tcp_projector.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProjectors = 200;
constexpr double kFloorSeconds = 20 * 0.050;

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

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::vector<std::unique_ptr<projsim::TcpProjector>> fleet;
    auto devices = std::make_unique<XportInfo>();
    auto list = std::make_unique<IssueList>();
    for (int i = 0; i < kProjectors; ++i) {
        const std::string address = "127.0.0." + std::to_string(i + 2);
        auto projector = std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{address, false, 0});
        std::string error;
        if (!projector->start(&error)) {
            std::fprintf(stderr, "cannot start the projector on %s: %s\n", address.c_str(), error.c_str());
            return 1;
        }
        fleet.push_back(std::move(projector));
        XportEntry& device = devices->entries[i];
        std::snprintf(device.mac, sizeof device.mac, "00-0b-4c-00-%02x-%02x", i / 256, i % 256);
        std::snprintf(device.ipText, sizeof device.ipText, "%s", address.c_str());
        device.ip = inet_addr(address.c_str());
    }
    devices->count = kProjectors;
    list->mode = ISSUE_MODE_STATUS;
    list->count = kProjectors;

    setCallBack(noStart, noEnd, noPassword, noAuthError);
    setDataXportInfo(devices.get());

    std::printf("mode-1 power-status run, %d old-system projectors, floor %.3f s\n", kProjectors, kFloorSeconds);
    double best = 0;
    for (int r = 0; r < repeats; ++r) {
        for (int i = 0; i < kProjectors; ++i) {
            IssueEntry& entry = list->entries[i];
            entry = IssueEntry{};
            entry.number = i + 1;
            entry.xportIndex = i;
            entry.newSystem = 0;
        }
        list->next = 0;
        setDataIssueList(list.get());

        const auto start = std::chrono::steady_clock::now();
        cmdSendRecv(0, CMD_POWER_STATUS);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        IssueList after{};
        getDataIssueList(&after);
        const int answered = static_cast<int>(std::count_if(after.entries, after.entries + kProjectors,
                                                            [](const IssueEntry& e) { return e.status >= 0; }));
        std::printf("run %d: %.3f s, ratio %.3f, %d/%d answered\n", r + 1, seconds, seconds / kFloorSeconds, answered,
                    kProjectors);
        best = r == 0 ? seconds : std::min(best, seconds);
    }
    std::printf("best: %.3f s, ratio %.3f (goal 1.15 or less)\n", best, best / kFloorSeconds);
    for (auto& projector : fleet)
        projector->stop();
    return 0;
}
