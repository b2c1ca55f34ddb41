// Whole watch cycles of the dispatcher and its workers, each test alone in a
// pid and network namespace: projectors on 127.0.0.x answer, projectors on a
// silent subnet never do, a scripted SMTP server listens on 127.0.0.1:25 and
// a stand-in plays Alarmpane.
#include "support/isolation.h"
#include "support/private_net.h"
#include "support/smtp_sink.h"
#include "watch/watchpost/watch_cycle.h"
#include "watch_test_support.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>

#include <condition_variable>
#include <csignal>
#include <regex>
#include <set>

namespace {

using namespace watchtest;
using namespace std::chrono_literals;

// Fake time whose pause between two cycles holds until the test lets it go,
// so the test can look at the state after each cycle.
class GateClock final : public platform::Clock {
public:
    SteadyTime steadyNow() override { return SteadyTime(std::chrono::milliseconds(elapsedMs_.load())); }

    void sleepFor(std::chrono::milliseconds duration) override
    {
        // Every sleep advances the fake time at once, so time-outs measured with steadyNow expire
        // without real waiting; only sleeps of ten seconds or more count as the pause between two
        // cycles and block below.
        elapsedMs_ += duration.count();
        if (duration < 10s)
            return;
        // The n-th long sleep raises pauses_ to n, wakes waitForPause, then blocks until
        // releasePause has been called n times or openAll has run. For example, the first pause
        // sets pauses_ to 1 and waits while released_ is 0; one releasePause lets it go.
        std::unique_lock lock(mutex_);
        ++pauses_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_ || released_ >= pauses_; });
    }

    platform::WallTime localNow() override
    {
        // Locked because the test thread changes the wall time through setSecond while watch
        // threads read it.
        std::lock_guard lock(mutex_);
        return wall_;
    }

    void setSecond(int second)
    {
        std::lock_guard lock(mutex_);
        // Only the second changes between cycles, so each cycle stamps distinct names: second 5
        // gives the first list ManageFile20061225143005.csv and the mail Date "Mon, 25 Dec 2006
        // 14:30:05".
        wall_ = {2006, 12, 25, 1, 14, 30, second};
    }

    // Waits until the watch is in its n-th pause (n-th cycle finished).
    bool waitForPause(int n)
    {
        std::unique_lock lock(mutex_);
        // Gives up after 60 real seconds and returns false, so a stuck watch fails the ASSERT
        // instead of hanging the test.
        return changed_.wait_for(lock, 60s, [&] { return pauses_ >= n; });
    }

    void releasePause()
    {
        std::lock_guard lock(mutex_);
        // Each call lets exactly one more pause pass, because sleepFor compares released_ with its
        // own pause count.
        ++released_;
        changed_.notify_all();
    }

    void openAll()
    {
        std::lock_guard lock(mutex_);
        // Lets every current and later pause through at once; finish needs this so the watch can
        // reach its console check and leave its loop.
        open_ = true;
        changed_.notify_all();
    }

private:
    // Atomic because steadyNow and sleepFor touch it without taking the mutex.
    std::atomic<long long> elapsedMs_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    int pauses_ = 0;
    int released_ = 0;
    bool open_ = false;
    platform::WallTime wall_{2006, 12, 25, 1, 14, 30, 5};
};

// Builds one ProjSetting.csv row, CRLF-terminated: name, MAC, IP, an empty field, group, mail
// flag, a fixed "0", theft flag. Each field is quoted with inner quotes doubled, so Charlie "C"
// becomes "Charlie ""C""".
std::string projLine(const std::string& name, const std::string& mac, const std::string& ip, const std::string& group,
                     const std::string& mail, const std::string& theft)
{
    auto q = [](const std::string& t) {
        std::string r = "\"";
        for (char c : t) {
            if (c == '"')
                r += '"';
            r += c;
        }
        return r + "\"";
    };
    return q(name) + "," + q(mac) + "," + q(ip) + ",\"\"," + q(group) + "," + q(mail) + ",\"0\"," + q(theft) + "\r\n";
}

class WatchCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the run inside the isolation builds the folder, console process and network;
        // outside it nothing is touched.
        if (!testsupport::insideIsolation())
            return;
        dir_ = makeScratchFolder("vanta-cycle");
        installStandin(dir_, "Alarmpane");
        // A copy of /bin/sleep under the console's name plays the running console for 600 seconds;
        // the watch keeps going only while chkConsoleProc finds a process of that name.
        fs::copy_file("/bin/sleep", dir_ / "Lumerix Vanta+");
        auto console = platform::Process::start(dir_ / "Lumerix Vanta+", {"600"});
        ASSERT_TRUE(console);
        console_.emplace(std::move(*console));
        // Waits until the console is visible by name; a watch started before that could end at
        // once.
        ASSERT_TRUE(waitUntil([] { return watchpost::chkConsoleProc("Lumerix Vanta+"); }, 20s));
        // Projectors at 10.77.0.x sit on this network and never answer, while those at 127.0.0.x
        // do.
        ASSERT_TRUE(testsupport::addSilentNetwork("sink0", "10.77.0.1/24"));
    }

    void TearDown() override
    {
        if (!testsupport::insideIsolation())
            return;
        finish();
        for (const pid_t pid : platform::findProcessesByName("Alarmpane"))
            ::kill(pid, SIGKILL);
        fs::remove_all(dir_);
    }

    // The watch runs on its own thread so the test thread can step it cycle by cycle through the
    // clock and read its theft table in between.
    void start(int langKind, bool dropPing = false, int mailSendTimeout = 5)
    {
        watchpost::WatchSettings settings;
        settings.langKind = langKind;
        settings.mailSendTimeout = mailSendTimeout;
        settings.confirmExist = 30;
        watchpost::WatchEnvironment env;
        env.clock = &clock_;
        env.folder = dir_;
        env.alarmpaneProgram = dir_ / "Alarmpane";
        // A fixed nine-hour offset gives the "+0900" in the expected mail Date header.
        env.zoneOffset = [] { return 9L * 3600; };
        watch_.emplace(env, settings);
        runner_ = std::thread([this, dropPing] {
            // Capabilities belong to a thread, so this is done on the runner thread before run.
            if (dropPing)
                dropNetRaw(); // the workers this thread starts inherit it
            watch_->run();
            ended_ = true;
        });
    }

    // Ends the console; the watch must then end by itself.
    void finish()
    {
        // The console goes first and the pauses open after, so the watch's next console check
        // finds none and run returns.
        if (console_) {
            console_->terminate();
            console_->wait();
            console_.reset();
        }
        clock_.openAll();
        if (runner_.joinable()) {
            EXPECT_TRUE(waitUntil([&] { return ended_.load(); }, 30s)) << "the watch did not end";
            // A watch that never ended is detached rather than joined, so teardown does not block
            // forever.
            if (ended_)
                runner_.join();
            else
                runner_.detach();
        }
    }

    static void dropNetRaw()
    {
        // Clears CAP_NET_RAW from the calling thread's effective and permitted sets; pid 0 means
        // the calling thread, and version 3 spreads the set over two 32-bit words, so CAP_NET_RAW
        // (13) is bit 13 of word 0.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        syscall(SYS_capget, &header, data);
        data[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
        data[CAP_NET_RAW / 32].permitted &= ~(1u << (CAP_NET_RAW % 32));
        syscall(SYS_capset, &header, data);
    }

    // Runs one more cycle: wait for pause n, with the wall clock at `second`
    // for the next one.
    void nextCycle(int n)
    {
        // The second is set before the release, so the cycle that follows stamps it: nextCycle(3)
        // releases pause 3 with second 13 and waits for pause 4.
        clock_.setSecond(10 + n);
        clock_.releasePause();
        ASSERT_TRUE(clock_.waitForPause(n + 1));
    }

    watchpost::TheftEntry entryOf(const std::string& mac)
    {
        // Read under theftLock because workers change rows meanwhile; a copy is returned, and an
        // unknown MAC yields a default entry that tests read as not in use.
        std::lock_guard lock(watch_->theftTable().theftLock);
        const int k = watch_->theftTable().findTheftEntry(mac);
        return k < 0 ? watchpost::TheftEntry{} : watch_->theftTable().rows[static_cast<std::size_t>(k)];
    }

    fs::path dir_;
    GateClock clock_;
    std::optional<platform::Process> console_;
    std::optional<watchpost::Watchpost> watch_;
    std::thread runner_;
    std::atomic<bool> ended_{false};
};

// Runs each mail test once per langKind: 0 for Japanese, 1 for English.
class WatchCycleMail : public WatchCycle, public ::testing::WithParamInterface<int> {};

// Projectors that answer, that do not, that are not watched; a mail per
// recipient and one list line per projector, once per disappearance.
TEST_P(WatchCycleMail, MailsAndListsOncePerDisappearance)
{
    if (testsupport::runIsolated())
        return;
    const int lang = GetParam();
    const std::string group = lang == 0 ? "第2会議室" : "Hall B";
    const std::string subject = lang == 0 ? "盗難警報" : "Theft alert";
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());
    writeFile(dir_ / "MailSetting.csv",
              "\"127.0.0.1\",\"watch@example.com\",\"" + subject + "\",\"a@example.com\",\"\",\"c@example.com\"\r\n");
    // Rewrites the whole projector list with Bravo at the given address; the later steps expect
    // the watch to see the change on its next cycle. Alpha and Echo answer, Charlie has mail flag
    // 0, Delta and Foxtrot are not theft-watched.
    auto projectors = [&](const std::string& bravoIp) {
        writeFile(dir_ / "ProjSetting.csv",
                  projLine("Alpha", "00-11-22-33-44-01", "127.0.0.1", "Hall A", "1", "1") +
                      projLine("Bravo", "00-11-22-33-44-02", bravoIp, group, "1", "1") +
                      projLine("Charlie \"C\"", "00-11-22-33-44-03", "10.77.0.3", "", "0", "1") +
                      projLine("Delta", "00-11-22-33-44-04", "10.77.0.4", "", "1", "0") +
                      projLine("Echo", "00-11-22-33-44-05", "127.0.0.5", "", "1", "1") +
                      projLine("Foxtrot", "00-11-22-33-44-06", "10.77.0.6", "", "1", ""));
    };
    projectors("10.77.0.2");
    start(lang);
    ASSERT_TRUE(clock_.waitForPause(1));

    // Bravo is mailed to both recipients; Charlie wants no mail; Delta and
    // Foxtrot are not watched (theft check not "1").
    ASSERT_TRUE(sink.waitForSessions(2));
    const auto sessions = sink.sessions();
    ASSERT_EQ(sessions.size(), 2u);
    const std::string displayName = lang == 0 ? "Lumerix Vanta+ 制御システム" : "Lumerix Vanta+ Control System";
    const std::string body =
        lang == 0
            ? "プロジェクタを確認してください\r\n グループ名 : " + group +
                  "\r\n プロジェクタ名 : Bravo\r\n   MAC アドレス : 00-11-22-33-44-02\r\n   IP アドレス : 10.77.0.2\r\n"
            : "Please check the projector.\r\n Group name : " + group +
                  "\r\n Projector name : Bravo\r\n   MAC address : 00-11-22-33-44-02\r\n   IP address : 10.77.0.2\r\n";
    // One SMTP session per non-empty recipient, the empty middle recipient skipped; the a@ session
    // is expected first. Headers and body are converted by jis, not by the code under test.
    for (const std::string recipient : {"a@example.com", "c@example.com"}) {
        const std::string expected =
            "HELO 127.0.0.1\r\nmail from: <watch@example.com>\r\nrcpt to: " + recipient + "\r\ndata\r\n" +
            jis("From: \"" + displayName + "\" <watch@example.com>\r\nDate: Mon, 25 Dec 2006 14:30:05 +0900\r\nTo:<" +
                recipient + ">\r\nSubject: " + subject + " \r\n\r\n") +
            jis(body) + "\r\n.\r\nquit\r\n";
        EXPECT_EQ(sessions[recipient[0] == 'a' ? 0 : 1], expected) << recipient;
    }

    // One list file, in theft-table order, handed to one Alarmpane.
    const std::string bravoLine = "\"00-11-22-33-44-02\",\"Bravo\"\r\n";
    const std::string charlieLine = "\"00-11-22-33-44-03\",\"Charlie \"\"C\"\"\"\r\n";
    const fs::path list = dir_ / "ManageFile20061225143005.csv";
    ASSERT_TRUE(fs::exists(list));
    const std::string listBytes = readFile(list);
    // Either order is accepted because the workers can finish Bravo and Charlie in any order.
    EXPECT_TRUE(listBytes == bravoLine + charlieLine || listBytes == charlieLine + bravoLine) << listBytes;
    ASSERT_TRUE(waitUntil([&] { return standinRecords(dir_).size() == 1; }, 20s));
    EXPECT_EQ(standinRecords(dir_)[0],
              "args [ManageFile20061225143005.csv] [" + std::to_string(lang) + "]\n" + listBytes);
    EXPECT_EQ(entryOf("00-11-22-33-44-02").reported, 1);
    // Answering or unwatched projectors get no theft entry at all.
    EXPECT_FALSE(entryOf("00-11-22-33-44-01").inUse());
    EXPECT_FALSE(entryOf("00-11-22-33-44-04").inUse());
    EXPECT_FALSE(entryOf("00-11-22-33-44-06").inUse());

    // Still missing next cycle: no mail, no list.
    nextCycle(1);
    EXPECT_EQ(sink.sessions().size(), 2u);
    EXPECT_EQ(filesStartingWith(dir_, "ManageFile").size(), 1u);

    // Bravo answers again (moved to an address that answers): its entry goes.
    projectors("127.0.0.2");
    nextCycle(2);
    // Once Bravo answers its entry is removed, which is what makes its next absence count as new;
    // Charlie, still silent, keeps its entry.
    EXPECT_FALSE(entryOf("00-11-22-33-44-02").inUse());
    EXPECT_TRUE(entryOf("00-11-22-33-44-03").inUse());

    // ... and disappears again: a new absence, mailed and listed again.
    projectors("10.77.0.2");
    nextCycle(3);
    ASSERT_TRUE(sink.waitForSessions(4));
    EXPECT_EQ(sink.sessions().size(), 4u);
    const auto lists = filesStartingWith(dir_, "ManageFile");
    ASSERT_EQ(lists.size(), 2u);
    // Files sort by name, so index 1 is the list stamped at second 13; it holds only Bravo, since
    // Charlie was reported already.
    EXPECT_EQ(readFile(lists[1]), bravoLine);
    EXPECT_TRUE(waitUntil([&] { return standinRecords(dir_).size() == 2; }, 20s));

    finish();
    EXPECT_TRUE(ended_);
}

INSTANTIATE_TEST_SUITE_P(Languages, WatchCycleMail, ::testing::Values(0, 1),
                         [](const auto& testInfo) { return testInfo.param == 0 ? "Japanese" : "English"; });

// A mail server that never answers holds up neither the theft table nor the
// cycle's report: Alarmpane opens while the mails still wait, the alerts wait
// on the server side by side, and each mail goes out once.
TEST_F(WatchCycle, ASilentMailServerHoldsUpNeitherTheReportNorOtherAlerts)
{
    if (testsupport::runIsolated())
        return;
    testsupport::SmtpScript silent;
    // This server takes connections but never replies, so every mail can only end by its time-out.
    silent.silent = true;
    testsupport::SmtpSink sink(25, silent);
    ASSERT_TRUE(sink.ok());
    writeFile(dir_ / "MailSetting.csv",
              "\"127.0.0.1\",\"w@example.com\",\"Alert\",\"a@example.com\",\"b@example.com\",\"\"\r\n");
    std::string projectors;
    for (int i = 1; i <= 3; ++i)
        projectors += projLine("Gone " + std::to_string(i), "00-11-22-33-44-1" + std::to_string(i),
                               "10.77.0.1" + std::to_string(i), "", "1", "1");
    writeFile(dir_ / "ProjSetting.csv", projectors);
    // Mail time-out of 6 seconds; recipients a and b, the third field empty.
    start(1, false, 6);

    ASSERT_TRUE(clock_.waitForPause(1));
    // No session is recorded yet at the first pause, so the cycle reached its pause and wrote its
    // list while the mails still waited.
    EXPECT_TRUE(sink.sessions().empty()) << "the report waited for the mail server";
    const auto lists = filesStartingWith(dir_, "ManageFile");
    ASSERT_EQ(lists.size(), 1u);
    const std::string listed = readFile(lists[0]);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 3);
    EXPECT_TRUE(waitUntil([&] { return standinRecords(dir_).size() == 1; }, 20s));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(entryOf("00-11-22-33-44-1" + std::to_string(i)).mailed, 1) << i;

    // Two recipients for each of three projectors; each mail gives up on
    // the silent server after its time-out, the alerts side by side.
    ASSERT_TRUE(sink.waitForSessions(6, 60s));
    // At least two connections open together shows the alerts were not sent one after another.
    EXPECT_GE(sink.mostOpenAtOnce(), 2u) << "the alerts waited for each other";
    nextCycle(1);
    finish();
    EXPECT_TRUE(ended_);
    // Still six after one more cycle and the end of the watch: no mail was retried.
    EXPECT_EQ(sink.sessions().size(), 6u) << "each mail once per disappearance";
}

// Many projectors gone at once: every recipient gets exactly one mail for
// each of them.
TEST_F(WatchCycle, EveryAlertMailGoesOutOnceWhenManyVanishAtOnce)
{
    if (testsupport::runIsolated())
        return;
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());
    writeFile(dir_ / "MailSetting.csv",
              "\"127.0.0.1\",\"w@example.com\",\"Alert\",\"a@example.com\",\"\",\"c@example.com\"\r\n");
    std::string projectors;
    std::multiset<std::string> expected;
    // Twenty-two projectors, P10 to P31, with two recipients each, so 44 sessions are expected;
    // the multiset also catches a duplicate.
    for (int i = 10; i < 32; ++i) {
        const std::string name = "P" + std::to_string(i);
        projectors +=
            projLine(name, "00-11-22-33-44-" + std::to_string(i), "10.77.0." + std::to_string(i), "", "1", "1");
        expected.insert("a@example.com " + name);
        expected.insert("c@example.com " + name);
    }
    writeFile(dir_ / "ProjSetting.csv", projectors);
    start(1);
    ASSERT_TRUE(clock_.waitForPause(1));
    ASSERT_TRUE(sink.waitForSessions(expected.size(), 60s));
    nextCycle(1);
    finish();
    std::multiset<std::string> mailed;
    // Captures the recipient from the rcpt line and the projector name from the English body line.
    const std::regex pattern("rcpt to: (\\S+)\r\n[\\s\\S]* Projector name : (\\S+)\r\n");
    for (const std::string& session : sink.sessions()) {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(session, match, pattern)) << session;
        mailed.insert(match[1].str() + " " + match[2].str());
    }
    EXPECT_EQ(mailed, expected);
}

TEST_F(WatchCycle, TenAlarmpanesHoldTheListButNotTheMail)
{
    if (testsupport::runIsolated())
        return;
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());
    writeFile(dir_ / "MailSetting.csv", "\"127.0.0.1\",\"w@example.com\",\"Alert\",\"a@example.com\",\"\",\"\"\r\n");
    writeFile(dir_ / "ProjSetting.csv", projLine("Gone", "00-11-22-33-44-07", "10.77.0.7", "", "1", "1"));
    std::vector<platform::Process> open;
    // With ten Alarmpanes already running, the cycle mails but writes no list and starts no
    // Alarmpane.
    for (int i = 0; i < 10; ++i) {
        auto p = platform::Process::start(dir_ / "Alarmpane", {"none", "1"}, {dir_, false});
        ASSERT_TRUE(p);
        open.push_back(std::move(*p));
    }
    ASSERT_TRUE(waitUntil([] { return platform::findProcessesByName("Alarmpane").size() == 10; }, 20s));

    start(1);
    ASSERT_TRUE(clock_.waitForPause(1));
    ASSERT_TRUE(sink.waitForSessions(1));
    EXPECT_TRUE(filesStartingWith(dir_, "ManageFile").empty());
    EXPECT_EQ(entryOf("00-11-22-33-44-07").mailed, 1);
    EXPECT_EQ(entryOf("00-11-22-33-44-07").reported, 0);

    nextCycle(1);
    EXPECT_EQ(sink.sessions().size(), 1u) << "mailed once, however long the list has to wait";
    EXPECT_TRUE(filesStartingWith(dir_, "ManageFile").empty());

    // Closing one of the ten lets the next cycle write the list and start one more, bringing the
    // count back to ten.
    open.back().terminate();
    open.back().wait();
    open.pop_back();
    nextCycle(2);
    EXPECT_EQ(filesStartingWith(dir_, "ManageFile").size(), 1u);
    EXPECT_EQ(entryOf("00-11-22-33-44-07").reported, 1);
    EXPECT_TRUE(waitUntil([] { return platform::findProcessesByName("Alarmpane").size() == 10; }, 20s));
    EXPECT_EQ(sink.sessions().size(), 1u);
    for (auto& p : open) {
        p.terminate();
        p.wait();
    }
}

TEST_F(WatchCycle, NoSocketForTheEchoRecordsNothingAndMailsNobody)
{
    if (testsupport::runIsolated())
        return;
    {
        std::ofstream range("/proc/sys/net/ipv4/ping_group_range");
        // An empty range ("1 0") lets no group open ICMP datagram sockets here; with CAP_NET_RAW
        // dropped the workers have no socket for the echo at all.
        range << "1 0\n"; // this namespace only: no ICMP datagram sockets
    }
    testsupport::SmtpSink sink(25);
    ASSERT_TRUE(sink.ok());
    writeFile(dir_ / "MailSetting.csv", "\"127.0.0.1\",\"w@example.com\",\"Alert\",\"a@example.com\",\"\",\"\"\r\n");
    writeFile(dir_ / "ProjSetting.csv", projLine("Gone", "00-11-22-33-44-07", "10.77.0.7", "", "1", "1") +
                                            projLine("Here", "00-11-22-33-44-08", "127.0.0.8", "", "1", "1"));
    start(1, true);
    ASSERT_TRUE(clock_.waitForPause(1));
    // Without a socket, neither the silent nor the answering projector gets an entry.
    EXPECT_FALSE(entryOf("00-11-22-33-44-07").inUse());
    EXPECT_FALSE(entryOf("00-11-22-33-44-08").inUse());
    EXPECT_TRUE(filesStartingWith(dir_, "ManageFile").empty());
    // A short real wait gives a late mail time to show up before checking that none came.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(sink.sessions().empty());
}

TEST_F(WatchCycle, EndsOnceNoConsoleRunsEvenWithNothingToWatch)
{
    if (testsupport::runIsolated())
        return;
    // With nothing to watch the watch still runs while the console runs, and ends only after
    // finish.
    start(1); // no ProjSetting.csv at all
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(ended_);
    finish();
    EXPECT_TRUE(ended_);
}

} // namespace
