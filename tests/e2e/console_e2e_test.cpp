// The console as an operator starts it: built into a scratch program folder
// with its settings, projector, schedule and range files, started from
// another folder without a screen, refreshing against a simulated projector,
// refusing a second copy, running the real theft watch beside it and leaving
// its files at the end. Each test runs alone in a pid and network namespace
// with only loopback, so nothing it sends leaves the machine and the process
// names it looks for are its own.
#include "platform/process.h"
#include "program_fixture.h"
#include "projsim/tcp_projector.h"
#include "support/isolation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using e2e::runningCount;
using testsupport::waitUntil;

constexpr const char* kOnMac = "00-11-22-33-44-01";
constexpr const char* kDeadMac = "00-11-22-33-44-02";

class ConsoleProgram : public e2e::ProgramTest<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        if (!testsupport::insideIsolation())
            return;

        // Settings with CR LF and a last line without its line end.
        writeProgramFile("Lumerix Vanta+.ini",
                         "CmdKind=0\r\nSearchTime=1\r\nLangKind=1\r\nReloadCycle=1\r\nConfirmExist=600");
        writeProgramFile("ProjSetting.csv",
                         std::string("\"On\",\"") + kOnMac + "\",\"127.0.0.21\",\"\",\"Hall\",\"0\",\"0\",\"0\"\r\n" +
                             "\"Dead\",\"" + kDeadMac + "\",\"127.0.0.22\",\"\",\"Gone\",\"0\",\"0\"\r\n");
        std::string sche = "\"Hall\"";
        for (int d = 0; d < 7; ++d)
            sche += R"(,"0","0","0","0","0","0")";
        writeProgramFile("ScheSetting.csv", sche + "\r\n");
        writeNoDetectionRanges();

        projector_ = std::make_unique<projsim::TcpProjector>(projsim::TcpProjector::Options{"127.0.0.21"});
        std::string why;
        ASSERT_TRUE(projector_->start(&why)) << why;
        projector_->editState([](projsim::ProjectorState& s) { s.power = 1; });
    }

    void TearDown() override
    {
        if (second_) {
            second_->terminate();
            second_->wait();
        }
        ProgramTest::TearDown();
        projector_.reset();
    }

    std::unique_ptr<projsim::TcpProjector> projector_;
    std::optional<platform::Process> second_;
};

TEST_F(ConsoleProgram, RunsRefreshesRefusesASecondCopyAndLeavesItsFiles)
{
    if (testsupport::runIsolated())
        return;
    // The watch runs beside it, started from the program folder.
    ASSERT_NO_FATAL_FAILURE(startConsole());
    const pid_t watch = platform::findProcessesByName("Watchpost").front();
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(watch) + "/cwd"), dir_);

    // The start-up tidies the projector file (after it has started the
    // watch): the old line gets its theft flag, the group that does not
    // exist is gone.
    const std::string tidied = std::string("\"On\",\"") + kOnMac +
                               "\",\"127.0.0.21\",\"\",\"Hall\",\"0\",\"0\",\"0\"\r\n" + "\"Dead\",\"" + kDeadMac +
                               "\",\"127.0.0.22\",\"\",\"\",\"0\",\"0\",\"1\"\r\n";
    EXPECT_TRUE(waitUntil([&] { return readProgramFile("ProjSetting.csv") == tidied; }, 20s))
        << readProgramFile("ProjSetting.csv");

    // The first tick refreshes at once: the simulated projector is asked for
    // its power, the dead one is written to the log.
    EXPECT_TRUE(projector_->waitForRequests(1, 30s));
    EXPECT_TRUE(waitUntil([&] { return readProgramFile("Lumerix Vanta+.log").find("Dead") != std::string::npos; }, 60s))
        << readProgramFile("Lumerix Vanta+.log");
    // The log it made is the operator's alone.
    EXPECT_EQ(fs::status(dir_ / "Lumerix Vanta+.log").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(waitUntil([&] { return projector_->received().find("LE") != std::string::npos; }, 30s))
        << projector_->received();

    // A second copy starts no watch and writes nothing; it waits on its
    // message box until it is ended.
    second_ = launchConsole();
    ASSERT_TRUE(second_);
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(second_->running());
    EXPECT_EQ(runningCount("Watchpost"), 1u);
    EXPECT_FALSE(fs::exists(dir_ / "ProjPreData.csv"));
    second_->terminate();
    second_->wait();
    second_.reset();

    // A polite end takes the unload steps.
    ASSERT_NO_FATAL_FAILURE(endWithSigterm(20s));

    const std::string saved = readProgramFile("ProjPreData.csv");
    std::istringstream lines(saved);
    std::string on, dead;
    std::getline(lines, on);
    std::getline(lines, dead);
    EXPECT_EQ(on.rfind(std::string("\"") + kOnMac + "\",\"", 0), 0u) << saved;
    EXPECT_NE(on.find(",\"1\","), std::string::npos) << saved;    // power on
    EXPECT_NE(on.find("\"001234\""), std::string::npos) << saved; // lamp hours
    EXPECT_EQ(dead.rfind(std::string("\"") + kDeadMac + "\",\"", 0), 0u) << saved;
    EXPECT_NE(dead.find(",\"-1"), std::string::npos) << saved; // a failure status
    EXPECT_FALSE(fs::exists(dir_ / "tmp.csv"));
}

// A settings file that cannot be read (here a folder in its place) is one the
// console cannot open: it starts on its defaults, goes through its start-up
// and ends normally.
TEST_F(ConsoleProgram, StartsOnItsDefaultsWhenTheSettingsFileCannotBeRead)
{
    if (testsupport::runIsolated())
        return;
    fs::remove(dir_ / "Lumerix Vanta+.ini");
    fs::create_directory(dir_ / "Lumerix Vanta+.ini");
    console_ = launchConsole();
    ASSERT_TRUE(console_);

    // The start-up reached the tidying of the projector file, after the
    // settings were read.
    EXPECT_TRUE(waitUntil(
        [&] { return readProgramFile("ProjSetting.csv").find("\"\",\"0\",\"0\",\"1\"") != std::string::npos; }, 20s))
        << readProgramFile("ProjSetting.csv");
    EXPECT_TRUE(console_->running());

    ASSERT_NO_FATAL_FAILURE(endWithSigterm(20s));
    EXPECT_TRUE(fs::is_directory(dir_ / "Lumerix Vanta+.ini"));
}

} // namespace
