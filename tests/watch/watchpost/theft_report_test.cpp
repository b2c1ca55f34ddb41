#include "support/fake_clock.h"
#include "watch/watchpost/theft_report.h"
#include "watch_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>

namespace {

using namespace watchtest;
using namespace std::chrono_literals;

// The reporter counts Alarmpanes by process name; a name of our own keeps
// other tests' Alarmpanes out of the count without a namespace.
class TheftReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = makeScratchFolder("vanta-report");
        // The pid in the name keeps Alarmpanes from other test processes out of running().
        name_ = "APr" + std::to_string(::getpid());
        installStandin(dir_, name_);
        platform::WallTime w;
        w.year = 2006;
        w.month = 12;
        w.day = 25;
        w.hour = 4;
        w.minute = 3;
        w.second = 5;
        // These fields, four-digit year then two digits each for month, day, hour, minute and
        // second, form the list's name as ManageFile20061225040305.csv.
        clock_.setWall(w);
    }

    void TearDown() override
    {
        for (auto& p : others_) {
            p.terminate();
            p.wait();
        }
        // The stand-ins still open are our children: end and reap them.
        for (const pid_t pid : platform::findProcessesByName(name_)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        reporter_.reset();
        fs::remove_all(dir_);
    }

    watchpost::TheftReporter& reporter(int langKind = 1, const std::string& program = {})
    {
        watchpost::ReportContext context;
        context.clock = &clock_;
        context.folder = dir_;
        context.alarmpaneProgram = program.empty() ? dir_ / name_ : fs::path(program);
        context.alarmpaneName = name_;
        context.langKind = langKind;
        context.log = log_;
        reporter_.emplace(context);
        return *reporter_;
    }

    void addEntry(std::size_t row, const std::string& mac, const std::string& name, int reported = 0)
    {
        table_.rows[row].mac = mac;
        table_.rows[row].name = name;
        table_.rows[row].mailed = 1;
        // A reported value of 1 keeps an entry out of later lists, as row 1 ("Old") shows in the
        // first test.
        table_.rows[row].reported = reported;
    }

    std::size_t running() { return platform::findProcessesByName(name_).size(); }

    fs::path dir_;
    std::string name_;
    testsupport::FakeClock clock_;
    watchpost::TheftTable table_;
    std::optional<watchpost::TheftReporter> reporter_;
    watchpost::WatchLog* log_ = nullptr;
    std::vector<platform::Process> others_;
};

TEST_F(TheftReport, ListFileBytesAndOneAlarmpanePerReport)
{
    addEntry(0, "00-11-22-33-44-01", "Alpha");
    addEntry(1, "00-11-22-33-44-02", "Old", 1);
    addEntry(3, "00-11-22-33-44-04", "Say \"Hi\", \"you\"");
    auto& r = reporter(0);
    // Only unreported entries are listed, and quotes inside a name are doubled.
    EXPECT_EQ(r.reportLostProjectors(table_), 0);

    const fs::path list = dir_ / "ManageFile20061225040305.csv";
    ASSERT_TRUE(fs::exists(list));
    EXPECT_EQ(readFile(list), "\"00-11-22-33-44-01\",\"Alpha\"\r\n"
                              "\"00-11-22-33-44-04\",\"Say \"\"Hi\"\", \"\"you\"\"\"\r\n");
    ASSERT_TRUE(waitUntil([&] { return standinRecords(dir_).size() == 1; }, 20s));
    EXPECT_EQ(standinRecords(dir_)[0], "args [ManageFile20061225040305.csv] [0]\n" + readFile(list));
    EXPECT_EQ(table_.rows[0].reported, 1);
    EXPECT_EQ(table_.rows[3].reported, 1);
    EXPECT_EQ(running(), 1u);

    // Nothing new: no file, no Alarmpane.
    clock_.setWall({2006, 12, 25, 1, 4, 3, 6});
    // A new time rules out a name clash, so -1 here comes only from there being nothing left to
    // report.
    EXPECT_EQ(r.reportLostProjectors(table_), -1);
    EXPECT_EQ(filesStartingWith(dir_, "ManageFile").size(), 1u);
    EXPECT_EQ(running(), 1u);
}

TEST_F(TheftReport, EnglishIsOneAndLangKindIsANumber)
{
    addEntry(0, "00-11-22-33-44-01", "Alpha");
    EXPECT_EQ(reporter(1).reportLostProjectors(table_), 0);
    ASSERT_TRUE(waitUntil([&] { return standinRecords(dir_).size() == 1; }, 20s));
    // 42 characters cover the 40-byte argument line plus the quote and first digit of the list's
    // first line.
    EXPECT_EQ(standinRecords(dir_)[0].substr(0, 42), "args [ManageFile20061225040305.csv] [1]\n\"0");
}

TEST_F(TheftReport, FailedStartKeepsEntriesForTheNextReport)
{
    addEntry(0, "00-11-22-33-44-01", "Alpha");
    watchpost::WatchLog log(dir_ / "Watchpost.log", clock_);
    log_ = &log;
    // The start fails, so the list is removed, the entry stays unreported, and the log names the
    // program.
    EXPECT_EQ(reporter(1, (dir_ / "missing-program").string()).reportLostProjectors(table_), -1);
    EXPECT_TRUE(filesStartingWith(dir_, "ManageFile").empty()) << "no list left behind for nobody";
    EXPECT_EQ(table_.rows[0].reported, 0);
    EXPECT_NE(readFile(dir_ / "Watchpost.log").find("missing-program cannot be started"), std::string::npos)
        << "the operator learns why no alert appears";

    // A working program picks up the same entry on the next report.
    EXPECT_EQ(reporter(1).reportLostProjectors(table_), 0);
    EXPECT_EQ(table_.rows[0].reported, 1);
    EXPECT_EQ(filesStartingWith(dir_, "ManageFile").size(), 1u);
}

TEST_F(TheftReport, ExistingListIsNeverAppendedTo)
{
    addEntry(0, "00-11-22-33-44-01", "Alpha");
    addEntry(1, "00-11-22-33-44-02", "Bravo");
    // This is the name the fake clock gives, so the reporter meets a file that already exists.
    writeFile(dir_ / "ManageFile20061225040305.csv", "someone else's\r\n");
    EXPECT_EQ(reporter().reportLostProjectors(table_), -1);
    EXPECT_EQ(readFile(dir_ / "ManageFile20061225040305.csv"), "someone else's\r\n");
    EXPECT_EQ(table_.rows[0].reported, 0);
    EXPECT_EQ(table_.rows[1].reported, 0);
    EXPECT_EQ(clock_.sleptMs(), 20) << "10 ms per entry that met no open file";
    EXPECT_EQ(running(), 0u);
}

TEST_F(TheftReport, TenRunningAlarmpanesHoldTheReport)
{
    for (int i = 0; i < 9; ++i) {
        // Started by hand under the reporter's name, so they count toward its limit like its own
        // Alarmpanes.
        auto p = platform::Process::start(dir_ / name_, {"none", "1"}, {dir_, false});
        ASSERT_TRUE(p);
        others_.push_back(std::move(*p));
    }
    ASSERT_TRUE(waitUntil([&] { return running() == 9; }, 20s));
    addEntry(0, "00-11-22-33-44-01", "Alpha");
    auto& r = reporter();
    EXPECT_EQ(r.reportLostProjectors(table_), 0) << "nine open: the tenth may start";
    ASSERT_TRUE(waitUntil([&] { return running() == 10; }, 20s));

    addEntry(1, "00-11-22-33-44-02", "Bravo");
    clock_.setWall({2006, 12, 25, 1, 4, 3, 6});
    // With ten running, the report is held: no list is written and the entry stays unreported.
    EXPECT_EQ(r.reportLostProjectors(table_), -1);
    EXPECT_EQ(table_.rows[1].reported, 0);
    EXPECT_EQ(filesStartingWith(dir_, "ManageFile").size(), 1u);

    others_.back().terminate();
    others_.back().wait();
    others_.pop_back();
    // Once one ends, the held entry goes out.
    EXPECT_EQ(r.reportLostProjectors(table_), 0);
    EXPECT_EQ(table_.rows[1].reported, 1);
}

TEST_F(TheftReport, FinishedAlarmpanesAreReaped)
{
    writeFile(dir_ / "standin-exit", "");
    auto& r = reporter();
    for (int i = 0; i < 3; ++i) {
        addEntry(static_cast<std::size_t>(i), "00-11-22-33-44-0" + std::to_string(i), "P");
        // Only the last value changes, which gives each report a time, and so a list, of its own.
        clock_.setWall({2006, 12, 25, 1, 4, 3, i});
        EXPECT_EQ(r.reportLostProjectors(table_), 0);
    }
    ASSERT_TRUE(waitUntil([&] { return standinRecords(dir_).size() == 3; }, 20s));
    // Give the last one time to end, then let the reporter reap.
    ASSERT_TRUE(waitUntil(
        [&] {
            r.reapFinished();
            // Looks without reaping: no child of ours is left, finished or not.
            siginfo_t info{};
            // WNOWAIT only looks; ECHILD means no child remains at all, so the reporter reaped all
            // three.
            return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
        },
        20s));
}

} // namespace
