// Six simulated projectors for the console's wire tests, rows 0 to 5 on
// 127.0.0.2 to 127.0.0.7 inside the test's own network namespace (entered
// through ConsoleWireField, on one fake clock for the console and the
// library). The mixed fleet of startMixed covers every outcome a status
// refresh can meet:
//   row 0  on, COMPUTER 2, AV mute on
//   row 1  standby (power off, not ready)
//   row 2  on, lamp warning
//   row 3  on, a fault
//   row 4  nothing listens (a test may start `late` there)
//   row 5  new-system projector that refuses the stored password ("wrong"
//          in passwd.dat, "right" on the projector)
#pragma once

#include "projsim/tcp_projector.h"
#include "projsim/udp_responder.h"
#include "support/console_wire.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class SimulatedFleet {
public:
    static constexpr int kSize = 6;
    static constexpr int kRefusingRow = 5;

    static std::string addressOf(int row) { return "127.0.0." + std::to_string(row + 2); }
    static std::string macOf(int row) { return "00-0b-4c-00-00-0" + std::to_string(row + 1); }

    // passwd.dat of the fleet: an empty password for every row but the
    // refusing one.
    static std::string passwdText()
    {
        std::string text;
        for (int row = 0; row < kSize; ++row)
            text += "\"" + macOf(row) + "\",\"" + (row == kRefusingRow ? "wrong" : "") + "\"\r\n";
        return text;
    }

    // Empty on success, else why the test must be skipped. The wall clock
    // reads Monday 2024/03/04 09:00:00.
    std::string enter()
    {
        if (std::string why = field_.enter(clock); !why.empty())
            return why;
        clock.setWall({2024, 3, 4, 1, 9, 0, 0});
        return {};
    }

    projsim::TcpProjector& start(int row, const std::function<void(projsim::ProjectorState&)>& edit,
                                 bool newSystem = false)
    {
        auto p = std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{addressOf(row), newSystem, 0});
        p->editState(edit);
        std::string error;
        EXPECT_TRUE(p->start(&error)) << error;
        projectors_.push_back(std::move(p));
        return *projectors_.back();
    }

    // Rows 0 to 3 and 5 as listed above; row 4 stays silent.
    void startMixed()
    {
        start(0, [](projsim::ProjectorState& s) {
            s.power = 1;
            s.input = "r2";
            s.mute = 1;
        });
        start(1, [](projsim::ProjectorState& s) {
            s.power = 0;
            s.readiness = 0;
        });
        start(2, [](projsim::ProjectorState& s) {
            s.power = 1;
            s.errorDigits = "0000010";
        });
        start(3, [](projsim::ProjectorState& s) {
            s.power = 1;
            s.errorDigits = "0004000";
        });
        start(
            kRefusingRow,
            [](projsim::ProjectorState& s) {
                s.power = 1;
                s.password = "right";
            },
            true);
        // The new-system projector also answers the probe for its kind.
        answerProbes(kRefusingRow);
    }

    // The new-system projector of `row` answers the probe for its kind.
    void answerProbes(int row)
    {
        projsim::UdpProjector np;
        np.address = addressOf(row);
        np.mac = {0x00, 0x0b, 0x4c, 0x00, 0x00, static_cast<unsigned char>(row + 1)};
        udp_ = std::make_unique<projsim::UdpResponder>(std::vector<projsim::UdpProjector>{np});
        EXPECT_EQ(udp_->start(), "");
    }

    // Stops every simulator, then leaves the namespace and puts the clock and
    // the export table back.
    void leave()
    {
        for (auto& p : projectors_)
            p->stop();
        projectors_.clear();
        if (late)
            late->stop();
        if (udp_)
            udp_->stop();
        field_.leave();
    }

    ~SimulatedFleet() { leave(); }

    FakeClock clock;
    // A projector a test starts on its own during a run.
    std::unique_ptr<projsim::TcpProjector> late;

private:
    ConsoleWireField field_;
    std::vector<std::unique_ptr<projsim::TcpProjector>> projectors_;
    std::unique_ptr<projsim::UdpResponder> udp_;
};

} // namespace testsupport
