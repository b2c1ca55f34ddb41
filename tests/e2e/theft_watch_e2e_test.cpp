// The theft watch as the operator meets it: the console, started without a
// screen from a program folder of its own, starts Watchpost beside it; a
// projector that no longer answers is mailed to the operator and listed in
// an Alarmpane; ending the console ends the watch. Everything runs alone in
// a pid and network namespace: the mail server is the test's own on port 25,
// the projector sits on a subnet where nothing ever answers, and the process
// names looked for are only this test's.
#include "platform/process.h"
#include "program_fixture.h"
#include "support/isolation.h"
#include "support/private_net.h"
#include "support/smtp_sink.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using e2e::runningCount;
using testsupport::readFile;
using testsupport::waitUntil;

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

using TheftWatchProgram = e2e::ProgramTest<>;

TEST_F(TheftWatchProgram, MissingProjectorIsMailedAndListedAndTheWatchEndsWithTheConsole)
{
    if (testsupport::runIsolated())
        return;
    ASSERT_TRUE(testsupport::addSilentNetwork("silent0", "10.77.0.1/24"));
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());

    // English texts, the shortest pause between watch cycles; one projector
    // watched for theft and mailed about, at an address that never answers.
    writeProgramFile("Lumerix Vanta+.ini",
                     "CmdKind=0\r\nSearchTime=1\r\nLangKind=1\r\nReloadCycle=1\r\nConfirmExist=10\r\n");
    writeProgramFile("ProjSetting.csv",
                     "\"Vanished\",\"00-11-22-33-44-09\",\"10.77.0.9\",\"\",\"\",\"1\",\"0\",\"1\"\r\n");
    writeProgramFile("MailSetting.csv",
                     "\"127.0.0.1\",\"watch@example.com\",\"Theft alert\",\"ops@example.com\",\"\",\"\"\r\n");
    writeNoDetectionRanges();

    ASSERT_NO_FATAL_FAILURE(startConsole(15s));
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
    ASSERT_TRUE(waitUntil([] { return runningCount("Alarmpane") > 0; }, 20s)) << "no Alarmpane was started";
    const auto alarmpanes = platform::findProcessesByName("Alarmpane");
    ASSERT_EQ(alarmpanes.size(), 1u);
    const pid_t alarmpane = alarmpanes.front();
    const auto args = argumentsOf(alarmpane);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_TRUE(std::regex_match(args[0], std::regex("ManageFile[0-9]{14}\\.csv"))) << args[0];
    EXPECT_EQ(args[1], "1");
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(alarmpane) + "/cwd"), dir_);
    EXPECT_TRUE(waitUntil([&] { return !anyListFile(dir_); }, 10s)) << "the list file was left behind";
    EXPECT_TRUE(waitUntil([&] { return runningCount("Alarmpane") == 1; }, 0ms)) << "the alert must stay open";

    // The operator ends the console; the watch goes with it.
    ASSERT_NO_FATAL_FAILURE(endWithSigterm(30s, 10s));
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(watch)));
    EXPECT_EQ(sink.sessions().size(), 1u) << "the missing projector is mailed once";
}

} // namespace
