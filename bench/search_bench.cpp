// A projector search as the console runs it: searchProjector with 50
// simulated XPort modules answering (on 127.0.0.2 to 127.0.0.51) and one
// enabled detection range of 254 hosts (127.0.0.1 to 127.0.0.254), so the
// modules answer the broadcast and again the sweep.
//
// The search is made of idle waits and fixed pauses: twice SearchTime of
// silence after the broadcast of each interface, the sweep's pauses (100 ms
// after every 50 datagrams: 10 for 508 probes), and twice SearchTime more
// after the sweep. That sum is the floor; each run prints its time and its
// ratio to the floor.
//
//   search_bench [SearchTime seconds, default 1] [runs, default 3]
//
// It broadcasts, so it only runs inside a network namespace of its own: it
// makes one itself (as root) when it is not started in one with nothing but
// loopback, and refuses to run otherwise. scripts/bench.sh starts it that way.
#include "beamwire/beamwire.h"
#include "projsim/udp_responder.h"
#include "projsim/xport_module.h"
#include "tests/support/netns.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kModules = 50;
constexpr int kRangeHosts = 254;
constexpr double kPauseSeconds = 0.1;
constexpr int kProbesPerPause = 50;

bool loopbackUp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return ok;
}

// Only loopback may be there: a search broadcasts on every interface.
bool isolated()
{
    using testsupport::interfaceNames;
    if (interfaceNames() != std::set<std::string>{"lo"} && ::unshare(CLONE_NEWNET) != 0)
        return false;
    return interfaceNames() == std::set<std::string>{"lo"} && loopbackUp();
}

} // namespace

int main(int argc, char** argv)
{
    const int searchTime = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 10) : 1;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (!isolated()) {
        std::fprintf(stderr, "search_bench: needs a network namespace with only loopback "
                             "(run it through scripts/bench.sh, or as root)\n");
        return 1;
    }

    std::vector<projsim::UdpProjector> projectors;
    std::vector<projsim::XportModule> modules(kModules);
    for (int i = 0; i < kModules; ++i) {
        projsim::UdpProjector p;
        p.address = "127.0.0." + std::to_string(i + 2);
        p.newSystem = false;
        p.mac = {0x00, 0x20, 0x4A, 0x00, 0x00, static_cast<uint8_t>(i)};
        projectors.push_back(p);
    }
    projsim::XportModules xport(modules);
    projsim::UdpResponder responder(projectors);
    responder.addHandler(xport.handler());
    if (const std::string error = responder.start(); !error.empty()) {
        std::fprintf(stderr, "search_bench: %s\n", error.c_str());
        return 1;
    }

    const auto dir = std::filesystem::temp_directory_path() / ("search_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    {
        std::ofstream ranges("DevRangeSetting.csv", std::ios::binary);
        ranges << "1,127,0,0,1," << kRangeHosts << "\r\n";
        for (int i = 1; i < 16; ++i)
            ranges << "0,,,,,\r\n";
    }

    const int interfaces = 1;
    const int pauses = (2 * kRangeHosts) / kProbesPerPause;
    const double floor = 2.0 * searchTime * interfaces + pauses * kPauseSeconds + 2.0 * searchTime;
    std::printf("searchProjector, SearchTime %d s, %d interface, %d modules answering, one range of %d hosts\n",
                searchTime, interfaces, kModules, kRangeHosts);
    std::printf("floor %.3f s = 2 x SearchTime per interface (%.1f) + sweep pauses (%d x 0.1) + 2 x SearchTime "
                "after the sweep (%.1f)\n",
                floor, 2.0 * searchTime * interfaces, pauses, 2.0 * searchTime);
    double best = 0;
    for (int r = 0; r < runs; ++r) {
        int32_t found = 0;
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = searchProjector(searchTime, &found);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        XportInfo info{};
        getDataXportInfo(&info);
        std::printf("run %d: %.3f s, ratio %.3f, result %d, %d devices listed\n", r + 1, seconds, seconds / floor,
                    result, info.count);
        best = r == 0 ? seconds : std::min(best, seconds);
    }
    std::printf("best: %.3f s, ratio %.3f, %.3f s above the floor\n", best, best / floor, best - floor);
    responder.stop();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
