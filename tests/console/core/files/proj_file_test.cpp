// Every write of ProjSetting.csv by the configuration windows, byte for byte:
// what each operation leaves in the file, what it refuses, and what it never
// loses.
#include "console/core/colours.h"
#include "console/core/console_state.h"
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/proj_file.h"
#include "console/core/files/sche_file.h"
#include "console/core/files/secret_box.h"
#include "platform/text_lines.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace vanta;
namespace fs = std::filesystem;

// Builds the eight quoted fields the tests below treat as name, MAC, IP, password, group, mail
// flag, source flag and theft flag. The IP's last part is the name's length, so line("A", "m1")
// gets last part 1 and line("P199", …) gets 4.
std::string line(const std::string& name, const std::string& mac, const std::string& group = "",
                 const std::string& source = "0", const std::string& password = "")
{
    return "\"" + name + "\",\"" + mac + "\",\"10.0.0." + std::to_string(name.size()) + "\",\"" + password + "\",\"" +
           group + "\",\"1\",\"" + source + "\",\"1\"\r\n";
}

// MACs carry the index in hex over the last two pairs. Index 199 becomes "00-00-00-00-00-c7",
// which TwoHundredLinesAreStillRewritten selects.
std::string lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        char mac[24];
        std::snprintf(mac, sizeof mac, "00-00-00-00-%02x-%02x", i / 256, i % 256);
        text += line("P" + std::to_string(i), mac);
    }
    return text;
}

// The address every entry of these cases has, also as the one it had before.
const std::string kEnteredIp = "192.168.0.9";

// ProjEntry has seven fields and no source flag. kNewLine shows AddProjSetting writing source "0"
// between the mail and theft flags, while SaveKeepsTheSourceFlagOfTheLine shows a save keeping the
// line's own flag.
ProjEntry entry(const std::string& name, const std::string& mac)
{
    return {name, mac, kEnteredIp, "", "Lab", "0", "1"};
}

mode_t modeOf(const char* path)
{
    struct stat st {};
    // Masks to 07777 so setuid, setgid and sticky bits would show in the comparison. A missing
    // file gives 0.
    return ::stat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

class ProjFileTest : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        // With the fake clock in place, retry pauses are counted rather than waited, and the error
        // window's timestamps are predictable. TearDown removes it before the fixture's clock
        // member is destroyed.
        setClockForTesting(&clock);
    }
    void TearDown() override
    {
        setClockForTesting(nullptr);
        TempCwdTest::TearDown();
    }
    static std::string projFile() { return readFile("ProjSetting.csv"); }

    testsupport::FakeClock clock;
};

// ---- Appending -------------------------------------------------------------

struct AppendCase {
    const char* name;
    std::string before; // "" with missing: no file
    bool missing;
    DataFileStatus status;
    std::string after; // expected file; "" means unchanged
    // The row index the appended line got, which equals the number of data lines kept before it.
    int row;
};

void PrintTo(const AppendCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjAppend : public ProjFileTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(ProjAppend, LeavesTheExpectedFile)
{
    const AppendCase& c = GetParam();
    if (!c.missing)
        writeFile("ProjSetting.csv", c.before);
    const DataFileResult r = AddProjSetting(entry("New", "00-11-22-33-44-55"));
    EXPECT_EQ(r.status, c.status);
    // An empty expected text means the file must be byte-identical to before.
    EXPECT_EQ(projFile(), c.after.empty() ? c.before : c.after);
    if (c.status == DataFileStatus::Done) {
        EXPECT_EQ(r.rows, std::vector<int>{c.row});
        EXPECT_EQ(modeOf("ProjSetting.csv"), 0600u);
    }
    // The scratch name must not be left behind after any outcome, success or refusal.
    EXPECT_FALSE(fs::exists("tmp.csv"));
}

// The line entry("New", …) becomes when appended. CRLF is written even though the input had none.
const std::string kNewLine = R"("New","00-11-22-33-44-55","192.168.0.9","","Lab","0","0","1")"
                             "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjAppend,
    ::testing::Values(
        AppendCase{"MissingFileIsCreated", "", true, DataFileStatus::Done, kNewLine, 0},
        AppendCase{"GoesBehindTheLastLine", line("A", "m1") + line("B", "m2"), false, DataFileStatus::Done,
                   line("A", "m1") + line("B", "m2") + kNewLine, 2},
        AppendCase{"LastLineWithoutLineEnd", "\"A\",\"m1\",\"1\",\"\",\"\",\"1\",\"0\",\"1\"", false,
                   DataFileStatus::Done, "\"A\",\"m1\",\"1\",\"\",\"\",\"1\",\"0\",\"1\"\r\n" + kNewLine, 1},
        AppendCase{"TrailingEmptyLineDoesNotHideTheNewLine", line("A", "m1") + "\r\n", false, DataFileStatus::Done,
                   line("A", "m1") + kNewLine, 1},
        AppendCase{"MiddleEmptyLineEndsTheData", line("A", "m1") + "\r\n" + line("C", "m3"), false,
                   DataFileStatus::Done, line("A", "m1") + kNewLine, 1},
        AppendCase{"LfLinesComeBackWithCrLf", "\"A\",\"m1\",\"1\",\"\",\"\",\"1\",\"0\",\"1\"\n", false,
                   DataFileStatus::Done, "\"A\",\"m1\",\"1\",\"\",\"\",\"1\",\"0\",\"1\"\r\n" + kNewLine, 1},
        AppendCase{"Line199GetsRow199", lines(199), false, DataFileStatus::Done, lines(199) + kNewLine, 199},
        AppendCase{"TwoHundredLinesAreFull", lines(200), false, DataFileStatus::Full, "", 0},
        AppendCase{"EveryLineCountsForTheLimit", lines(150) + "\r\n" + lines(60), false, DataFileStatus::Full, "", 0}));

TEST_F(ProjFileTest, QuoteInAFieldIsDoubledAndReadsBackAsOne)
{
    ProjEntry e = entry("say \"hi\"", "00-11-22-33-44-55");
    // The quotes are doubled in the file, and SplitCsvLine turns them back into single quotes.
    ASSERT_TRUE(AddProjSetting(e).ok());
    EXPECT_EQ(projFile(), R"("say ""hi""","00-11-22-33-44-55","192.168.0.9","","Lab","0","0","1")"
                          "\r\n");
    EXPECT_EQ(SplitCsvLine(platform::splitLines(projFile()).at(0)).at(0), "say \"hi\"");
}

// ---- Rewrites ----------------------------------------------------------------

struct RewriteCase {
    const char* name;
    std::string before;
    std::function<DataFileResult()> op;
    std::string after;
    std::vector<int> rows;
};

void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjRewrite : public ProjFileTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(ProjRewrite, LeavesTheExpectedFile)
{
    const RewriteCase& c = GetParam();
    writeFile("ProjSetting.csv", c.before);
    ::chmod("ProjSetting.csv", 0644);
    const DataFileResult r = c.op();
    EXPECT_EQ(r.status, DataFileStatus::Done);
    EXPECT_EQ(r.rows, c.rows);
    EXPECT_EQ(projFile(), c.after);
    EXPECT_EQ(modeOf("ProjSetting.csv"), 0600u);
    EXPECT_FALSE(fs::exists("tmp.csv"));
}

// Lines in odd but valid shapes that an untouched line must keep exactly.
const std::string kOddA = "A,m1,10.0.0.1,,Lab,1,0,1\r\n";
// A ninth field "extra" that an untouched line must keep.
const std::string kOddB = "\"B2\",\"m9\",\"10.0.0.2\",\"\",\"Lab\",\"1\",\"0\",\"1\",\"extra\"\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjRewrite,
    ::testing::Values(RewriteCase{"SaveKeepsTheSourceFlagOfTheLine",
                                  line("A", "m1") + line("Found", "m2", "", "1") + kOddA,
                                  [] { return SaveProjSetting("m2", kEnteredIp, entry("Named", "m2")); },
                                  line("A", "m1") +
                                      R"("Named","m2","192.168.0.9","","Lab","0","1","1")"
                                      "\r\n" +
                                      kOddA,
                                  {1}},
                      RewriteCase{"SaveMatchesTheMacExactly",
                                  line("A", "AA-00") + line("B", "aa-00"),
                                  [] { return SaveProjSetting("aa-00", kEnteredIp, entry("N", "aa-00")); },
                                  line("A", "AA-00") + R"("N","aa-00","192.168.0.9","","Lab","0","0","1")"
                                                       "\r\n",
                                  {1}},
                      RewriteCase{"SaveWithoutMatchStillWritesTheSameLines",
                                  kOddA + line("B", "m2"),
                                  [] { return SaveProjSetting("zz", kEnteredIp, entry("N", "zz")); },
                                  kOddA + line("B", "m2"),
                                  {}},
                      RewriteCase{"DeleteNeedsNameAndMac",
                                  line("A", "m1") + line("B", "m1") + line("C", "m3"),
                                  [] { return DeleteProjSetting("B", "m1"); },
                                  line("A", "m1") + line("C", "m3"),
                                  {1}},
                      RewriteCase{"DeleteRemovesEveryCopy",
                                  line("A", "m1") + line("B", "m2") + line("A", "m1"),
                                  [] { return DeleteProjSetting("A", "m1"); },
                                  line("B", "m2"),
                                  {0, 2}},
                      RewriteCase{"SetFieldChangesOnlyTheSelectedLines",
                                  kOddA + line("B", "m2") + kOddB + line("D", "m4") + line("E", "m5"),
                                  [] {
                                      return SetSelProjField({"m1", "m2", "m5"}, filefields::kProjMailFlag, "0");
                                  },
                                  R"("A","m1","10.0.0.1","","Lab","0","0","1")"
                                  "\r\n"
                                  R"("B","m2","10.0.0.1","","","0","0","1")"
                                  "\r\n" +
                                      kOddB + line("D", "m4") +
                                      R"("E","m5","10.0.0.1","","","0","0","1")"
                                      "\r\n",
                                  {0, 1, 4}},
                      RewriteCase{"SetAddressOfOneProjector",
                                  line("A", "m1") + line("B", "M1"),
                                  [] { return SetSelProjField({"m1"}, filefields::kProjIp, "10.1.2.3"); },
                                  R"("A","m1","10.1.2.3","","","1","0","1")"
                                  "\r\n" +
                                      line("B", "M1"),
                                  {0}},
                      RewriteCase{
                          "TwoHundredLinesAreStillRewritten",
                          lines(200),
                          [] { return SetSelProjField({"00-00-00-00-00-c7"}, filefields::kProjTheftFlag, "0"); },
                          lines(199) + R"("P199","00-00-00-00-00-c7","10.0.0.4","","","1","0","0")"
                                       "\r\n",
                          {199}}));

// Lines behind an empty line are not written back; before they go, the file
// as it was is kept beside it and the error message window says so.
TEST_F(ProjFileTest, LinesBehindAnEmptyLineAreKeptInACopyFirst)
{
    const struct {
        const char* name;
        const char* path;
        std::function<DataFileResult()> write;
    } cases[] = {
        {"AppendProjector", "ProjSetting.csv", [] { return AddProjSetting(entry("New", "00-11-22-33-44-55")); }},
        {"RewriteProjectors", "ProjSetting.csv", [] { return SetSelProjField({"m1"}, filefields::kProjGroup, "X"); }},
        {"AppendGroup", "ScheSetting.csv", [] { return addScheSetting("\"G9\""); }},
        {"SaveGroup", "ScheSetting.csv", [] { return replaceScheSetting("G1", "\"G1\",\"w\""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing both copies before each case makes the check below see only the copy this
        // operation made.
        fs::remove("ProjSetting.csv.bak");
        fs::remove("ScheSetting.csv.bak");
        ui.errorWindow.clear();
        // One line precedes the empty line and two follow it, which gives the "2 lines" in the
        // expected message.
        const std::string before = std::string(c.path) == "ProjSetting.csv"
                                       ? line("A", "m1", "Lab") + "\r\n" + line("C", "m3", "Lab") + line("D", "m4")
                                       : "\"G1\",\"x\"\r\n\r\n\"G2\",\"y\"\r\n\"G3\",\"z\"\r\n";
        writeFile(c.path, before);
        EXPECT_EQ(c.write().status, DataFileStatus::Done);
        // The copy is the whole file as it was, empty line included, not just the lines set aside.
        EXPECT_EQ(readFile(std::string(c.path) + ".bak"), before);
        // The timestamp comes from the fake clock, so the message can be compared exactly.
        EXPECT_EQ(ui.errorWindow, formatDateTime(clock.localNow()) + " 2 lines of ./" + c.path +
                                      " were set aside in ./" + c.path + ".bak.\r\n");
    }
}

struct RefusedCase {
    const char* name;
    std::string before; // written as it stands; "-" means no file
    DataFileStatus status;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjRefused : public ProjFileTest, public ::testing::WithParamInterface<RefusedCase> {};

// Three rewriting operations run in turn on the same file. Each must report the case's status and
// no rows, and leave the file (or its absence) as it was.
TEST_P(ProjRefused, LeavesTheFileAsItWas)
{
    const RefusedCase& c = GetParam();
    if (c.before != "-")
        writeFile("ProjSetting.csv", c.before);
    const std::vector<std::function<DataFileResult()>> ops{
        [] { return SaveProjSetting("m1", kEnteredIp, entry("N", "m1")); },
        [] { return DeleteProjSetting("A", "m1"); },
        [] { return SetSelProjField({"m1"}, filefields::kProjGroup, "G"); },
    };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const DataFileResult r = ops[i]();
        EXPECT_EQ(r.status, c.status) << "operation " << i;
        EXPECT_TRUE(r.rows.empty()) << "operation " << i;
        if (c.before == "-")
            EXPECT_FALSE(fs::exists("ProjSetting.csv")) << "operation " << i;
        else
            EXPECT_EQ(projFile(), c.before) << "operation " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjRefused,
    ::testing::Values(RefusedCase{"MissingFileIsNotCreated", "-", DataFileStatus::Missing},
                      RefusedCase{"A201stLineRefusesTheRewrite", lines(200) + line("A", "m1", "Lab"),
                                  DataFileStatus::TooLong},
                      RefusedCase{"A201stEmptyLineCountsToo", lines(200) + "\r\n", DataFileStatus::TooLong},
                      RefusedCase{"LineWithoutItsKeyFields", line("B", "m2") + "\"A\"\r\n", DataFileStatus::Failed}));

TEST_F(ProjFileTest, ShortLineFailsOnlyWhereItMustBeRebuilt)
{
    // Five fields only. Save and SetSelProjField must rebuild this line and so fail, leaving the
    // whole file untouched.
    const std::string shortLine = "\"A\",\"m1\",\"1\",\"\",\"Lab\"\r\n";
    writeFile("ProjSetting.csv", shortLine + line("B", "m2", "Lab"));
    EXPECT_EQ(SaveProjSetting("m1", kEnteredIp, entry("N", "m1")).status, DataFileStatus::Failed);
    EXPECT_EQ(SetSelProjField({"m1"}, filefields::kProjTheftFlag, "0").status, DataFileStatus::Failed);
    EXPECT_EQ(projFile(), shortLine + line("B", "m2", "Lab"));
    // Leaving it out needs only its name and MAC.
    EXPECT_EQ(DeleteProjSetting("A", "m1").rows, std::vector<int>{0});
    EXPECT_EQ(projFile(), line("B", "m2", "Lab"));
}

TEST_F(ProjFileTest, StaleScratchFileIsRemovedFirst)
{
    writeFile("ProjSetting.csv", line("A", "m1"));
    // A scratch file left over from an earlier failed write is removed before the rewrite, so its
    // content cannot end up in ProjSetting.csv.
    writeFile("tmp.csv", "left over from a failed rewrite\r\n");
    ASSERT_TRUE(SetSelProjField({"m1"}, filefields::kProjMailFlag, "0").ok());
    EXPECT_EQ(projFile(), R"("A","m1","10.0.0.1","","","0","0","1")"
                          "\r\n");
    EXPECT_FALSE(fs::exists("tmp.csv"));

    // A scratch name that is a link goes itself; what it points at stays.
    writeFile("elsewhere.txt", "keep me");
    fs::create_symlink("elsewhere.txt", "tmp.csv");
    ASSERT_TRUE(AddProjSetting(entry("B", "m2")).ok());
    EXPECT_EQ(readFile("elsewhere.txt"), "keep me");
    // symlink_status makes the check count a dangling link as existing, so only removal of the
    // link itself passes.
    EXPECT_FALSE(fs::exists(fs::symlink_status("tmp.csv")));
}

TEST_F(ProjFileTest, ReplacementThatKeepsFailingIsRetriedThenReported)
{
    writeFile("ProjSetting.csv", line("A", "m1"));
    // A scratch name that cannot be cleared away blocks every attempt.
    fs::create_directory("tmp.csv");
    writeFile("tmp.csv/inside", "x");
    for (const auto& op : std::vector<std::function<DataFileResult()>>{
             [] { return AddProjSetting(entry("B", "m2")); },
             [] { return SetSelProjField({"m1"}, filefields::kProjMailFlag, "0"); }}) {
        // The sleep total is measured as a difference so the first operation's pauses do not count
        // toward the second's.
        const long long before = clock.sleptMs();
        const DataFileResult r = op();
        EXPECT_EQ(r.status, DataFileStatus::Failed);
        EXPECT_TRUE(r.rows.empty());
        EXPECT_EQ(clock.sleptMs() - before, 1000); // ten pauses of 100 ms
        EXPECT_EQ(projFile(), line("A", "m1"));
    }
}

// ---- The per-row tables ----------------------------------------------------------

// Rows 0 to 3 of the register, each with a state of its own in the tables
// and a lamp warning remembered for rows 1 and 3.
struct TableCase {
    const char* name;
    // Run after the file is written, so the file exists while its write is made to fail.
    std::function<void()> spoil; // makes the write fail, or nothing
    std::function<DataFileResult()> op;
    DataFileStatus status;
    // After the operation: the lamp time each of rows 0 to 4 shows ("" for a
    // fresh row), their power, their text colour, and the lamp-check rows.
    std::vector<std::string> lampTimes;
    std::vector<int> power;
    std::vector<int> colours;
    // The two slots of the lamp-check list's current entry, holding register rows.
    std::vector<int> lampRows;
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjTables : public ProjFileTest, public ::testing::WithParamInterface<TableCase> {};

// The tables follow the file, and only a file that really changed: a refused
// or failed write leaves every row as it was.
TEST_P(ProjTables, FollowTheFileOnlyWhenItChanged)
{
    const TableCase& c = GetParam();
    std::string text;
    // Four registered rows, each with lamp time "00000" plus its index, power 1 and red text.
    for (int r = 0; r < 4; ++r) {
        text += "\"P" + std::to_string(r) + "\",\"m" + std::to_string(r) + "\",\"10.0.0.0" + std::to_string(r) +
                "\",\"\",\"\",\"1\",\"0\",\"1\"\r\n";
        ProjState& cur = state().ProjInfoTbl[static_cast<std::size_t>(r)].cur;
        cur.lampTime = "00000" + std::to_string(r);
        cur.power = 1;
        cur.lineColor = kRed;
    }
    state().ProjInfoTbl[4].cur.power = 1; // leftovers of a deleted projector
    auto& lamp = state().LampChkList[LAMP_CHK_LAMP].cur;
    lamp.number[0] = 1;
    lamp.number[1] = 3;
    writeFile("ProjSetting.csv", text);
    if (c.spoil)
        c.spoil();

    EXPECT_EQ(c.op().status, c.status);
    std::vector<std::string> lampTimes;
    std::vector<int> power;
    std::vector<int> colours;
    // Row 4 is checked as well, to see whether a shift or a new row reaches it.
    for (std::size_t r = 0; r < 5; ++r) {
        const ProjState& cur = state().ProjInfoTbl[r].cur;
        lampTimes.push_back(cur.lampTime);
        power.push_back(cur.power);
        colours.push_back(cur.lineColor);
    }
    EXPECT_EQ(lampTimes, c.lampTimes);
    EXPECT_EQ(power, c.power);
    EXPECT_EQ(colours, c.colours);
    EXPECT_EQ((std::vector<int>{lamp.number[0], lamp.number[1]}), c.lampRows);
}

ProjEntry entryAt(const std::string& name, const std::string& mac, const std::string& ip)
{
    ProjEntry e = entry(name, mac);
    e.ip = ip;
    return e;
}

// The baseline: row 4 has power 1 left over but no lamp time and colour 0.
const std::vector<std::string> kTimesBefore{"000000", "000001", "000002", "000003", ""};
const std::vector<int> kPowerBefore{1, 1, 1, 1, 1};
const std::vector<int> kColoursBefore{kRed, kRed, kRed, kRed, 0};
// Blocks the scratch name the same way as the retry test, so the write ends Failed.
const std::function<void()> kScratchBlocked = [] { fs::create_directories("tmp.csv/x"); };

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjTables,
    ::testing::Values(
        // The new row starts afresh, in blue.
        TableCase{"AddStartsTheNewRowAfresh",
                  nullptr,
                  [] { return AddProjSetting(entry("New", "m9")); },
                  DataFileStatus::Done,
                  kTimesBefore,
                  {1, 1, 1, 1, -1},
                  {kRed, kRed, kRed, kRed, kBlue},
                  {1, 3}},
        TableCase{"FailedAddLeavesTheRow",
                  kScratchBlocked,
                  [] { return AddProjSetting(entry("New", "m9")); },
                  DataFileStatus::Failed,
                  kTimesBefore,
                  kPowerBefore,
                  kColoursBefore,
                  {1, 3}},
        // Power, input and mute came from the old address.
        TableCase{"SaveToAnotherAddressForgetsTheStates",
                  nullptr,
                  [] { return SaveProjSetting("m2", "10.0.0.02", entryAt("P2", "m2", "10.0.0.9")); },
                  DataFileStatus::Done,
                  kTimesBefore,
                  {1, 1, -1, 1, 1},
                  kColoursBefore,
                  {1, 3}},
        TableCase{"SaveToTheSameAddressInAnotherFormKeepsThem",
                  nullptr,
                  [] { return SaveProjSetting("m2", "10.0.0.02", entryAt("P2", "m2", "10.0.0.2")); },
                  DataFileStatus::Done,
                  kTimesBefore,
                  kPowerBefore,
                  kColoursBefore,
                  {1, 3}},
        TableCase{"FailedSaveKeepsThem",
                  kScratchBlocked,
                  [] { return SaveProjSetting("m2", "10.0.0.02", entryAt("P2", "m2", "10.0.0.9")); },
                  DataFileStatus::Failed,
                  kTimesBefore,
                  kPowerBefore,
                  kColoursBefore,
                  {1, 3}},
        // The later rows move up; the lamp warning of the deleted row goes.
        TableCase{"DeleteMovesTheLaterRowsUp",
                  nullptr,
                  [] { return DeleteProjSetting("P1", "m1"); },
                  DataFileStatus::Done,
                  {"000000", "000002", "000003", "", ""},
                  {1, 1, 1, 1, -1},
                  {kRed, kRed, kRed, 0, 0},
                  {-1, 2}},
        TableCase{"DeleteOfNoRegisteredLineMovesNothing",
                  nullptr,
                  [] { return DeleteProjSetting("P1", "m2"); },
                  DataFileStatus::Done,
                  kTimesBefore,
                  kPowerBefore,
                  kColoursBefore,
                  {1, 3}},
        TableCase{"FailedDeleteMovesNothing",
                  kScratchBlocked,
                  [] { return DeleteProjSetting("P1", "m1"); },
                  DataFileStatus::Failed,
                  kTimesBefore,
                  kPowerBefore,
                  kColoursBefore,
                  {1, 3}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- The password field --------------------------------------------------------

TEST_F(ProjFileTest, RebuiltLinesCarryTheSealedPassword)
{
    // A field sealed beforehand with the same secret box, used below to show it is not sealed a
    // second time.
    const std::string sealed = *secretBox().protect("old-secret");
    writeFile("ProjSetting.csv", line("A", "m1", "", "0", "clear-pw") + line("B", "m2", "", "0", "clear-too") +
                                     line("C", "m3", "", "0", sealed));
    // Only A and C are rebuilt. A's clear password comes out sealed, and B is copied with its
    // clear password as it was.
    ASSERT_TRUE(SetSelProjField({"m1", "m3"}, filefields::kProjGroup, "G").ok());

    const auto out = platform::splitLines(projFile());
    ASSERT_EQ(out.size(), 3u);
    const std::string fieldA = SplitCsvLine(out[0]).at(filefields::kProjPassword);
    EXPECT_TRUE(SecretBox::isProtected(fieldA));
    EXPECT_EQ(secretBox().unprotect(fieldA), "clear-pw");
    // A line the operation does not touch is copied as it was read.
    EXPECT_EQ(out[1] + "\r\n", line("B", "m2", "", "0", "clear-too"));
    // A sealed field is written back as it was, not sealed twice.
    EXPECT_EQ(SplitCsvLine(out[2]).at(filefields::kProjPassword), sealed);

    // The projector window hands back the field it read; a new entry's
    // password is sealed as well.
    ProjEntry e = entry("D", "m4");
    // A password typed for a new entry is sealed on append.
    e.password = "typed";
    ASSERT_TRUE(AddProjSetting(e).ok());
    const std::string fieldD = SplitCsvLine(platform::splitLines(projFile()).at(3)).at(filefields::kProjPassword);
    EXPECT_EQ(secretBox().unprotect(fieldD), "typed");
    // Passing an already sealed field back through a save leaves it exactly as it was.
    e.password = sealed;
    ASSERT_TRUE(SaveProjSetting("m4", kEnteredIp, e).ok());
    EXPECT_EQ(SplitCsvLine(platform::splitLines(projFile()).at(3)).at(filefields::kProjPassword), sealed);
}

TEST_F(ProjFileTest, PasswordThatCannotBeSealedIsNeverWrittenInClear)
{
    const std::string before = line("A", "m1", "Lab", "0", "clear-pw") + line("B", "m2", "Lab");
    writeFile("ProjSetting.csv", before);
    // With an unusable key, rebuilding A would need to seal its clear password. The whole rewrite
    // therefore fails and the file stays byte for byte.
    writeFile("secret.key", "not a key");
    EXPECT_EQ(SetSelProjField({"m1"}, filefields::kProjGroup, "X").status, DataFileStatus::Failed);
    EXPECT_EQ(projFile(), before);
    ProjEntry e = entry("C", "m3");
    e.password = "typed";
    // Appending an entry with a password fails for the same reason, and the file is unchanged.
    EXPECT_EQ(AddProjSetting(e).status, DataFileStatus::Failed);
    EXPECT_EQ(projFile(), before);
    // Lines without a password still go through.
    EXPECT_TRUE(SetSelProjField({"m2"}, filefields::kProjMailFlag, "0").ok());
}

} // namespace
