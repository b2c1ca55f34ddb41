// What a console test needs to run the real library against simulated
// projectors: a network namespace of its own with loopback up, entered by the
// test's thread (the library's workers inherit it); the console's export table
// filled from the linked library; one fake clock for the console and the
// library; the shortest probe wait; the password callbacks registered; and a
// ping that never answers. Everything is put back when the field is left.
#pragma once

#include "beamwire/bw_clock.h"
#include "console/core/core_clock.h"
#include "console/core/files/password_store.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/ping.h"
#include "support/linked_beamwire.h"
#include "support/netns.h"

#include <memory>
#include <string>

namespace testsupport {

class ConsoleWireField {
public:
    // Empty on success, else why the field could not be made.
    std::string enter(platform::Clock& clock)
    {
        ns_ = TestNetns::create();
        if (!ns_ || !ns_->ip("link set lo up"))
            return "cannot make a network namespace (needs root and /run/netns)";
        entry_ = std::make_unique<NetnsEntry>(ns_->path());
        if (!entry_->ok())
            return "cannot enter the test namespace";
        savedApi_ = vanta::beamwireApi();
        vanta::beamwireApi() = linkedBeamwireApi();
        vanta::setClockForTesting(&clock);
        beamwire::setClockForTesting(&clock);
        // The probe's idle waits are real: keep them at their shortest.
        vanta::settings().SearchTime = 1;
        setIniInfo(1, 1);
        vanta::registerPasswordCallbacks();
        vanta::setPingForTesting([](const std::string&) { return true; });
        entered_ = true;
        return {};
    }

    // Stop the simulators before leaving.
    void leave()
    {
        if (entered_) {
            vanta::setPingForTesting({});
            beamwire::setClockForTesting(nullptr);
            vanta::setClockForTesting(nullptr);
            vanta::beamwireApi() = savedApi_;
            entered_ = false;
        }
        entry_.reset();
        ns_.reset();
    }

    ~ConsoleWireField() { leave(); }

private:
    std::unique_ptr<TestNetns> ns_;
    std::unique_ptr<NetnsEntry> entry_;
    vanta::BeamwireApi savedApi_;
    bool entered_ = false;
};

} // namespace testsupport
