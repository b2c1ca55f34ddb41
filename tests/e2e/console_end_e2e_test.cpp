// The console under load, as an operator and a desktop see it: while a
// refresh waits for projectors that never answer, the window keeps answering
// the desktop, and SIGTERM ends the console within seconds - during such a
// refresh and while a start-up message box is open - saving what it knows,
// ending the theft watch and contacting no projector afterwards. Each case
// runs offscreen and on a virtual X display, alone in a pid and network
// namespace of its own.
#include "platform/process.h"
#include "program_fixture.h"
#include "projsim/tcp_projector.h"
#include "support/deaf_listener.h"
#include "support/isolation.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using testsupport::waitUntil;

// The bound within which an end request must have ended the console.
constexpr auto kEndBound = 10s;

struct Display {
    const char* name;
    bool xvfb;
};

std::string macOf(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "00-11-22-33-45-%02x", i);
    return text;
}

std::string projectorLine(const std::string& name, const std::string& mac, const std::string& ip,
                          const std::string& group = "")
{
    return "\"" + name + "\",\"" + mac + "\",\"" + ip + "\",\"\",\"" + group + "\",\"0\",\"0\",\"0\"\r\n";
}

// Fields of a line as the console writes them: quoted, comma-separated.
std::vector<std::string> quotedFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

void PrintTo(const Display& d, std::ostream* os)
{
    *os << d.name;
}

class ConsoleEnd : public e2e::ProgramTest<::testing::TestWithParam<Display>> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        if (!testsupport::insideIsolation())
            return;
        writeProgramFile("Lumerix Vanta+.ini",
                         "CmdKind=0\r\nSearchTime=1\r\nLangKind=1\r\nReloadCycle=10\r\nConfirmExist=600\r\n");
        ASSERT_NO_FATAL_FAILURE(useDisplay(GetParam().xvfb));
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        fleet_.clear();
    }

    projsim::TcpProjector& addProjector(const std::string& address)
    {
        fleet_.push_back(std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{address}));
        std::string why;
        EXPECT_TRUE(fleet_.back()->start(&why)) << why;
        return *fleet_.back();
    }

    int connectionsSoFar() const
    {
        int total = 0;
        for (const auto& p : fleet_)
            total += p->connections();
        return total;
    }

    std::vector<std::unique_ptr<projsim::TcpProjector>> fleet_;
};

// Twelve projectors that answer the power query and then never answer the
// input query: the refresh's input run holds all ten of the library's slots
// for its receive wait when SIGTERM comes.
TEST_P(ConsoleEnd, SigtermDuringARefreshEndsAtOnceSavingTheStatesKnown)
{
    if (testsupport::runIsolated())
        return;
    constexpr int kFleet = 12;
    std::string lines;
    for (int i = 0; i < kFleet; ++i) {
        const std::string address = "127.0.0." + std::to_string(21 + i);
        projsim::TcpProjector& p = addProjector(address);
        p.editState([](projsim::ProjectorState& s) { s.power = 1; });
        p.addFault(projsim::Fault::silence("00vI\r", 0));
        lines += projectorLine("P" + std::to_string(i), macOf(i), address);
    }
    writeProgramFile("ProjSetting.csv", lines);
    ASSERT_NO_FATAL_FAILURE(startConsole());

    const auto askedForInput = [this] {
        int asked = 0;
        for (const auto& p : fleet_)
            for (const std::string& command : p->commands())
                asked += command == "00vI\r" ? 1 : 0;
        return asked;
    };
    ASSERT_TRUE(waitUntil([&] { return askedForInput() >= 10; }, 60s)) << askedForInput();
    const int contacted = connectionsSoFar();

    ASSERT_NO_FATAL_FAILURE(endWithSigterm(kEndBound));

    // Nothing was started after the signal: no further projector, no query.
    EXPECT_EQ(connectionsSoFar(), contacted);

    // The power query had ended: every projector is on; its input was not
    // known yet.
    const std::string saved = readProgramFile("ProjPreData.csv");
    std::istringstream in(saved);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        const auto fields = quotedFields(line);
        ASSERT_EQ(fields.size(), 7u) << line;
        EXPECT_EQ(fields[0], macOf(rows));
        EXPECT_EQ(fields[2], "1") << line;  // power
        EXPECT_EQ(fields[3], "-1") << line; // input
        ++rows;
    }
    EXPECT_EQ(rows, kFleet) << saved;
}

// A damaged schedule file stops the start-up on its error box: SIGTERM there
// ends the console, and the start-up does not go on.
TEST_P(ConsoleEnd, SigtermOnAStartUpBoxEndsWithoutGoingOn)
{
    if (testsupport::runIsolated())
        return;
    projsim::TcpProjector& projector = addProjector("127.0.0.21");
    const std::string projectors = projectorLine("On", macOf(1), "127.0.0.21", "Gone");
    writeProgramFile("ProjSetting.csv", projectors);
    writeProgramFile("ScheSetting.csv", "\"Hall\",\"1\"\r\n");
    const std::string earlier = "\"" + macOf(1) + "\",\"0\",\"1\",\"r1\",\"0\",\"001000\",\"0\"\r\n";
    writeProgramFile("ProjPreData.csv", earlier);

    ASSERT_NO_FATAL_FAILURE(startConsole());
    // The box is open and the start-up waits on it.
    std::this_thread::sleep_for(1s);
    ASSERT_NO_FATAL_FAILURE(endWithSigterm(kEndBound));

    // The start-up never went on: the projector file was neither read nor
    // tidied, so the states saved by the last run stay; no projector was
    // asked anything.
    EXPECT_EQ(readProgramFile("ProjSetting.csv"), projectors);
    EXPECT_EQ(readProgramFile("ProjPreData.csv"), earlier);
    EXPECT_EQ(projector.connections(), 0);
}

// While the library waits the full connect time-out on projectors that never
// accept, the window paints itself again wherever it was damaged, as the
// desktop asks it to. Repaints made before the one reachable projector
// (listed after the silent ones) is asked for its power came while the run
// was still waiting.
TEST_P(ConsoleEnd, WindowRepaintsWhileARefreshWaitsOnSilentProjectors)
{
    if (!GetParam().xvfb)
        GTEST_SKIP() << "damage and repaint need an X display";
    if (testsupport::runIsolated())
        return;
    std::vector<std::unique_ptr<testsupport::DeafListener>> deaf;
    std::string lines;
    for (int i = 0; i < 12; ++i) {
        const std::string address = "127.0.0." + std::to_string(40 + i);
        deaf.push_back(std::make_unique<testsupport::DeafListener>(address, 3007));
        ASSERT_TRUE(deaf.back()->deaf()) << address;
        lines += projectorLine("Silent" + std::to_string(i), macOf(40 + i), address);
    }
    projsim::TcpProjector& reachable = addProjector("127.0.0.21");
    lines += projectorLine("On", macOf(1), "127.0.0.21");
    writeProgramFile("ProjSetting.csv", lines);

    e2e::WindowProbe probe(display_->name());
    ASSERT_TRUE(probe.ok());
    ASSERT_NO_FATAL_FAILURE(startConsole());
    xcb_window_t window = 0;
    ASSERT_TRUE(waitUntil([&] { return (window = probe.windowOf(console_->pid())) != 0; }, 30s));

    const auto askedForPower = [&] {
        for (const std::string& command : reachable.commands())
            if (command == "00vP\r")
                return true;
        return false;
    };
    int repaints = 0;
    double slowest = 0;
    const auto start = Clock::now();
    while (!askedForPower() && Clock::now() - start < 60s) {
        const auto smeared = Clock::now();
        probe.smear(window);
        if (!waitUntil([&] { return probe.repainted(window) || askedForPower(); }, 60s))
            break;
        if (askedForPower())
            break;
        ++repaints;
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - smeared).count());
        std::this_thread::sleep_for(100ms);
    }
    std::printf("%d repaints during the run; the slowest came %.3f s after the damage\n", repaints, slowest);
    ASSERT_TRUE(askedForPower()) << "the run never reached the reachable projector";
    // The silent projectors held the run for their 15 s connect time-out.
    EXPECT_GE(repaints, 20);
    ASSERT_NO_FATAL_FAILURE(endWithSigterm(kEndBound));
}

INSTANTIATE_TEST_SUITE_P(Displays, ConsoleEnd, ::testing::Values(Display{"Offscreen", false}, Display{"Xvfb", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
