/*
 * Checks WatchLog against a fake wall clock: each line is stamped "yyyy/mm/dd hh:mm:ss" and ends
 * in CRLF, note writes a fault for a source only when its text differs from that source's last
 * one, and a full log keeps 1000 lines by dropping the oldest. Each test gets a fresh scratch
 * folder.
 */
#include "support/fake_clock.h"
#include "watch/watchpost/watch_log.h"
#include "watch_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace watchtest;

class WatchLogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = makeScratchFolder("vanta-watchlog");
        // This wall value gives the stamp "2006/01/02 03:04:05" seen in the expected lines.
        clock_.setWall({2006, 1, 2, 1, 3, 4, 5});
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    testsupport::FakeClock clock_;
};

TEST_F(WatchLogFile, LinesAreStampedAndALastingFaultIsWrittenOnce)
{
    watchpost::WatchLog log(dir_ / "Watchpost.log", clock_);
    log.note("ProjSetting.csv", "ProjSetting.csv cannot be read");
    // The same fault again for the same source writes nothing.
    log.note("ProjSetting.csv", "ProjSetting.csv cannot be read");
    log.note("MailSetting.csv", "MailSetting.csv cannot be read");
    // An empty note clears the source's fault, so the same fault afterwards is written again; the
    // MailSetting note in between does not clear it.
    log.note("ProjSetting.csv", "");
    log.note("ProjSetting.csv", ""); // sound, and nothing to say about it
    log.note("ProjSetting.csv", "ProjSetting.csv cannot be read");
    EXPECT_EQ(readFile(dir_ / "Watchpost.log"), "2006/01/02 03:04:05 ProjSetting.csv cannot be read\r\n"
                                                "2006/01/02 03:04:05 MailSetting.csv cannot be read\r\n"
                                                "2006/01/02 03:04:05 ProjSetting.csv cannot be read\r\n");
}

TEST_F(WatchLogFile, AFullLogLosesItsOldestLines)
{
    std::string old;
    for (int i = 0; i < 1000; ++i)
        old += "2005/01/01 00:00:00 line " + std::to_string(i) + "\r\n";
    writeFile(dir_ / "Watchpost.log", old);
    watchpost::WatchLog log(dir_ / "Watchpost.log", clock_);
    log.write("newest");
    log.write("newer still");
    const std::string text = readFile(dir_ / "Watchpost.log");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1000);
    EXPECT_EQ(text.rfind("2005/01/01 00:00:00 line 2\r\n", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("line 999\r\n2006/01/02 03:04:05 newest\r\n2006/01/02 03:04:05 newer still\r\n"),
              std::string::npos);
    // No rewrite scratch file is left behind.
    EXPECT_FALSE(fs::exists(dir_ / "Watchpost.log.tmp"));
}

} // namespace
