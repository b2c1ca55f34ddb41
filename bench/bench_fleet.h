// The simulated fleet the console's benchmarks share: projector `row` on
// 127.0.0.(row + 2), its MAC address 00-0b-4c-01-hh-ll from the row number,
// the run lists of the whole fleet and the scratch folder a benchmark works in.
#pragma once

#include "beamwire/beamwire.h"
#include "console/core/console_state.h"
#include "projsim/tcp_projector.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace benchfleet {

inline std::string addressOf(int row)
{
    return "127.0.0." + std::to_string(row + 2);
}

inline std::string macOf(int row)
{
    char mac[32];
    std::snprintf(mac, sizeof mac, "00-0b-4c-01-%02x-%02x", row / 256, row % 256);
    return mac;
}

// What SetAllProjInfo does for the first `count` rows: the device list and the
// run blocks of a status run, every projector's system kind still to be
// probed, and the device list handed to the library.
inline void buildStatusLists(int count)
{
    vanta::ConsoleState& s = vanta::state();
    std::memset(&s.xportInfo, 0, sizeof s.xportInfo);
    std::memset(&s.issueList, 0, sizeof s.issueList);
    for (int i = 0; i < count; ++i) {
        XportEntry& device = s.xportInfo.entries[i];
        std::snprintf(device.mac, sizeof device.mac, "%s", macOf(i).c_str());
        std::snprintf(device.ipText, sizeof device.ipText, "%s", addressOf(i).c_str());
        device.ip = inet_addr(addressOf(i).c_str());
        IssueEntry& entry = s.issueList.entries[i];
        entry.number = i + 1;
        entry.xportIndex = i;
        entry.newSystem = -1;
    }
    s.xportInfo.count = count;
    s.issueList.count = count;
    s.issueList.mode = ISSUE_MODE_STATUS;
    setDataXportInfo(&s.xportInfo);
}

// Starts a simulator on each of the first `count` rows, old-system or
// new-system, its state set by `edit` (where given) before it listens.
// False, with the reason on stderr, when one cannot start.
inline bool startFleet(std::vector<std::unique_ptr<projsim::TcpProjector>>& fleet, int count, bool newSystem,
                       const std::function<void(projsim::ProjectorState&)>& edit = {})
{
    for (int i = 0; i < count; ++i) {
        auto projector =
            std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{addressOf(i), newSystem, 0});
        if (edit)
            projector->editState(edit);
        std::string error;
        if (!projector->start(&error)) {
            std::fprintf(stderr, "cannot start the projector on %s: %s\n", addressOf(i).c_str(), error.c_str());
            return false;
        }
        fleet.push_back(std::move(projector));
    }
    return true;
}

// Makes a fresh folder from `pattern` (ending in XXXXXX, rewritten in place)
// and works in it, so the console's log and data files stay out of the way.
// False, with the reason on stderr, when that fails.
inline bool enterScratchFolder(char* pattern)
{
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
        std::perror("working folder");
        return false;
    }
    return true;
}

} // namespace benchfleet
