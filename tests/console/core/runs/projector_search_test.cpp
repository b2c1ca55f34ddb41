// The search merge: what a search leaves in ProjSetting.csv, in the projector
// state table and in the error window, with the library's search replaced by
// a table of found devices.
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/projector_search.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "support/read_override.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vanta;

// What the stand-in library "finds".
XportInfo g_found{};
// Receives a copy of whatever table the search passes to setDataXportInfo through fakeSet.
XportInfo g_handedOver{};
// Counts calls into the library search, so a test can tell a search that returned early (zero)
// from one that ran (one per search).
int g_searches = 0;

// Installed as setDataXportInfo: it copies the table it is handed and reports success with 0.
std::int32_t fakeSet(const XportInfo* info)
{
    g_handedOver = *info;
    return 0;
}
// Installed as getDataXportInfo: it hands back the whole g_found table, so the code under test
// reads exactly the devices a test added.
std::int32_t fakeGet(XportInfo* info)
{
    *info = g_found;
    return 0;
}
// Installed as searchProjector: it ignores its first argument and reports as found the number of
// entries in g_found.
std::int32_t fakeSearch(std::int32_t, std::int32_t* found)
{
    ++g_searches;
    *found = g_found.count;
    return 0;
}

// Appends one device to g_found. It copies at most size minus one bytes, so the last byte of each
// field stays NUL only because SetUp zeroes g_found before each test.
void addFound(const char* mac, const char* ip)
{
    XportEntry& e = g_found.entries[g_found.count++];
    std::strncpy(e.mac, mac, sizeof e.mac - 1);
    std::strncpy(e.ipText, ip, sizeof e.ipText - 1);
}

std::string line(const std::string& name, const std::string& mac, const std::string& ip, const std::string& group = "",
                 const std::string& source = "0")
{
    return "\"" + name + "\",\"" + mac + "\",\"" + ip + "\",\"pw\",\"" + group + "\",\"1\",\"" + source +
           "\",\"1\"\r\n";
}

class ProjectorSearchTest : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the clock and the library table
        // are swapped in inside it and restored before it ends.
        TempCwdTest::SetUp();
        setClockForTesting(&clock_);
        // Resetting the whole table first leaves no other library entry set, so only the three
        // functions installed below can be reached.
        beamwireApi() = BeamwireApi{};
        beamwireApi().setDataXportInfo = &fakeSet;
        beamwireApi().getDataXportInfo = &fakeGet;
        beamwireApi().searchProjector = &fakeSearch;
        // These globals live at namespace scope and outlive a test, so each test starts from an
        // empty found table and a zero search count.
        g_found = XportInfo{};
        g_handedOver = XportInfo{};
        g_searches = 0;
        // LangKind 1 selects the English texts, such as "Searching..." and "Done"; the cases with
        // LangKind 0 expect the Japanese ones.
        settings().LangKind = 1;
    }
    void TearDown() override
    {
        // Clearing the table again keeps later tests from calling these functions after the
        // globals they use have been reset.
        beamwireApi() = BeamwireApi{};
        setClockForTesting(nullptr);
        TempCwdTest::TearDown();
    }
    // The callback passed in counts list refreshes; the search calls it once per found device
    // merged, and once when nothing was found.
    void search()
    {
        runProjectorSearch([this] { ++refreshes; });
    }
    testsupport::FakeClock clock_;
    int refreshes = 0;
};

TEST_F(ProjectorSearchTest, MovedProjectorKeepsItsMacTextAndNewOneIsAppended)
{
    writeFile("ProjSetting.csv", line("Hall", "00-1A-2B-3C-4D-5E", "10.0.0.1", "G", "0") +
                                     line("Lab", "00-11-22-33-44-55", "10.0.0.2", "G", "1"));
    state().ProjInfoTbl[0].cur.power = 1;        // was on
    // The file holds this MAC in upper case, so the match must ignore letter case and the blanks
    // around the text; only the IP address is rewritten.
    addFound(" 00-1a-2b-3c-4d-5e ", "10.0.0.9"); // moved; lower case, with blanks
    addFound("00-aa-bb-cc-dd-ee", "10.0.0.7");   // new
    search();

    EXPECT_EQ(readFile("ProjSetting.csv"), line("Hall", "00-1A-2B-3C-4D-5E", "10.0.0.9", "G", "0") +
                                               line("Lab", "00-11-22-33-44-55", "10.0.0.2", "G", "1") +
                                               ",\"00-aa-bb-cc-dd-ee\",\"10.0.0.7\",\"\",\"\",\"0\",\"1\",\"1\"\r\n");
    // The merge must leave no tmp.csv behind once the file has been rewritten.
    EXPECT_FALSE(std::filesystem::exists("tmp.csv"));
    const auto& tbl = state().ProjInfoTbl;
    // Found: its state back, black.
    EXPECT_EQ(tbl[0].cur.power, 1);
    EXPECT_EQ(tbl[0].cur.input, -1); // no value yet, as before
    EXPECT_EQ(tbl[0].cur.lineColor, kBlack);
    // Not found: no answer, white.
    EXPECT_EQ(tbl[1].cur.power, ST_NO_ANSWER);
    EXPECT_EQ(tbl[1].prev.power, ST_NO_ANSWER);
    EXPECT_EQ(tbl[1].cur.lineColor, kWhite);
    // New row: not ready.
    EXPECT_EQ(tbl[2].cur.power, ST_NOT_READY);
    EXPECT_EQ(tbl[2].cur.lampState, ST_NOT_READY);
    // Two devices were found, so the list was refreshed twice.
    EXPECT_EQ(refreshes, 2); // once per device
    EXPECT_TRUE(state().OperateEnable);
    EXPECT_TRUE(ui.exitEnabled);
    EXPECT_EQ(ui.statusTexts.front(), "Searching...");
    EXPECT_EQ(ui.statusTexts.back(), "Done");
    EXPECT_TRUE(ui.errorWindow.empty());
}

// The state rule of a found row, value by value.
TEST_F(ProjectorSearchTest, FoundRowsGetTheirStateBackAndLostValuesBecomeNotReady)
{
    writeFile("ProjSetting.csv", line("A", "00-00-00-00-00-01", "10.0.0.1"));
    ProjInfo& info = state().ProjInfoTbl[0];
    // Fields in the order the expectations below read them: line colour, power, input, mute, lamp
    // time and lamp state.
    info.prev = {0x808080, 0, 6, 0, "000100", 0};
    // Traced field by field: power (no answer), input (failed) and lamp state (no answer) move
    // into prev, and cur becomes not ready; lamp time moves too and cur is emptied; mute keeps the
    // 1 it held, and prev keeps its line colour.
    info.cur = {0x0000FF, ST_NO_ANSWER, ST_FAILED, 1, "000200", ST_NO_ANSWER};
    addFound("00-00-00-00-00-01", "10.0.0.1");
    search();
    EXPECT_EQ(info.prev.power, ST_NO_ANSWER);
    EXPECT_EQ(info.cur.power, ST_NOT_READY);
    EXPECT_EQ(info.prev.input, ST_FAILED);
    EXPECT_EQ(info.cur.input, ST_NOT_READY);
    EXPECT_EQ(info.prev.mute, 0);
    EXPECT_EQ(info.cur.mute, 1);
    EXPECT_EQ(info.prev.lampState, ST_NO_ANSWER);
    EXPECT_EQ(info.cur.lampState, ST_NOT_READY);
    EXPECT_EQ(info.prev.lampTime, "000200");
    EXPECT_EQ(info.cur.lampTime, "");
    EXPECT_EQ(info.cur.lineColor, kBlack);
    EXPECT_EQ(info.prev.lineColor, 0x808080);
}

TEST_F(ProjectorSearchTest, NothingFoundLeavesEveryRowWithoutAnswerAndShowsTheListOnce)
{
    writeFile("ProjSetting.csv", line("A", "m1", "10.0.0.1") + line("B", "m2", "10.0.0.2"));
    const std::string before = readFile("ProjSetting.csv");
    // A lamp warning is planted for projector 0 so the test can see that a search that finds
    // nothing clears it.
    state().LampChkList[LAMP_CHK_LAMP].cur.number[0] = 0;
    state().LampChkList[LAMP_CHK_LAMP].cur.code[0] = ST_LAMP_WARNING;
    search();
    // Nothing was found, so the file must come back byte for byte.
    EXPECT_EQ(readFile("ProjSetting.csv"), before);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(state().ProjInfoTbl[r].cur.mute, ST_NO_ANSWER);
        EXPECT_EQ(state().ProjInfoTbl[r].cur.lineColor, kWhite);
    }
    EXPECT_EQ(state().LampChkList[LAMP_CHK_LAMP].cur.code[0], 0); // warnings forgotten
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(g_searches, 1);
}

TEST_F(ProjectorSearchTest, FullFileTakesNoNewProjectorAndSaysSoOnce)
{
    std::string text;
    // The MACs run through 01-10 up to 01-99 and then repeat, so several rows share 01-10; 99-99
    // matches none of them.
    for (int i = 0; i < 200; ++i)
        text += line("P" + std::to_string(i), "00-00-00-00-01-" + std::to_string(10 + i % 90), "10.0.1.1");
    writeFile("ProjSetting.csv", text);
    addFound("00-00-00-00-99-99", "10.0.9.9"); // new: does not fit
    addFound("00-00-00-00-01-10", "10.0.1.2"); // registered, last
    search();
    const std::string after = readFile("ProjSetting.csv");
    EXPECT_EQ(after.find("00-00-00-00-99-99"), std::string::npos);
    EXPECT_NE(after.find("\"00-00-00-00-01-10\",\"10.0.1.2\""), std::string::npos);
    // Two hundred line ends show the full file gained no line for the device that did not fit.
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 200);
    const std::string msg = "The number of registered projectors goes beyond the upper limit.";
    const auto first = ui.errorWindow.find(msg);
    ASSERT_NE(first, std::string::npos);
    // Searching again from just past the first hit shows the limit message was written only once.
    EXPECT_EQ(ui.errorWindow.find(msg, first + 1), std::string::npos);
}

TEST_F(ProjectorSearchTest, OverlongFileIsLeftAlone)
{
    std::string text;
    for (int i = 0; i < 201; ++i)
        text += line("P", "m" + std::to_string(i), "10.0.1.1");
    writeFile("ProjSetting.csv", text);
    addFound("m3", "10.0.0.3");
    std::int32_t total = 0;
    // UpdateProjSetting is called directly, with no search, so the found table a search would
    // leave in state is put there by hand.
    state().xportInfo = g_found;
    EXPECT_TRUE(UpdateProjSetting(0, total));
    // The total reports all 201 lines, one over the limit of 200, and the file stays untouched.
    EXPECT_EQ(total, 201);
    EXPECT_EQ(readFile("ProjSetting.csv"), text);
}

// Each device's merge would set aside the lines after the empty one and
// needs ProjSetting.csv.bak for it: with a folder there, the search says so
// once, not once per device, and leaves the file as it was.
TEST_F(ProjectorSearchTest, CopyInTheWayIsNamedOnceASearch)
{
    // The bare CRLF makes an empty line between A and B; the merge would set aside the lines after
    // it by copying the file to ProjSetting.csv.bak.
    const std::string text = line("A", "m1", "10.0.0.1") + "\r\n" + line("B", "m2", "10.0.0.2");
    writeFile("ProjSetting.csv", text);
    // A folder under the backup name blocks that copy for each of the three devices below.
    std::filesystem::create_directory("ProjSetting.csv.bak");
    addFound("m1", "10.0.0.11");
    addFound("m3", "10.0.0.3");
    addFound("m4", "10.0.0.4");
    search();
    EXPECT_EQ(readFile("ProjSetting.csv"), text);
    ASSERT_EQ(ui.boxes.size(), 1u) << ui.lastPrompt();
    EXPECT_EQ(ui.boxes[0].prompt, "./ProjSetting.csv.bak is a folder, not a regular file: ./ProjSetting.csv cannot be "
                                  "kept there as it was, so it was left unchanged. Move ./ProjSetting.csv.bak away.");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    // Each of the three devices still triggers its refresh, even though no merge could be saved.
    EXPECT_EQ(refreshes, 3);
    EXPECT_TRUE(state().OperateEnable);

    // The next search tells again while the folder stands there.
    ui.boxes.clear();
    search();
    EXPECT_EQ(ui.boxes.size(), 1u);
}

// The library reads the detection ranges only from a regular file it may read
// to its end, none of whose first 16 lines is longer than 1023 characters.
// With anything else under the name the search probed no range: it says so
// once, however many projectors the broadcast found, in the box the copy
// messages use; with a file it reads, or nothing, there it says nothing. The
// search runs as an operator's account would: the file's permission bits
// hold.
TEST_F(ProjectorSearchTest, RangesThatAreNoFileAreNamedOnceASearch)
{
    using namespace std::string_literals;
    // A case with an empty message expects no box; lang defaults to 1, the English texts.
    struct Case {
        const char* what;
        std::function<void()> place; // what it puts under ./DevRangeSetting.csv
        int lang = 1;
        std::string message{}; // "" none
    };
    // The link points at a regular file that can be read, yet a link under the name is still
    // refused.
    const auto link = [] { std::filesystem::create_symlink("ranges.csv", "DevRangeSetting.csv"); };
    // The copy keeps the good contents but has every permission bit removed.
    const auto unreadable = [] {
        std::filesystem::copy_file("ranges.csv", "DevRangeSetting.csv");
        std::filesystem::permissions("DevRangeSetting.csv", std::filesystem::perms::none);
    };
    // Returns a placer that writes the given text as the ranges file; the text is captured by
    // value so each case keeps its own text.
    const auto ranges = [](std::string text) { return [text] { writeFile("DevRangeSetting.csv", text); }; };
    const std::string longLine = "0,,,,,," + std::string(1100, 'n');
    // Thirteen characters plus 1010 give exactly 1023, the longest line the library still reads.
    const std::string fits = "1,10,0,0,1,9," + std::string(1010, 'n');
    // Sixteen good lines put the long line seventeenth, after the last line the library reads.
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += "1,10,0,0,1,9\r\n";
    const std::vector<Case> cases = {
        {.what = "a link",
         .place = link,
         .message = "./DevRangeSetting.csv is a link, not a regular file: the projector search does not read it, so "
                    "no detection range was searched. Move ./DevRangeSetting.csv away."},
        {.what = "a link, in Japanese",
         .place = link,
         .lang = 0,
         .message = "./DevRangeSetting.csv が通常のファイルではなくリンクのため、プロジェクターの検索はこのファイルを"
                    "読まず、検出範囲を検索していません。./DevRangeSetting.csv を別の場所に移動してください。"},
        {.what = "a folder",
         .place = [] { std::filesystem::create_directory("DevRangeSetting.csv"); },
         .message = "./DevRangeSetting.csv is a folder, not a regular file: the projector search does not read it, so "
                    "no detection range was searched. Move ./DevRangeSetting.csv away."},
        {.what = "a file", .place = [] { std::filesystem::copy_file("ranges.csv", "DevRangeSetting.csv"); }},
        {.what = "nothing", .place = [] {}},
        {.what = "a file the console may not read",
         .place = unreadable,
         .message = "./DevRangeSetting.csv cannot be read: the projector search does not read it, so no detection "
                    "range was searched. Check the permissions of ./DevRangeSetting.csv."},
        {.what = "a file the console may not read, in Japanese",
         .place = unreadable,
         .lang = 0,
         .message = "./DevRangeSetting.csv を読み取れないため、プロジェクターの検索はこのファイルを読まず、検出範囲を"
                    "検索していません。./DevRangeSetting.csv のアクセス権を確認してください。"},
        {.what = "a line longer than 1023 characters after a good one",
         .place = ranges("1,10,0,0,1,9\r\n" + longLine + "\r\n"),
         .message = "./DevRangeSetting.csv has a line longer than 1023 characters (line 2): the projector search does "
                    "not read it, so no detection range was searched. Shorten line 2 of ./DevRangeSetting.csv to 1023 "
                    "characters or fewer."},
        {.what = "a line longer than 1023 characters, in Japanese",
         .place = ranges("1,10,0,0,1,9\r\n" + longLine + "\r\n"),
         .lang = 0,
         .message = "./DevRangeSetting.csv の 2 行目が 1023 文字を超えているため、プロジェクターの検索はこのファイルを"
                    "読まず、検出範囲を検索していません。./DevRangeSetting.csv の 2 行目を 1023 "
                    "文字以内にしてください。"},
        {.what = "a line whose length lies after a NUL",
         .place = ranges("1,10,0,0,1,9\0"s + std::string(1100, 'n') + "\r\n1,10,0,1,1,9\r\n"),
         .message = "./DevRangeSetting.csv has a line longer than 1023 characters (line 1): the projector search does "
                    "not read it, so no detection range was searched. Shorten line 1 of ./DevRangeSetting.csv to 1023 "
                    "characters or fewer."},
        {.what = "the last line 1024 characters long without a line end",
         .place = ranges("1,10,0,0,1,9\r\n" + std::string(1024, 'n')),
         .message = "./DevRangeSetting.csv has a line longer than 1023 characters (line 2): the projector search does "
                    "not read it, so no detection range was searched. Shorten line 2 of ./DevRangeSetting.csv to 1023 "
                    "characters or fewer."},
        {.what = "lines of 1023 characters are read", .place = ranges(fits + "\r\n" + fits)},
        {.what = "a long line after the sixteenth is never read", .place = ranges(sixteen + longLine + "\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        ui.boxes.clear();
        // ranges.csv is rewritten each round because it is both the copy source and the link
        // target for the cases.
        writeFile("ranges.csv", "1,10,0,0,1,9\r\n");
        c.place();
        writeFile("ProjSetting.csv", line("A", "m1", "10.0.0.1"));
        g_found = XportInfo{};
        addFound("m1", "10.0.0.1");
        addFound("m2", "10.0.0.2");
        {
            // The guard lasts only for the search, so the permission bits bind the search alone
            // and not the checks or the cleanup after it.
            const testsupport::WithoutReadOverride asOperator;
            search();
        }
        if (c.message.empty()) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].prompt, c.message);
            EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
        }
        // The search goes on to its end all the same.
        EXPECT_NE(readFile("ProjSetting.csv").find("\"m2\",\"10.0.0.2\""), std::string::npos);
        EXPECT_EQ(ui.statusTexts.back(), c.lang == 0 ? "完了" : "Done");
        // remove_all handles a file, a folder or a link alike; on a link it removes the link, not
        // ranges.csv.
        std::filesystem::remove_all("DevRangeSetting.csv");
    }
}

TEST_F(ProjectorSearchTest, MergeWithoutProjectorFileStartsOne)
{
    addFound("00-aa-bb-cc-dd-ee", "10.0.0.7");
    search();
    // With no file present, the search creates one that holds only the new device's line.
    EXPECT_EQ(readFile("ProjSetting.csv"), ",\"00-aa-bb-cc-dd-ee\",\"10.0.0.7\",\"\",\"\",\"0\",\"1\",\"1\"\r\n");
}

TEST_F(ProjectorSearchTest, BusyConsoleDoesNothing)
{
    writeFile("ProjSetting.csv", line("A", "m1", "10.0.0.1"));
    // While the console is busy, the search must return before reaching the library.
    state().OperateEnable = false;
    addFound("m2", "10.0.0.2");
    search();
    EXPECT_EQ(g_searches, 0);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(readFile("ProjSetting.csv"), line("A", "m1", "10.0.0.1"));
}

TEST_F(ProjectorSearchTest, DamagedLineLeavesTheFileAndRestoresTheIdleState)
{
    // The second record has only two fields, which the merge cannot read.
    const std::string text = line("A", "m1", "10.0.0.1") + "\"B\",\"m2\"\r\n";
    writeFile("ProjSetting.csv", text);
    addFound("m2", "10.0.0.2");
    search();
    EXPECT_EQ(readFile("ProjSetting.csv"), text);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_TRUE(state().OperateEnable);
    // The cycle timer is enabled again even though the merge failed.
    EXPECT_TRUE(ui.timerEnabled);
}

// A search whose own work fails ends without a message and without the
// success text, and still gives the console back idle.
struct FailedSearchCase {
    // Used both as the test's name and as the printed parameter.
    const char* name;
    std::function<void()> breakIt;
    // When set, the refresh callback throws on its first call, which ends the search after the
    // first merge.
    bool throwOnRefresh;
    // Expected file contents after the failed run.
    std::string fileAfter; // merges made before the failure stay
};

// gtest uses this function to print the parameter, so a failure shows the case's name instead of
// raw bytes.
void PrintTo(const FailedSearchCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedSearch : public ProjectorSearchTest, public ::testing::WithParamInterface<FailedSearchCase> {};

TEST_P(FailedSearch, EndsWithoutDoneAndRestoresTheIdleState)
{
    const FailedSearchCase& c = GetParam();
    // Each case runs in both languages, since the success text checked against differs between
    // them.
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        settings().LangKind = static_cast<std::int16_t>(lang);
        writeFile("ProjSetting.csv", line("A", "m1", "10.0.0.1"));
        g_found = XportInfo{};
        addFound("m1", "10.0.0.9");
        addFound("m2", "10.0.0.2");
        // The previous round's breakIt may have cleared the search function, so it is put back
        // before this round breaks it again.
        beamwireApi().searchProjector = &fakeSearch;
        c.breakIt();
        // Cleared so that only this run's texts count, and so that a true value afterwards proves
        // the search enabled the timer itself.
        ui.statusTexts.clear();
        ui.timerEnabled = false;
        int refreshed = 0;
        runProjectorSearch([&] {
            ++refreshed;
            if (c.throwOnRefresh)
                throw std::runtime_error("list gone");
        });
        for (const std::string& text : ui.statusTexts) {
            EXPECT_NE(text, "Done");
            EXPECT_NE(text, "完了");
        }
        EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
        EXPECT_EQ(readFile("ProjSetting.csv"), c.fileAfter);
        // At most one refresh: the throwing callback stops the search at the first one.
        EXPECT_LE(refreshed, 1);
        EXPECT_TRUE(state().OperateEnable);
        EXPECT_TRUE(ui.exitEnabled);
        EXPECT_FALSE(ui.busy);
        EXPECT_TRUE(ui.timerEnabled);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSearch,
    ::testing::Values(FailedSearchCase{"SearchUnavailable", [] { beamwireApi().searchProjector = nullptr; }, false,
                                       line("A", "m1", "10.0.0.1")},
                      FailedSearchCase{"ListRefreshFailsAfterTheFirstMerge", [] {}, true, line("A", "m1", "10.0.0.9")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
