// The main window's fixture over a fleet of simulated projectors in a network
// namespace of the test's own; a test skips itself where no namespace can be
// made.
#pragma once

#include "main_fixture.h"
#include "support/simulated_fleet.h"

#include <string>

namespace maintest {

class FleetFixture : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        if (const std::string why = fleet_.enter(); !why.empty())
            GTEST_SKIP() << why;
    }
    void TearDown() override
    {
        fleet_.leave();
        MainFixture::TearDown();
    }

    testsupport::SimulatedFleet fleet_;
};

} // namespace maintest
