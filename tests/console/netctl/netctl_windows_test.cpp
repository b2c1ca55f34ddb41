// The detection ranges and IP setting windows driven offscreen: what their
// buttons save, search and refuse, which ranges the real library's search
// probes after the ranges window's OK, the idle rule, the greyed "AUTO IP" box,
// the class mask on leaving the address box; the Overtext box's lines as they
// reach the library; and that every control of these and of the remote
// controller and Overtext windows can be reached by keyboard and carries a
// name, in both languages.
#include "beamwire/beamwire.h"
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/netctl/detect_range_window.h"
#include "console/netctl/ip_setting_window.h"
#include "console/netctl/overtext_window.h"
#include "console/netctl/remote_ctrl_window.h"
#include "support/controls.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "support/netns.h"
#include "support/read_override.h"
#include "support/window_checks.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vanta;

// Every control of a window, enabled or not, takes the focus by keyboard and
// has a name a screen reader can say.
void expectReachableAndNamed(QWidget& window)
{
    testsupport::expectKeyboardReachableAndNamed(window, testsupport::windowControls(window));
}

class DeviceRangeWindowTest : public testsupport::TempCwdTest {};

using testsupport::control;

QPushButton* button(const QWidget& window, const char* name)
{
    return control<QPushButton>(window, name);
}

// Row `row`'s check box and its boxes txtIp1 (box 0) to txtIp5 (box 4).
QCheckBox* rowCheck(const frmDeviceRange& window, int row)
{
    return control<QCheckBox>(window, ("chkDeviceRange" + std::to_string(row)).c_str());
}
QLineEdit* ipBox(const frmDeviceRange& window, int row, std::size_t box)
{
    return control<QLineEdit>(window, ("txtIp" + std::to_string(box + 1) + "_" + std::to_string(row)).c_str());
}

TEST_F(DeviceRangeWindowTest, SearchSavesFirstAndRunsOnlyAfterAGoodSave)
{
    writeFile("DevRangeSetting.csv", "1,192,168,0,1,9\r\n");
    int searches = 0;
    frmDeviceRange window([&] { ++searches; });
    expectReachableAndNamed(window);
    window.show();
    // A bad row: refused, no search, the window stays open, SkipSearch reset.
    ipBox(window, 0, 4)->setText("300");
    button(window, "BtnSearch")->click();
    EXPECT_EQ(searches, 0);
    EXPECT_FALSE(window.SkipSearch());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(readFile("DevRangeSetting.csv"), "1,192,168,0,1,9\r\n");
    ASSERT_EQ(ui.boxes.size(), 1u);
    // Corrected: saved, searched, still open.
    ipBox(window, 0, 4)->setText("20");
    button(window, "BtnSearch")->click();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(window.isVisible());
    std::string expected = "1,192,168,0,1,20\r\n";
    for (std::size_t i = 1; i < platform::kRangeRows; ++i)
        expected += "0,,,,,\r\n";
    EXPECT_EQ(readFile("DevRangeSetting.csv"), expected);
    // OK saves again and closes.
    // A ticked row with empty boxes is refused; unticked again, OK saves and
    // closes.
    rowCheck(window, 1)->click();
    button(window, "BtnSet")->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_TRUE(window.SkipSearch());
    rowCheck(window, 1)->click();
    button(window, "BtnSet")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

// Hand-edited files: the boxes show each octet by its value, a value no box
// may take is shown whole and refused rather than cut to one it may, and OK
// without an edit keeps a line only where the library reads it as shown.
TEST_F(DeviceRangeWindowTest, HandEditedLinesShowTheirValuesAndOkKeepsThemOnlyAsTheLibraryReadsThem)
{
    struct Case {
        const char* what;
        std::string line;
        Qt::CheckState state;
        std::array<const char*, kDevRangeBoxes> shown;
        bool refused;
        std::string written; // the line OK writes for it
    };
    const std::vector<Case> cases = {
        {"a flag written 01", "01,192,168,0,1,9", Qt::Checked, {"192", "168", "0", "1", "9"}, false, "1,192,168,0,1,9"},
        {"hosts written with four digits",
         "1,127,0,6,0010,0012",
         Qt::Checked,
         {"127", "0", "6", "10", "12"},
         false,
         "1,127,0,6,10,12"},
        {"blanks and signs around the numbers",
         " 1 ,+10, 0,00 ,1,\t9",
         Qt::Checked,
         {"10", "0", "0", "1", "9"},
         false,
         "1,10,0,0,1,9"},
        {"leading zeros a box holds as typed",
         "1,010,000,0,001,254",
         Qt::Checked,
         {"010", "000", "0", "001", "254"},
         false,
         "1,010,000,0,001,254"},
        {"greyed, with a field after the sixth",
         "2,1,2,3,4,5,extra",
         Qt::PartiallyChecked,
         {"1", "2", "3", "4", "5"},
         false,
         "2,1,2,3,4,5,extra"},
        {"disabled, written 00", "00,10,0,0,1,9", Qt::Unchecked, {"10", "0", "0", "1", "9"}, false, "0,10,0,0,1,9"},
        {"a host too large for any box",
         "1,127,0,6,1000,1012",
         Qt::Checked,
         {"127", "0", "6", "1000", "1012"},
         true,
         ""},
        {"a disabled octet too large", "0,2550,,,,", Qt::Unchecked, {"2550", "", "", "", ""}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        const std::string file = c.line + "\r\n1,10,0,0,1,9\r\n";
        writeFile("DevRangeSetting.csv", file);
        frmDeviceRange window([] {});
        window.show();
        EXPECT_EQ(rowCheck(window, 0)->checkState(), c.state);
        for (std::size_t b = 0; b < kDevRangeBoxes; ++b)
            EXPECT_EQ(ipBox(window, 0, b)->text().toStdString(), c.shown[b]) << "box " << b + 1;
        button(window, "BtnSet")->click();
        if (c.refused) {
            EXPECT_EQ(ui.boxes.size(), 1u);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(readFile("DevRangeSetting.csv"), file);
            continue;
        }
        EXPECT_TRUE(ui.boxes.empty());
        std::string expected = c.written + "\r\n1,10,0,0,1,9\r\n";
        for (std::size_t i = 2; i < platform::kRangeRows; ++i)
            expected += "0,,,,,\r\n";
        EXPECT_EQ(readFile("DevRangeSetting.csv"), expected);
    }

    // An edited row takes the boxes' texts; the hand-edited row beside it
    // stays. A too long text, once shortened, keeps typing to three.
    writeFile("DevRangeSetting.csv", "1,192,168,0,1,9,office\r\n1,127,0,6,0010,1000\r\n");
    frmDeviceRange window([] {});
    window.show();
    QLineEdit& last = *ipBox(window, 1, 4);
    EXPECT_EQ(last.text(), "1000");
    last.setFocus();
    last.end(false);
    QTest::keyClick(&last, Qt::Key_Backspace);
    QTest::keyClicks(&last, "99");
    EXPECT_EQ(last.text(), "100");
    button(window, "BtnSet")->click();
    std::string expected = "1,192,168,0,1,9,office\r\n1,127,0,6,10,100\r\n";
    for (std::size_t i = 2; i < platform::kRangeRows; ++i)
        expected += "0,,,,,\r\n";
    EXPECT_EQ(readFile("DevRangeSetting.csv"), expected);
}

// The window and the real library's search over the same file, in a network
// namespace of the test's own with only loopback up: a listener on each of
// 127.0.7.1 to 127.0.7.3 notes the probes the search sends there.
class DeviceRangeSearchTest : public DeviceRangeWindowTest {
protected:
    static constexpr int kHosts = 3;

    void SetUp() override
    {
        DeviceRangeWindowTest::SetUp();
        ns_ = testsupport::TestNetns::create();
        if (!ns_ || !ns_->ip("link set lo up"))
            GTEST_SKIP() << "cannot make a network namespace (needs root and /run/netns)";
        entry_ = std::make_unique<testsupport::NetnsEntry>(ns_->path());
        ASSERT_TRUE(entry_->ok());
        for (int h = 1; h <= kHosts; ++h) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(fd, 0);
            listeners_.push_back(fd);
            const sockaddr_in addr = hostAddress(h);
            ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0) << h;
        }
    }
    void TearDown() override
    {
        for (const int fd : listeners_)
            ::close(fd);
        entry_.reset();
        ns_.reset();
        DeviceRangeWindowTest::TearDown();
    }

    static sockaddr_in hostAddress(int host)
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(30718);
        addr.sin_addr.s_addr = htonl(0x7F000700u | static_cast<std::uint32_t>(host));
        return addr;
    }

    // Runs the library's search as the projector search does, without its
    // idle waits, and gives the hosts that heard both probes.
    std::set<int> probedHosts()
    {
        int32_t found = 0;
        EXPECT_EQ(searchProjector(0, &found), 0);
        // A datagram of the test's own after the search's: once it is read,
        // whatever the search sent to that host has been read before it.
        const int marker = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        std::set<int> probed;
        for (int h = 1; h <= kHosts; ++h) {
            const sockaddr_in addr = hostAddress(h);
            ::sendto(marker, "END", 3, 0, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
            std::vector<std::string> heard;
            for (;;) {
                pollfd pfd{listeners_[static_cast<std::size_t>(h - 1)], POLLIN, 0};
                if (::poll(&pfd, 1, 5000) != 1)
                    break;
                char bytes[64];
                const ssize_t n = ::recv(pfd.fd, bytes, sizeof bytes, 0);
                if (n <= 0 || std::string(bytes, static_cast<std::size_t>(n)) == "END")
                    break;
                heard.emplace_back(bytes, static_cast<std::size_t>(n));
            }
            if (heard == std::vector<std::string>{std::string("\0\0\0\xF6", 4), "SERH"})
                probed.insert(h);
            else
                EXPECT_TRUE(heard.empty()) << "host " << h << " heard " << heard.size() << " datagrams";
        }
        ::close(marker);
        return probed;
    }

private:
    std::unique_ptr<testsupport::TestNetns> ns_;
    std::unique_ptr<testsupport::NetnsEntry> entry_;
    std::vector<int> listeners_;
};

// Whatever form the first line had, after OK the row is ticked exactly when
// the search probes its range; a line is kept as it stands only when the
// library reads it exactly as the row shows it, and a NUL ends a line for the
// window as it does for the library.
TEST_F(DeviceRangeSearchTest, RowShownTickedExactlyWhenTheSearchProbesItAfterOk)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string first;                                                           // the file's first line
        std::string after = "";                                                      // the lines after it
        Qt::CheckState shown = Qt::Checked;                                          // row 1 as the window shows it
        std::array<const char*, kDevRangeBoxes> boxes = {"127", "0", "7", "1", "3"}; // its boxes as shown
        std::string written = "1,127,0,7,1,3";                                       // the first line OK writes
    };
    std::string afterSixteen;
    for (std::size_t i = 1; i < platform::kRangeRows; ++i)
        afterSixteen += "0,,,,,\r\n";
    afterSixteen += "0,,,,,," + std::string(1100, 'n') + "\r\n";
    const std::vector<Case> cases = {
        {.what = "the flag written 01", .first = "01,127,0,7,1,3"},
        {.what = "a blank after the flag", .first = "1 ,127,0,7,1,3"},
        {.what = "a sign before the flag", .first = "+1,127,0,7,1,3"},
        {.what = "a blank after an octet", .first = "1,127,0,7 ,1,3"},
        {.what = "a sign before an octet", .first = "1,+127,0,7,1,3"},
        {.what = "a line too long for the library after the sixteenth, which neither reads",
         .first = "1,127,0,7,1,3",
         .after = afterSixteen},
        {.what = "the plain line", .first = "1,127,0,7,1,3"},
        {.what = "a blank before the flag, a note after the sixth field: both readers take it",
         .first = " 1,127,0,7,1,3,note",
         .written = " 1,127,0,7,1,3,note"},
        {.what = "not ticked", .first = "0,127,0,7,1,3", .shown = Qt::Unchecked, .written = "0,127,0,7,1,3"},
        {.what = "greyed", .first = "2,127,0,7,1,3", .shown = Qt::PartiallyChecked, .written = "2,127,0,7,1,3"},
        {.what = "a NUL after the sixth field: what follows it is read by neither, and OK drops it",
         .first = "1,127,0,7,1,3\0,note"s},
        {.what = "a NUL within a field ends the line there",
         .first = "0,127,0,7\0,1,3"s,
         .shown = Qt::Unchecked,
         .boxes = {"127", "0", "7", "", ""},
         .written = "0,127,0,7,,"},
    };
    std::string blanks;
    for (std::size_t i = 1; i < platform::kRangeRows; ++i)
        blanks += "0,,,,,\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        writeFile("DevRangeSetting.csv", c.first + "\r\n" + c.after);
        frmDeviceRange window([] {});
        window.show();
        EXPECT_EQ(rowCheck(window, 0)->checkState(), c.shown);
        for (std::size_t b = 0; b < kDevRangeBoxes; ++b)
            EXPECT_EQ(ipBox(window, 0, b)->text().toStdString(), c.boxes[b]) << "box " << b + 1;
        button(window, "BtnSet")->click();
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(readFile("DevRangeSetting.csv"), c.written + "\r\n" + blanks);
        const std::set<int> all{1, 2, 3};
        EXPECT_EQ(probedHosts(), c.shown == Qt::Checked ? all : std::set<int>{});
    }
}

// A damaged line before a range the search probes: the window reads on past
// it as the search does, so the range shows in its row, and an OK after the
// damaged row has been filled in keeps it.
TEST_F(DeviceRangeSearchTest, ARangeAfterADamagedLineStaysShownAndProbedAfterOk)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string first; // the file's first line; the second is kSecond
    };
    const std::vector<Case> cases = {
        {"a NUL within a field", "1,127,0\0,7,1,3"s},
        {"a NUL right after the flag", "1\0,127,0,7,1,3"s},
        {"a line of three fields", "1,127,0"},
        {"an empty line", ""},
        {"a flag the search passes over", "x,127,0,7,1,3"},
        {"a flag out of 0 to 2", "3,127,0,7,1,3"},
        {"a plain line (control)", "0,127,0,7,1,3"},
    };
    const std::string kSecond = "1,127,0,7,2,2";
    std::string blanks;
    for (std::size_t i = 2; i < platform::kRangeRows; ++i)
        blanks += "0,,,,,\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        writeFile("DevRangeSetting.csv", c.first + "\r\n" + kSecond + "\r\n");
        ASSERT_EQ(probedHosts(), std::set<int>{2});
        frmDeviceRange window([] {});
        window.show();
        EXPECT_EQ(rowCheck(window, 1)->checkState(), Qt::Checked);
        for (std::size_t b = 0; b < kDevRangeBoxes; ++b)
            EXPECT_EQ(ipBox(window, 1, b)->text().toStdString(), (std::array{"127", "0", "7", "2", "2"})[b])
                << "box " << b + 1;
        // The operator fills in the first row as a range of its own.
        rowCheck(window, 0)->setCheckState(Qt::Checked);
        for (std::size_t b = 0; b < kDevRangeBoxes; ++b)
            ipBox(window, 0, b)->setText((std::array{"127", "0", "7", "1", "1"})[b]);
        button(window, "BtnSet")->click();
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(readFile("DevRangeSetting.csv"), "1,127,0,7,1,1\r\n" + kSecond + "\r\n" + blanks);
        EXPECT_EQ(probedHosts(), (std::set<int>{1, 2}));
    }
}

// What the search does not read under the file's name (something other than
// a file, a file the console may not read, a line too long for the library)
// the window does not read either: it says so as it opens, shows no range,
// and no save replaces what stands there, not even once it has been mended
// in place (the search then reads ranges the window has not shown). Once it
// has been moved away, the same OK stores the rows typed anew. The window
// and the search run as an operator's account would: permission bits hold.
TEST_F(DeviceRangeSearchTest, WhatTheSearchDoesNotReadIsToldOnOpeningAndNoSaveReplacesIt)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::function<void()> place; // what it puts under ./DevRangeSetting.csv
        int lang = 1;
        std::string opening; // the box as the window opens
        std::string refused; // the box of each OK refused
        // Mends it in place, so that the search reads the range 127.0.7.1-3;
        // none where the only remedy is to move it away.
        std::function<void()> mend{};
    };
    const std::string ranges = "1,127,0,7,1,3\r\n";
    const auto link = [] { std::filesystem::create_symlink("ranges.csv", "DevRangeSetting.csv"); };
    const auto unreadable = [] {
        std::filesystem::copy_file("ranges.csv", "DevRangeSetting.csv");
        std::filesystem::permissions("DevRangeSetting.csv", std::filesystem::perms::none);
    };
    const auto readable = [] { std::filesystem::permissions("DevRangeSetting.csv", std::filesystem::perms(0644)); };
    const auto file = [](std::string text) { return [text] { writeFile("DevRangeSetting.csv", text); }; };
    const std::string tooLong = "0,,,,,," + std::string(1100, 'n') + "\r\n";
    const std::vector<Case> cases = {
        {.what = "a link",
         .place = link,
         .opening = "./DevRangeSetting.csv is a link, not a regular file, so its detection ranges cannot be shown here "
                    "and the projector search does not read it. Move ./DevRangeSetting.csv away.",
         .refused = "./DevRangeSetting.csv is a link, not a regular file, so the detection ranges cannot be saved "
                    "there and the projector search does not read it. Move ./DevRangeSetting.csv away, then save "
                    "the ranges again."},
        {.what = "a link, in Japanese",
         .place = link,
         .lang = 0,
         .opening = "./DevRangeSetting.csv が通常のファイルではなくリンクのため、検出範囲を表示できません。"
                    "プロジェクターの検索もこのファイルを読みません。./DevRangeSetting.csv を別の場所に移動して"
                    "ください。",
         .refused = "./DevRangeSetting.csv が通常のファイルではなくリンクのため、検出範囲を保存できません。"
                    "プロジェクターの検索もこのファイルを読みません。./DevRangeSetting.csv "
                    "を別の場所に移動してから、もう一度保存してください。"},
        {.what = "a folder",
         .place = [] { std::filesystem::create_directory("DevRangeSetting.csv"); },
         .opening = "./DevRangeSetting.csv is a folder, not a regular file, so its detection ranges cannot be shown "
                    "here and the projector search does not read it. Move ./DevRangeSetting.csv away.",
         .refused = "./DevRangeSetting.csv is a folder, not a regular file, so the detection ranges cannot be saved "
                    "there and the projector search does not read it. Move ./DevRangeSetting.csv away, then save "
                    "the ranges again."},
        {.what = "a file the console may not read",
         .place = unreadable,
         .opening = "./DevRangeSetting.csv cannot be read, so its detection ranges cannot be shown here and the "
                    "projector search does not read it. Check the permissions of ./DevRangeSetting.csv.",
         .refused = "./DevRangeSetting.csv cannot be read, so the detection ranges cannot be saved there and the "
                    "projector search does not read it. Check the permissions of ./DevRangeSetting.csv, then open "
                    "this window again.",
         .mend = readable},
        {.what = "a later line too long for the library",
         .place = file(ranges + tooLong),
         .opening = "./DevRangeSetting.csv has a line longer than 1023 characters (line 2), so its detection ranges "
                    "cannot be shown here and the projector search does not read it. Shorten line 2 of "
                    "./DevRangeSetting.csv to 1023 characters or fewer.",
         .refused = "./DevRangeSetting.csv has a line longer than 1023 characters (line 2), so the detection ranges "
                    "cannot be saved there and the projector search does not read it. Shorten line 2 of "
                    "./DevRangeSetting.csv to 1023 characters or fewer, then open this window again.",
         .mend = file(ranges + "0,,,,,,note\r\n")},
        {.what = "a line whose length lies after a NUL, in Japanese",
         .place = file("1,127,0,7,1,3\0"s + tooLong),
         .lang = 0,
         .opening = "./DevRangeSetting.csv の 1 行目が 1023 文字を超えているため、検出範囲を表示できません。"
                    "プロジェクターの検索もこのファイルを読みません。./DevRangeSetting.csv の 1 行目を 1023 "
                    "文字以内にしてください。",
         .refused = "./DevRangeSetting.csv の 1 行目が 1023 文字を超えているため、検出範囲を保存できません。"
                    "プロジェクターの検索もこのファイルを読みません。./DevRangeSetting.csv の 1 行目を 1023 "
                    "文字以内にしてから、この画面を開き直してください。",
         .mend = file("1,127,0,7,1,3\0note\r\n"s)},
    };
    // The save's retries of the replacement pass at once.
    testsupport::FakeClock clock;
    setClockForTesting(&clock);
    struct RestoreClock {
        ~RestoreClock() { setClockForTesting(nullptr); }
    } restoreClock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.boxes.clear();
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        writeFile("ranges.csv", ranges);
        c.place();
        const auto placed = std::filesystem::symlink_status("DevRangeSetting.csv").type();
        {
            const testsupport::WithoutReadOverride asOperator;
            frmDeviceRange window([] {});
            window.show();
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].prompt, c.opening);
            EXPECT_EQ(ui.boxes[0].title, "");
            EXPECT_EQ(window.rows(), DevRangeRows{});
            EXPECT_EQ(probedHosts(), std::set<int>{});
            // A range typed in anew is refused with the message; nothing moves.
            rowCheck(window, 0)->click();
            for (std::size_t b = 0; b < kDevRangeBoxes; ++b)
                ipBox(window, 0, b)->setText((std::array{"127", "0", "7", "2", "3"})[b]);
            button(window, "BtnSet")->click();
            ASSERT_EQ(ui.boxes.size(), 2u);
            EXPECT_EQ(ui.boxes[1].prompt, c.refused);
            EXPECT_EQ(ui.boxes[1].title, "");
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(std::filesystem::symlink_status("DevRangeSetting.csv").type(), placed);
            EXPECT_FALSE(std::filesystem::exists("tmp.csv"));
            if (c.mend) {
                // Mended in place, the file holds ranges the window has not
                // shown: the search reads them, and the OK still leaves them.
                c.mend();
                const std::string mended = readFile("DevRangeSetting.csv");
                button(window, "BtnSet")->click();
                ASSERT_EQ(ui.boxes.size(), 3u);
                EXPECT_EQ(ui.boxes[2].prompt, c.refused);
                EXPECT_TRUE(window.isVisible());
                EXPECT_EQ(readFile("DevRangeSetting.csv"), mended);
                EXPECT_EQ(probedHosts(), (std::set<int>{1, 2, 3}));
            }
            // Moved away as the message says: the same OK stores the rows,
            // and the search probes what the window shows.
            std::filesystem::rename("DevRangeSetting.csv", "moved");
            const std::size_t shown = ui.boxes.size();
            button(window, "BtnSet")->click();
            EXPECT_EQ(ui.boxes.size(), shown);
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(probedHosts(), (std::set<int>{2, 3}));
        }
        EXPECT_EQ(readFile("ranges.csv"), ranges);
        std::filesystem::remove_all("moved");
        std::filesystem::remove("DevRangeSetting.csv");
    }
}

TEST_F(DeviceRangeWindowTest, ButtonsDoNothingWhileBusy)
{
    int searches = 0;
    frmDeviceRange window([&] { ++searches; });
    window.show();
    state().OperateEnable = false;
    button(window, "BtnSet")->click();
    button(window, "BtnSearch")->click();
    button(window, "BtnCansel")->click();
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(searches, 0);
    EXPECT_FALSE(std::filesystem::exists("DevRangeSetting.csv"));
    state().OperateEnable = true;
    button(window, "BtnCansel")->click();
    EXPECT_FALSE(window.isVisible());
}

// A module at the list's address reporting the host-bit count 0.
class IpSettingWindowTest : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        saved_ = beamwireApi();
        BeamwireApi& api = beamwireApi();
        api.chkNewSystemProjector = [](int32_t, const char*) -> int32_t { return 0; };
        api.getSubnetInfo = [](int32_t, const char*, char* mask, char* gateway) -> int32_t {
            std::strcpy(mask, "0.0.0.0");
            std::strcpy(gateway, "10.0.0.254");
            return 0;
        };
        api.getNewIpInfo = [](int32_t, const char*, char*, char*, int32_t*, int32_t*) -> int32_t { return 0; };
    }
    void TearDown() override
    {
        beamwireApi() = saved_;
        TempCwdTest::TearDown();
    }
    BeamwireApi saved_;
};

TEST_F(IpSettingWindowTest, ModesGreyedAutoIpAndClassMask)
{
    frmIPSetting window("00-20-4a-bc-00-05", "10.0.0.5", {});
    QLineEdit& address = *control<QLineEdit>(window, "TxtIpAddr");
    QLineEdit& subnet = *control<QLineEdit>(window, "TxtSubnet");
    QCheckBox& dhcp = *control<QCheckBox>(window, "chkAuto0");
    QCheckBox& autoIp = *control<QCheckBox>(window, "chkAuto1");
    expectReachableAndNamed(window);
    window.show();
    EXPECT_EQ(window.OrgSubnet(), "0.0.0.0");
    EXPECT_EQ(subnet.text(), "255.0.0.0");
    EXPECT_TRUE(control<QRadioButton>(window, "optIpMode1")->isChecked());
    EXPECT_TRUE(address.isEnabled());
    EXPECT_FALSE(dhcp.isEnabled());
    // Leaving the address box puts the class mask of the new address in.
    subnet.setText("255.255.255.252");
    auto leaveAddressBox = [&] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&address, &out);
    };
    address.setText("192.168.1.5");
    leaveAddressBox();
    EXPECT_EQ(subnet.text(), "255.255.255.0");
    address.setText("1921681");
    leaveAddressBox();
    EXPECT_EQ(subnet.text(), "255.255.255.0");
    // Auto: the boxes of the other mode greyed; "AUTO IP" stays greyed.
    control<QRadioButton>(window, "optIpMode0")->click();
    EXPECT_FALSE(address.isEnabled());
    EXPECT_TRUE(dhcp.isEnabled());
    EXPECT_FALSE(autoIp.isEnabled());
    autoIp.setEnabled(true);
    autoIp.click();
    EXPECT_EQ(autoIp.checkState(), Qt::PartiallyChecked);
    // Cancel only while idle.
    state().OperateEnable = false;
    button(window, "BtnCansel")->click();
    EXPECT_TRUE(window.isVisible());
    state().OperateEnable = true;
    button(window, "BtnCansel")->click();
    EXPECT_FALSE(window.isVisible());
}

// The direct-control windows as they open, in each language.
class DirectControlWindowTest : public testsupport::TempCwdTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        resetConsoleState();
        settings().LangKind = static_cast<std::int16_t>(GetParam());
    }
};

TEST_P(DirectControlWindowTest, EveryControlReachableByKeyboardAndNamed)
{
    {
        SCOPED_TRACE("remote controller");
        vanta::RemoteCtrl remote(nullptr, [] { return false; });
        remote.Form_Load();
        expectReachableAndNamed(remote);
    }
    {
        SCOPED_TRACE("Overtext");
        vanta::frmOvertext overtext;
        overtext.Form_Load();
        expectReachableAndNamed(overtext);
    }
}

// The Overtext window's Send over a library stand-in that keeps the lines it
// is handed.
class OvertextBoxTest : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        resetConsoleState();
        settings().LangKind = 1;
        saved_ = beamwireApi();
        handed().clear();
        BeamwireApi& api = beamwireApi();
        api.setDataOvertextCmd = [](const char* text, int32_t index) -> int32_t {
            handed().emplace_back(std::to_string(index) + ":" + text);
            return 0;
        };
        api.setDataIssueList = [](const IssueList*) -> int32_t { return 0; };
        api.cmdSendRecv = [](int32_t, int32_t) -> int32_t { return 0; };
        api.getDataOvertextResult = [](int32_t* number, int32_t* result, int32_t slot) -> int32_t {
            *number = slot + 1;
            *result = 1;
            return 0;
        };
    }
    void TearDown() override
    {
        window_.reset();
        beamwireApi() = saved_;
        TempCwdTest::TearDown();
    }
    static std::vector<std::string>& handed()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    // A fresh window, shown, with nothing handed yet; its text box.
    QTextEdit& openBox()
    {
        handed().clear();
        window_ = std::make_unique<vanta::frmOvertext>();
        window_->Form_Load();
        window_->show();
        return *testsupport::control<QTextEdit>(*window_, "Textbox");
    }
    void send() { testsupport::control<QPushButton>(*window_, "BtnSend")->click(); }
    // The sequence the library is handed for `textLines` with the starting
    // choices, each line after its index.
    static std::vector<std::string> sequence(const std::vector<std::string>& textLines)
    {
        std::vector<std::string> expected{"0:007710\r"};
        for (std::size_t i = 0; i < textLines.size(); ++i)
            expected.push_back(std::to_string(i + 1) + ":" + textLines[i]);
        expected.push_back(std::to_string(textLines.size() + 1) + ":21\r");
        return expected;
    }
    BeamwireApi saved_;
    std::unique_ptr<vanta::frmOvertext> window_;
};

// The lines the box displays, read from its layout as it is drawn.
std::vector<std::string> layoutLines(QTextEdit& box)
{
    box.document()->documentLayout()->documentSize();
    std::vector<std::string> lines;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            lines.push_back(block.text().mid(line.textStart(), line.textLength()).toStdString());
        }
    return lines;
}

TEST_F(OvertextBoxTest, SendsEachLineAtTheRowAndColumnTheBoxShowsIt)
{
    struct Case {
        const char* what;
        std::string pasted;
        // The box's lines, blanks hanging at its right edge included; empty
        // when the entry rules refuse the paste.
        std::vector<std::string> shown;
    };
    const std::string a30(30, 'A');
    std::string twoToThirteen;
    for (int i = 2; i <= 13; ++i)
        twoToThirteen += "\n" + std::to_string(i);
    std::vector<std::string> thirteen{a30 + "  "};
    for (int i = 2; i <= 13; ++i)
        thirteen.push_back(std::to_string(i));
    const std::vector<Case> cases = {
        {"a blank at the wrap point stays on its line", "X\n" + a30 + " B\nC", {"X", a30 + " ", "B", "C"}},
        {"thirty blanks at the wrap point take no line of their own",
         "X\n" + a30 + std::string(30, ' ') + "B\nC",
         {"X", a30 + std::string(30, ' '), "B", "C"}},
        {"blanks that straddle the edge", std::string(29, 'A') + "   B\nC", {std::string(29, 'A') + "   ", "B", "C"}},
        {"a long line wraps every thirty characters",
         std::string(61, 'a') + "\nZ",
         {std::string(30, 'a'), std::string(30, 'a'), "a", "Z"}},
        {"a blank inside the columns wraps like a letter",
         "aaaaaaaaaa " + std::string(25, 'b') + "\nZ",
         {"aaaaaaaaaa " + std::string(19, 'b'), std::string(6, 'b'), "Z"}},
        {"empty lines and a trailing line break", "ab\n\ncd\n", {"ab", "", "cd", ""}},
        {"thirteen lines shown, though the text is longer than 13 x 30 cut", a30 + "  " + twoToThirteen, thirteen},
        {"fourteen lines shown are refused", a30 + "A" + twoToThirteen, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextEdit& box = openBox();
        box.insertPlainText(QString::fromStdString(c.pasted)); // as a paste leaves it
        if (c.shown.empty()) {
            EXPECT_TRUE(box.toPlainText().isEmpty());
            continue;
        }
        ASSERT_EQ(box.toPlainText().toStdString(), c.pasted);
        ASSERT_EQ(layoutLines(box), c.shown);

        send();
        // Left and upper: line i at row i + 1, column 1, read as its first 30
        // characters.
        std::vector<std::string> textLines;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            textLines.push_back(std::string("1") + kHex[i + 1] + "01" + c.shown[i].substr(0, 30) + "\r");
        }
        EXPECT_EQ(handed(), sequence(textLines));
    }
}

// Pastes through the clipboard after "Hi" was typed. A blank from outside
// ASCII looks like the blank it stands for, but a projector cannot show it:
// the paste is undone like any other paste outside ASCII, so the library
// receives only what the box still shows, every byte of it ASCII.
TEST_F(OvertextBoxTest, PastedBlanksOutsideAsciiAreUndoneAndNeverSent)
{
    struct Case {
        const char* what;
        std::u16string pasted;
        // The box's text after the paste, as the document holds it.
        std::u16string kept = u"Hi";
        // The text lines the library receives on Send, left and upper.
        std::vector<std::string> sent = {"1101Hi\r"};
    };
    const std::vector<Case> cases = {
        {.what = "no-break space", .pasted = u"Room\u00A0A at 10:00"},
        {.what = "figure space", .pasted = u"Room\u2007A at 10:00"},
        {.what = "narrow no-break space", .pasted = u"Room\u202FA at 10:00"},
        {.what = "ideographic space", .pasted = u"Room\u3000A at 10:00"},
        {.what = "a plain blank goes as it is",
         .pasted = u"Room A at 10:00",
         .kept = u"HiRoom A at 10:00",
         .sent = {"1101HiRoom A at 10:00\r"}},
        // Shift+Enter puts this separator in the box; it breaks the line
        // there, and so does the message.
        {.what = "a line separator breaks the line as Enter does",
         .pasted = u"Room\u2028A at 10:00",
         .kept = u"HiRoom\u2028A at 10:00",
         .sent = {"1101HiRoom\r", "1201A at 10:00\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTextEdit& box = openBox();
        QTest::keyClicks(&box, "Hi");
        QApplication::clipboard()->setText(QString::fromStdU16String(c.pasted));
        box.paste();
        EXPECT_EQ(box.document()->toRawText().toStdU16String(), c.kept);

        send();
        EXPECT_EQ(handed(), sequence(c.sent));
        for (const std::string& line : handed())
            for (const char ch : line)
                EXPECT_EQ(static_cast<unsigned char>(ch) & 0x80, 0) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DirectControlWindowTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& language) {
                             return std::string(language.param == 0 ? "ja" : "en");
                         });

} // namespace
