// The Watchpost program itself, each test alone in a pid and network
// namespace: it keeps to one instance, detaches from its terminal without
// forking, and ends by itself once no console runs.
#include "platform/process.h"
#include "support/isolation.h"
#include "support/private_net.h"
#include "support/smtp_sink.h"
#include "watch_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

namespace {

using namespace watchtest;
using namespace std::chrono_literals;

class WatchpostProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::insideIsolation())
            return;
        dir_ = makeScratchFolder("vanta-program");
        fs::copy_file(VANTA_WATCHPOST_PROGRAM, dir_ / "Watchpost");
        fs::copy_file("/bin/sleep", dir_ / "Lumerix Vanta+");
    }
    void TearDown() override
    {
        if (!testsupport::insideIsolation())
            return;
        for (auto* p : {&first_, &second_, &console_}) {
            if (*p) {
                (*p)->terminate();
                (*p)->wait();
            }
        }
        fs::remove_all(dir_);
    }

    std::optional<platform::Process> startWatchpost()
    {
        return platform::Process::start(dir_ / "Watchpost", {}, {dir_, false});
    }

    static bool endsWithin(platform::Process& p, std::chrono::milliseconds limit)
    {
        return waitUntil([&] { return !p.running(); }, limit);
    }

    fs::path dir_;
    std::optional<platform::Process> console_;
    std::optional<platform::Process> first_;
    std::optional<platform::Process> second_;
};

TEST_F(WatchpostProgram, SecondInstanceEndsAtOnceAndTheFirstEndsWithTheConsole)
{
    if (testsupport::runIsolated())
        return;
    console_ = platform::Process::start(dir_ / "Lumerix Vanta+", {"600"});
    ASSERT_TRUE(console_);
    ASSERT_TRUE(waitUntil([] { return platform::findProcessesByName("Lumerix Vanta+").size() == 1; }, 20s));

    first_ = startWatchpost();
    ASSERT_TRUE(first_);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(dir_ / "UniqueName.lock"); }, 20s));
    // Detached without a fork: the started process is the watch itself, now
    // leading its own session, its standard streams on /dev/null.
    ASSERT_TRUE(waitUntil(
        [&] {
            return ::getsid(first_->pid()) == first_->pid() &&
                   fs::read_symlink("/proc/" + std::to_string(first_->pid()) + "/fd/1") == "/dev/null";
        },
        20s));
    EXPECT_TRUE(first_->running());

    std::vector<fs::path> filesBefore;
    for (const auto& e : fs::directory_iterator(dir_))
        filesBefore.push_back(e.path());
    second_ = startWatchpost();
    ASSERT_TRUE(second_);
    EXPECT_TRUE(endsWithin(*second_, 3s)) << "a second Watchpost must end at once";
    EXPECT_EQ(second_->wait(), 0);
    std::vector<fs::path> filesAfter;
    for (const auto& e : fs::directory_iterator(dir_))
        filesAfter.push_back(e.path());
    std::sort(filesBefore.begin(), filesBefore.end());
    std::sort(filesAfter.begin(), filesAfter.end());
    EXPECT_EQ(filesBefore, filesAfter);
    EXPECT_TRUE(first_->running());

    console_->terminate();
    console_->wait();
    console_.reset();
    EXPECT_TRUE(endsWithin(*first_, 10s)) << "Watchpost must end once the console is gone";
    EXPECT_EQ(first_->wait(), 0);

    // The lock went with it: a new Watchpost (without console) starts and ends.
    second_ = startWatchpost();
    ASSERT_TRUE(second_);
    EXPECT_TRUE(endsWithin(*second_, 5s));
}

TEST_F(WatchpostProgram, WithoutAConsoleItEndsAtOnce)
{
    if (testsupport::runIsolated())
        return;
    writeFile(dir_ / "ProjSetting.csv", "\"P\",\"00-11-22-33-44-01\",\"127.0.0.1\",\"\",\"\",\"1\",\"0\",\"1\"\r\n");
    first_ = startWatchpost();
    ASSERT_TRUE(first_);
    EXPECT_TRUE(endsWithin(*first_, 15s));
    EXPECT_EQ(first_->wait(), 0);
    EXPECT_TRUE(filesStartingWith(dir_, "ManageFile").empty());
}

// A data or settings file that cannot be read (here a folder in its place)
// is taken like a missing one: the watch goes on, says why in its own log in
// the program folder, and reports a missing projector once the file is sound.
class WatchpostUnreadableFile : public WatchpostProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(WatchpostUnreadableFile, WatchGoesOnAndTheLogSaysWhy)
{
    if (testsupport::runIsolated())
        return;
    const std::string broken = GetParam();
    ASSERT_TRUE(testsupport::addSilentNetwork("sink0", "10.77.0.1/24"));
    installStandin(dir_, "Alarmpane");
    const std::string projectors = "\"Gone\",\"00-11-22-33-44-07\",\"10.77.0.7\",\"\",\"\",\"0\",\"0\",\"1\"\r\n";
    writeFile(dir_ / "Lumerix Vanta+.ini", "LangKind=0\r\nConfirmExist=10\r\n");
    writeFile(dir_ / "MailSetting.csv", "\"127.0.0.1\",\"w@example.com\",\"Alert\",\"a@example.com\",\"\",\"\"\r\n");
    writeFile(dir_ / "ProjSetting.csv", projectors);
    fs::remove(dir_ / broken);
    fs::create_directory(dir_ / broken);

    console_ = platform::Process::start(dir_ / "Lumerix Vanta+", {"600"});
    ASSERT_TRUE(console_);
    ASSERT_TRUE(waitUntil([] { return platform::findProcessesByName("Lumerix Vanta+").size() == 1; }, 20s));
    first_ = startWatchpost();
    ASSERT_TRUE(first_);

    // The log names the file and the reason, once, however often it is read.
    const fs::path log = dir_ / "Watchpost.log";
    ASSERT_TRUE(waitUntil([&] { return readFile(log).find(broken) != std::string::npos; }, 10s))
        << "log: " << readFile(log);
    EXPECT_TRUE(first_->running()) << "Watchpost ended instead of watching on";
    const std::string logged = readFile(log);
    EXPECT_NE(logged.find("Is a directory"), std::string::npos) << logged;
    EXPECT_TRUE(std::regex_search(logged, std::regex("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} "))) << logged;

    if (broken == "ProjSetting.csv") {
        // Nothing can be watched until the file is sound again.
        std::this_thread::sleep_for(2s);
        EXPECT_TRUE(first_->running());
        fs::remove(dir_ / broken);
        writeFile(dir_ / broken, projectors);
    }
    // The projector that does not answer is reported: the watch is on.
    ASSERT_TRUE(waitUntil([&] { return standinRecords(dir_).size() == 1; }, 30s));
    EXPECT_NE(standinRecords(dir_)[0].find("\"00-11-22-33-44-07\",\"Gone\""), std::string::npos);
    // A settings file it cannot read leaves the defaults: English (1).
    EXPECT_NE(standinRecords(dir_)[0].find(broken == "Lumerix Vanta+.ini" ? "] [1]" : "] [0]"), std::string::npos)
        << standinRecords(dir_)[0];
    EXPECT_TRUE(first_->running());
    const std::string later = readFile(log);
    EXPECT_EQ(later.find(broken), later.rfind(broken)) << "a lasting fault is logged once: " << later;
    for (const pid_t pid : platform::findProcessesByName("Alarmpane"))
        ::kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Files, WatchpostUnreadableFile,
                         ::testing::Values("ProjSetting.csv", "MailSetting.csv", "Lumerix Vanta+.ini"),
                         [](const auto& testInfo) {
                             std::string name = testInfo.param;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

// The alert mail's settings line at the widest the watch reads, and one byte
// wider: the first mails the operator about a projector that is gone; the
// second sends nothing, and the log says why once, however many cycles pass.
class WatchpostMailLine : public WatchpostProgram, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(WatchpostMailLine, TooWideLineIsLoggedAsALastingFault)
{
    if (testsupport::runIsolated())
        return;
    const std::size_t width = GetParam();
    const bool fits = width <= 1022;
    ASSERT_TRUE(testsupport::addSilentNetwork("sink0", "10.77.0.1/24"));
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());
    installStandin(dir_, "Alarmpane");
    writeFile(dir_ / "Lumerix Vanta+.ini", "LangKind=1\r\nConfirmExist=10\r\n");
    // 52 bytes around the subject; "警" takes two bytes of the system code page.
    writeFile(dir_ / "MailSetting.csv", "\"127.0.0.1\",\"w@example.com\",\"警" + std::string(width - 52 - 2, 'x') +
                                            "\",\"a@example.com\",\"\",\"\"\r\n");
    writeFile(dir_ / "ProjSetting.csv", "\"Gone\",\"00-11-22-33-44-07\",\"10.77.0.7\",\"\",\"\",\"1\",\"0\",\"1\"\r\n");

    console_ = platform::Process::start(dir_ / "Lumerix Vanta+", {"600"});
    ASSERT_TRUE(console_);
    ASSERT_TRUE(waitUntil([] { return platform::findProcessesByName("Lumerix Vanta+").size() == 1; }, 20s));
    first_ = startWatchpost();
    ASSERT_TRUE(first_);

    // The projector that does not answer is reported; its mail, if any, was
    // tried before the report.
    ASSERT_TRUE(waitUntil([&] { return standinRecords(dir_).size() == 1; }, 40s));
    const fs::path log = dir_ / "Watchpost.log";
    if (fits) {
        ASSERT_TRUE(sink.waitForSessions(1, 20s)) << "no mail arrived";
        EXPECT_NE(sink.sessions()[0].find("rcpt to: a@example.com\r\n"), std::string::npos);
        EXPECT_EQ(readFile(log).find("MailSetting.csv"), std::string::npos) << readFile(log);
    } else {
        const std::string logged = readFile(log);
        EXPECT_NE(logged.find("MailSetting.csv cannot be read (its line is 1023 bytes or longer): no alert mail "
                              "goes out"),
                  std::string::npos)
            << logged;
        // Another cycle or two: the fault is not logged again, and no mail.
        std::this_thread::sleep_for(12s);
        const std::string later = readFile(log);
        EXPECT_EQ(later.find("MailSetting.csv"), later.rfind("MailSetting.csv")) << later;
        EXPECT_TRUE(sink.sessions().empty());
    }
    EXPECT_TRUE(first_->running());
    for (const pid_t pid : platform::findProcessesByName("Alarmpane"))
        ::kill(pid, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Widths, WatchpostMailLine, ::testing::Values(std::size_t{1022}, std::size_t{1023}));

} // namespace
