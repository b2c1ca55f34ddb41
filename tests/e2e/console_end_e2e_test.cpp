// The console under load, as an operator and a desktop see it: while a
// refresh waits for projectors that never answer, the window keeps answering
// the desktop, and SIGTERM ends the console within seconds - during such a
// refresh and while a start-up message box is open - saving what it knows,
// ending the theft watch and contacting no projector afterwards. Each case
// runs offscreen and on a virtual X display, alone in a pid and network
// namespace of its own.
#include "platform/process.h"
#include "projsim/tcp_projector.h"

#include "program_folder.h"
#include "support/deaf_listener.h"
#include "support/isolation.h"
#include "support/text_files.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using e2e::eventually;
using testsupport::readFile;
using testsupport::writeFile;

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

class ConsoleEnd : public ::testing::TestWithParam<Display> {
protected:
    void SetUp() override
    {
        if (!testsupport::insideIsolation())
            return;
        dir_ = e2e::makeProgramFolder();
        ASSERT_FALSE(dir_.empty());
        writeFile(dir_ / "Lumerix Vanta+.ini",
                  "CmdKind=0\r\nSearchTime=1\r\nLangKind=1\r\nReloadCycle=10\r\nConfirmExist=600\r\n");
        if (GetParam().xvfb) {
            display_ = std::make_unique<e2e::VirtualDisplay>();
            ASSERT_TRUE(display_->start()) << "Xvfb did not start";
            ::setenv("DISPLAY", display_->name().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
    }

    void TearDown() override
    {
        if (!testsupport::insideIsolation())
            return;
        if (console_) {
            console_->terminate();
            console_->wait();
        }
        for (const pid_t pid : platform::findProcessesByName("Watchpost"))
            ::kill(pid, SIGKILL);
        fleet_.clear();
        display_.reset();
        fs::remove_all(dir_);
    }

    void startConsole()
    {
        console_ = platform::Process::start(dir_ / "Lumerix Vanta+", {}, {fs::path("/"), true});
        ASSERT_TRUE(console_);
        // The watch starts during the start-up, after the end request is
        // taken care of.
        ASSERT_TRUE(eventually([] { return platform::findProcessesByName("Watchpost").size() == 1; }, 30s));
    }

    // Sends SIGTERM and waits for the end within the bound; the time it took.
    Clock::duration endWithSigterm()
    {
        const auto start = Clock::now();
        EXPECT_TRUE(console_->terminate(SIGTERM));
        const bool ended = eventually([&] { return !console_->running(); }, kEndBound);
        const auto took = Clock::now() - start;
        EXPECT_TRUE(ended) << "still running " << std::chrono::duration_cast<std::chrono::seconds>(kEndBound).count()
                           << " s after SIGTERM";
        if (ended) {
            EXPECT_EQ(console_->wait(), 0);
        }
        std::printf("ended %.3f s after SIGTERM\n", std::chrono::duration<double>(took).count());
        console_.reset();
        EXPECT_TRUE(eventually([] { return platform::findProcessesByName("Watchpost").empty(); }, 5s))
            << "the theft watch outlived the console";
        return took;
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

    fs::path dir_;
    std::unique_ptr<e2e::VirtualDisplay> display_;
    std::vector<std::unique_ptr<projsim::TcpProjector>> fleet_;
    std::optional<platform::Process> console_;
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
    writeFile(dir_ / "ProjSetting.csv", lines);
    startConsole();

    const auto askedForInput = [this] {
        int asked = 0;
        for (const auto& p : fleet_)
            for (const std::string& command : p->commands())
                asked += command == "00vI\r" ? 1 : 0;
        return asked;
    };
    ASSERT_TRUE(eventually([&] { return askedForInput() >= 10; }, 60s)) << askedForInput();
    const int contacted = connectionsSoFar();

    endWithSigterm();

    // Nothing was started after the signal: no further projector, no query.
    EXPECT_EQ(connectionsSoFar(), contacted);

    // The power query had ended: every projector is on; its input was not
    // known yet.
    const std::string saved = readFile(dir_ / "ProjPreData.csv");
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
    writeFile(dir_ / "ProjSetting.csv", projectors);
    writeFile(dir_ / "ScheSetting.csv", "\"Hall\",\"1\"\r\n");
    const std::string earlier = "\"" + macOf(1) + "\",\"0\",\"1\",\"r1\",\"0\",\"001000\",\"0\"\r\n";
    writeFile(dir_ / "ProjPreData.csv", earlier);

    startConsole();
    // The box is open and the start-up waits on it.
    std::this_thread::sleep_for(1s);
    endWithSigterm();

    // The start-up never went on: the projector file was neither read nor
    // tidied, so the states saved by the last run stay; no projector was
    // asked anything.
    EXPECT_EQ(readFile(dir_ / "ProjSetting.csv"), projectors);
    EXPECT_EQ(readFile(dir_ / "ProjPreData.csv"), earlier);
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
    writeFile(dir_ / "ProjSetting.csv", lines);

    e2e::WindowProbe probe(display_->name());
    ASSERT_TRUE(probe.ok());
    startConsole();
    xcb_window_t window = 0;
    ASSERT_TRUE(eventually([&] { return (window = probe.windowOf(console_->pid())) != 0; }, 30s));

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
        if (!eventually([&] { return probe.repainted(window) || askedForPower(); }, 60s))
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
    endWithSigterm();
}

INSTANTIATE_TEST_SUITE_P(Displays, ConsoleEnd, ::testing::Values(Display{"Offscreen", false}, Display{"Xvfb", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
