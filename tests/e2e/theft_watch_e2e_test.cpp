// The theft watch as the operator meets it: the console, started without a
// screen from a program folder of its own, starts Watchpost beside it; a
// projector that no longer answers is mailed to the operator and listed in
// an Alarmpane; ending the console ends the watch. Everything runs alone in
// a pid and network namespace: the mail server is the test's own on port 25,
// the projector sits on a subnet where nothing ever answers, and the process
// names looked for are only this test's.
#include "platform/process.h"

#include "program_folder.h"
#include "support/isolation.h"
#include "support/private_net.h"
#include "support/smtp_sink.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using e2e::eventually;
using testsupport::readFile;
using testsupport::writeFile;

// The arguments a process was started with (without its program name).
std::vector<std::string> argumentsOf(pid_t pid)
{
    const std::string raw = readFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < raw.size()) {
        const std::size_t end = raw.find('\0', start);
        args.push_back(raw.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (!args.empty())
        args.erase(args.begin());
    return args;
}

bool anyListFile(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("ManageFile", 0) == 0)
            return true;
    }
    return false;
}

class TheftWatchProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::insideIsolation())
            return;
        dir_ = e2e::makeProgramFolder();
        ASSERT_FALSE(dir_.empty());
    }

    void TearDown() override
    {
        if (!testsupport::insideIsolation())
            return;
        if (console_) {
            console_->terminate();
            console_->wait();
        }
        // An open alert stays for ten minutes; it is no part of the next test.
        for (const pid_t pid : platform::findProcessesByName("Alarmpane"))
            ::kill(pid, SIGKILL);
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::optional<platform::Process> console_;
};

TEST_F(TheftWatchProgram, MissingProjectorIsMailedAndListedAndTheWatchEndsWithTheConsole)
{
    if (testsupport::runIsolated())
        return;
    ASSERT_TRUE(testsupport::addSilentNetwork("silent0", "10.77.0.1/24"));
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());

    // English texts, the shortest pause between watch cycles; one projector
    // watched for theft and mailed about, at an address that never answers.
    writeFile(dir_ / "Lumerix Vanta+.ini",
              "CmdKind=0\r\nSearchTime=1\r\nLangKind=1\r\nReloadCycle=1\r\nConfirmExist=10\r\n");
    writeFile(dir_ / "ProjSetting.csv",
              "\"Vanished\",\"00-11-22-33-44-09\",\"10.77.0.9\",\"\",\"\",\"1\",\"0\",\"1\"\r\n");
    writeFile(dir_ / "MailSetting.csv",
              "\"127.0.0.1\",\"watch@example.com\",\"Theft alert\",\"ops@example.com\",\"\",\"\"\r\n");
    std::string ranges;
    for (int i = 0; i < 16; ++i)
        ranges += "0,127,0,0,1,1\r\n";
    writeFile(dir_ / "DevRangeSetting.csv", ranges);

    // Started from another folder, as a desktop entry would.
    console_ = platform::Process::start(dir_ / "Lumerix Vanta+", {}, {fs::path("/"), true});
    ASSERT_TRUE(console_);
    ASSERT_TRUE(eventually([] { return platform::findProcessesByName("Watchpost").size() == 1; }, 15s));
    const pid_t watch = platform::findProcessesByName("Watchpost").front();

    // Three echoes go unanswered: one mail to the one recipient, naming the
    // projector ...
    ASSERT_TRUE(sink.waitForSessions(1, 40s)) << "no mail arrived";
    const std::string mail = sink.sessions().front();
    EXPECT_NE(mail.find("rcpt to: ops@example.com\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Projector name : Vanished\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("IP address : 10.77.0.9\r\n"), std::string::npos) << mail;

    // ... and one Alarmpane, in the program folder, handed the list file by
    // its bare name and the language, which it reads and removes.
    ASSERT_TRUE(eventually([] { return !platform::findProcessesByName("Alarmpane").empty(); }, 20s))
        << "no Alarmpane was started";
    const auto alarmpanes = platform::findProcessesByName("Alarmpane");
    ASSERT_EQ(alarmpanes.size(), 1u);
    const pid_t alarmpane = alarmpanes.front();
    const auto args = argumentsOf(alarmpane);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_TRUE(std::regex_match(args[0], std::regex("ManageFile[0-9]{14}\\.csv"))) << args[0];
    EXPECT_EQ(args[1], "1");
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(alarmpane) + "/cwd"), dir_);
    EXPECT_TRUE(eventually([&] { return !anyListFile(dir_); }, 10s)) << "the list file was left behind";
    EXPECT_TRUE(eventually([&] { return platform::findProcessesByName("Alarmpane").size() == 1; }, 0ms))
        << "the alert must stay open";

    // The operator ends the console; the watch goes with it.
    ASSERT_TRUE(console_->terminate(SIGTERM));
    ASSERT_TRUE(eventually([&] { return !console_->running(); }, 30s)) << "the console did not end";
    EXPECT_EQ(console_->wait(), 0);
    console_.reset();
    EXPECT_TRUE(eventually([] { return platform::findProcessesByName("Watchpost").empty(); }, 10s));
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(watch)));
    EXPECT_EQ(sink.sessions().size(), 1u) << "the missing projector is mailed once";
}

} // namespace
