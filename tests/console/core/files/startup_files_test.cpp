// The files of start-up and exit: the settings file's one-shot keys, the
// schedule file, the upgrade and group clean-up of the projector file and
// ProjPreData.csv - checked on the bytes the console leaves behind.
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/dropped_lines.h"
#include "console/core/files/ini_file.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/projector_search.h"
#include "platform/text_lines.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"
#include "support/linked_beamwire.h"
#include "support/replace_faults.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

namespace {

using namespace vanta;
using testsupport::TempCwdTest;

// Points the console's clock at a FakeClock for each test, so the time stamps written to the error
// message window can be rebuilt from clock_.localNow() and retry pauses show up in
// clock_.sleptMs().
class StartupFilesTest : public TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        setClockForTesting(&clock_);
    }
    void TearDown() override
    {
        // The clock is unhooked before the base tear-down and before clock_ is destroyed, so
        // nothing later reaches a dangling pointer to it.
        setClockForTesting(nullptr);
        TempCwdTest::TearDown();
    }
    testsupport::FakeClock clock_;
};

// ---- Settings file ----------------------------------------------------------

struct LineEndCase {
    const char* name;
    // Written after every line, or after all but the last when lastLineEnded is false.
    const char* eol;
    bool lastLineEnded;
};

class SettingsLineEnds : public StartupFilesTest, public ::testing::WithParamInterface<LineEndCase> {};

// The same settings read the same whatever ends the lines, a last line
// without its line end included (it keeps its last digit).
TEST_P(SettingsLineEnds, ReadTheSame)
{
    // ReadIniFile is only ever called here with the linked beamwire API in place; the rewrite
    // tests below, which call WriteIniFile alone, do without it.
    beamwireApi() = testsupport::linkedBeamwireApi();
    const auto& c = GetParam();
    const std::vector<std::string> lines{"CmdKind=0",         "SearchTime=5",   "ProjCmp=1",
                                         "LangKind=0",        "ReloadCycle=30", "MailSendTimeout=20",
                                         "FirewallSetting=1", "SettingMode=1",  "ConfirmExist=30"};
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // With LfOpenEnd the text ends in "ConfirmExist=30" with no line end, so the check of 30
        // below catches a last digit lost by the reader.
        if (i + 1 < lines.size() || c.lastLineEnded)
            text += c.eol;
    }
    writeFile(kIniFileName, text);
    ReadIniFile();
    const Settings& s = settings();
    EXPECT_EQ(s.SearchTime, 5);
    EXPECT_EQ(s.ProjCmp, 1);
    EXPECT_EQ(s.LangKind, 0);
    EXPECT_EQ(s.ReloadCycle, 30);
    EXPECT_EQ(s.MailSendTimeout, 20);
    EXPECT_EQ(s.FirewallSetting, 1);
    EXPECT_EQ(s.SettingMode, 1);
    EXPECT_EQ(s.ConfirmExist, 30);
}

// Each case's name becomes the test's name, e.g. ReadTheSame/Cr.
INSTANTIATE_TEST_SUITE_P(Files, SettingsLineEnds,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n", true}, LineEndCase{"Lf", "\n", true},
                                           LineEndCase{"Cr", "\r", true}, LineEndCase{"CrLfOpenEnd", "\r\n", false},
                                           LineEndCase{"LfOpenEnd", "\n", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StartupFilesTest, MissingSettingsFileGivesDefaults)
{
    beamwireApi() = testsupport::linkedBeamwireApi();
    // Set away from its default first, so reading back 1 proves ReadIniFile wrote the default
    // rather than leaving the field alone.
    settings().LangKind = 0;
    ReadIniFile();
    EXPECT_EQ(settings().LangKind, 1);
    EXPECT_EQ(settings().SearchTime, 2);
    EXPECT_EQ(settings().FirewallSetting, 0);
    EXPECT_EQ(settings().SettingMode, 0);
    EXPECT_TRUE(ui.boxes.empty());
}

struct IniRewriteCase {
    const char* name;
    int firewall;
    int settingMode;
    const char* before;
    const char* after;
};

class IniRewrite : public StartupFilesTest, public ::testing::WithParamInterface<IniRewriteCase> {};

TEST_P(IniRewrite, ResetsOnlyTheOneShotKeysAskedFor)
{
    const auto& c = GetParam();
    writeFile(kIniFileName, c.before);
    // A one-shot key at 1 in memory is what makes WriteIniFile write its line back as 0; a key at
    // 0 keeps its line as it was.
    settings().FirewallSetting = static_cast<std::int16_t>(c.firewall);
    settings().SettingMode = static_cast<std::int16_t>(c.settingMode);
    EXPECT_TRUE(WriteIniFile());
    // Every line comes back ending in CR LF, whatever ended it before, including a last line that
    // had no end at all (case Both).
    EXPECT_EQ(readFile(kIniFileName), c.after);
    // No scratch file under the settings name plus ".tmp" may be left behind.
    EXPECT_FALSE(std::filesystem::exists(std::string(kIniFileName) + ".tmp"));
    EXPECT_TRUE(ui.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, IniRewrite,
    ::testing::Values(IniRewriteCase{"Both", 1, 1, "LangKind=1\nFirewallSetting=1\nSettingMode=1",
                                     "LangKind=1\r\nFirewallSetting=0\r\nSettingMode=0\r\n"},
                      IniRewriteCase{"FirewallOnly", 1, 0, "FirewallSetting=1\r\nSettingMode=1\r\n",
                                     "FirewallSetting=0\r\nSettingMode=1\r\n"},
                      IniRewriteCase{"SettingModeOnly", 0, 1, "FirewallSetting=1\rSettingMode=1\r",
                                     "FirewallSetting=1\r\nSettingMode=0\r\n"},
                      // Only a line that begins exactly with the key and "=" is rewritten.
                      IniRewriteCase{"ExactMatchOnly", 1, 1, "FirewallSetting =1\n settingMode=1\nsettingmode=1\n",
                                     "FirewallSetting =1\r\n settingMode=1\r\nsettingmode=1\r\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StartupFilesTest, WriteIniFileWithoutFileShowsErrorTitledWithTheProgram)
{
    // With a key to reset but no settings file to rewrite, the call fails, one box reports it and
    // no file is created in its place.
    settings().SettingMode = 1;
    EXPECT_FALSE(WriteIniFile());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    EXPECT_FALSE(std::filesystem::exists(kIniFileName));
}

// ---- ScheSetting.csv ----------------------------------------------------------

std::string scheLine(const std::string& name, const std::string& dayFields)
{
    // One ScheSetting.csv line: the quoted group name, then the same day fields for each of the
    // seven days, ended by CR LF.
    std::string line = AddCsvQuote(name);
    for (int d = 0; d < 7; ++d)
        line += "," + dayFields;
    return line + "\r\n";
}

TEST_F(StartupFilesTest, ScheduleFileMissingLeavesTheTableEmpty)
{
    const ScheReadResult r = ReadScheSetting();
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.groupNames.empty());
    // The schedule table is left untouched, so its first slot has no name.
    EXPECT_TRUE(state().GroupScheTbl[0].Name.empty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StartupFilesTest, ScheduleTimesArePaddedAndClampedAndFlagsOtherThanOneReadAsZero)
{
    // Per day the fields read as on hour, on minute, on flag, off hour, off minute and off flag:
    // Hall's "7","5" becomes "07:05", its empty off fields "00:00", " 1" counts as 1 and "2" as 0.
    // Lab's hour 123 is clamped to 23, and the empty line before AfterEmpty ends the reading.
    writeFile("ScheSetting.csv", scheLine("Hall", R"("7","5"," 1","","","2")") +
                                     scheLine("Lab", R"("123","30","0","23","59","1")") + "\r\n" +
                                     scheLine("AfterEmpty", R"("1","1","1","1","1","1")"));
    const ScheReadResult r = ReadScheSetting();
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.groupNames, (std::vector<std::string>{"Hall", "Lab"}));
    const auto& tbl = state().GroupScheTbl;
    EXPECT_EQ(tbl[0].Name, "Hall");
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(tbl[0].Day[d].OnTime, "07:05");
        EXPECT_EQ(tbl[0].Day[d].EnableOn, 1);
        EXPECT_EQ(tbl[0].Day[d].OffTime, "00:00");
        EXPECT_EQ(tbl[0].Day[d].EnableOff, 0);
        EXPECT_EQ(tbl[1].Day[d].OnTime, "23:30");
        EXPECT_EQ(tbl[1].Day[d].OffTime, "23:59");
    }
    EXPECT_TRUE(tbl[2].Name.empty());
    // Only seven day slots are filled from a line; the eighth slot of Day stays empty.
    EXPECT_TRUE(tbl[0].Day[7].OnTime.empty());
}

TEST_F(StartupFilesTest, DamagedScheduleLineStopsTheReadingAndSaysSo)
{
    // B has only three fields: the reading stops there, yet B's name is already in groupNames, and
    // C after it is never read.
    writeFile("ScheSetting.csv", scheLine("A", R"("8","0","1","18","0","1")") + "\"B\",\"8\",\"0\"\r\n" +
                                     scheLine("C", R"("8","0","1","18","0","1")"));
    const ScheReadResult r = ReadScheSetting();
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.groupNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(state().GroupScheTbl[2].Name.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");

    // A flag that is no number is not damage: it reads as 0.
    resetConsoleState();
    ui.boxes.clear();
    writeFile("ScheSetting.csv", scheLine("A", R"("8","0","x","18","0","1")"));
    EXPECT_TRUE(ReadScheSetting().complete);
    // "x" in day 0's on-flag place gives EnableOn 0, with no box and a complete read.
    EXPECT_EQ(state().GroupScheTbl[0].Day[0].EnableOn, 0);
    EXPECT_TRUE(ui.boxes.empty());
}

// ---- ProjSetting.csv at start-up ---------------------------------------------

TEST_F(StartupFilesTest, SevenFieldLinesGetTheTheftCheckAndTheFileEndsAtItsFirstEmptyLine)
{
    // P1 has seven fields and gains an eighth "1"; P2 already has eight and keeps its last "0";
    // P3, unquoted with seven, comes out quoted with "1" added. The empty line ends the file, so
    // Lost is dropped, and every line is rewritten with CR LF.
    writeFile("ProjSetting.csv", "\"P1\",\"00-11-22-33-44-55\",\"10.0.0.1\",\"\",\"G\",\"1\",\"0\"\n"
                                 "\"P2\",\"00-11-22-33-44-66\",\"10.0.0.2\",\"\",\"\",\"0\",\"1\",\"0\"\n"
                                 "P3,00-11-22-33-44-77,10.0.0.3,,,0,0\n"
                                 "\n"
                                 "\"Lost\",\"00-11-22-33-44-88\",\"10.0.0.4\",\"\",\"\",\"0\",\"0\",\"1\"\n");
    EXPECT_TRUE(ConvertProjCsv());
    EXPECT_EQ(readFile("ProjSetting.csv"), "\"P1\",\"00-11-22-33-44-55\",\"10.0.0.1\",\"\",\"G\",\"1\",\"0\",\"1\"\r\n"
                                           "\"P2\",\"00-11-22-33-44-66\",\"10.0.0.2\",\"\",\"\",\"0\",\"1\",\"0\"\r\n"
                                           "\"P3\",\"00-11-22-33-44-77\",\"10.0.0.3\",\"\",\"\",\"0\",\"0\",\"1\"\r\n");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StartupFilesTest, ShortProjectorLineLeavesTheFileAsItWas)
{
    // P2 has two fields, too few to upgrade: the upgrade writes nothing, and the group clean-up
    // refuses the same file as well.
    const std::string text = "\"P1\",\"00-11-22-33-44-55\",\"10.0.0.1\",\"\",\"G\",\"1\",\"0\"\n\"P2\",\"x\"\n";
    writeFile("ProjSetting.csv", text);
    EXPECT_FALSE(ConvertProjCsv());
    EXPECT_EQ(readFile("ProjSetting.csv"), text);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_FALSE(CheckProjGroup({"All", "Group unsetting"}));
    EXPECT_EQ(readFile("ProjSetting.csv"), text);
}

TEST_F(StartupFilesTest, MissingProjectorFileIsNoError)
{
    // When the file is absent, neither call creates it or shows a box.
    EXPECT_FALSE(ConvertProjCsv());
    EXPECT_FALSE(CheckProjGroup({"All", "Group unsetting"}));
    EXPECT_FALSE(std::filesystem::exists("ProjSetting.csv"));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StartupFilesTest, GroupsThatNoLongerExistAreBlankedComparedExactly)
{
    // Group names are compared exactly: "hall" is not "Hall" and is blanked, while "All" survives
    // only because it is in the list passed in. P4's unquoted empty fields come back quoted.
    writeFile("ProjSetting.csv", "\"P1\",\"m1\",\"10.0.0.1\",\"pw\",\"Hall\",\"1\",\"0\",\"1\"\r\n"
                                 "\"P2\",\"m2\",\"10.0.0.2\",\"pw\",\"hall\",\"1\",\"0\",\"1\"\r\n"
                                 "\"P3\",\"m3\",\"10.0.0.3\",\"pw\",\"All\",\"1\",\"0\",\"1\"\r\n"
                                 "P4,m4,10.0.0.4,pw,,0,1,0\r\n");
    EXPECT_TRUE(CheckProjGroup({"All", "Group unsetting", "Hall"}));
    EXPECT_EQ(readFile("ProjSetting.csv"), "\"P1\",\"m1\",\"10.0.0.1\",\"pw\",\"Hall\",\"1\",\"0\",\"1\"\r\n"
                                           "\"P2\",\"m2\",\"10.0.0.2\",\"pw\",\"\",\"1\",\"0\",\"1\"\r\n"
                                           "\"P3\",\"m3\",\"10.0.0.3\",\"pw\",\"All\",\"1\",\"0\",\"1\"\r\n"
                                           "\"P4\",\"m4\",\"10.0.0.4\",\"pw\",\"\",\"0\",\"1\",\"0\"\r\n");
    // In the Japanese window "All" is no item: that group goes too.
    EXPECT_TRUE(CheckProjGroup({"すべて", "未設定", "Hall"}));
    EXPECT_NE(readFile("ProjSetting.csv").find("\"P3\",\"m3\",\"10.0.0.3\",\"pw\",\"\","), std::string::npos);
}

// A group name is all that may be left of a projector's membership, after a
// change of the group file that did not go through: it goes only with the
// file as it was kept beside it, and the operator is told, per group, how many
// projectors left it.
TEST_F(StartupFilesTest, GroupCleanUpKeepsTheFileAsItWasAndSaysWhoLeftWhich)
{
    const auto line = [](int n, const std::string& group) {
        return "\"P" + std::to_string(n) + "\",\"m" + std::to_string(n) + "\",\"10.0.0." + std::to_string(n) +
               "\",\"\",\"" + group + "\",\"1\",\"0\",\"1\"\r\n";
    };
    const std::string before = line(1, "Hall2") + line(2, "Hall") + line(3, "Hall2") + line(4, "Gone") + line(5, "");
    // Hall is in the list and stays; Hall2 and Gone are not, so P1, P3 and P4 lose their groups,
    // while P5's empty group is left as it is.
    const std::string after = line(1, "") + line(2, "Hall") + line(3, "") + line(4, "") + line(5, "");
    struct Case {
        int lang;
        std::string window;
    };
    // Each window line starts with the fake clock's time, formatted as the console does, and a
    // space.
    const std::string stamp = formatDateTime(clock_.localNow()) + " ";
    // One message per lost group, in the order the groups first appear in the file: Hall2 with 2
    // projectors (plural), then Gone with 1 (singular).
    const Case cases[] = {
        {1, stamp +
                "2 projectors of ./ProjSetting.csv were taken out of the group \"Hall2\", which ./ScheSetting.csv "
                "does not hold; the file as it was is kept in ./ProjSetting.csv.bak.\r\n" +
                stamp +
                "1 projector of ./ProjSetting.csv was taken out of the group \"Gone\", which ./ScheSetting.csv does "
                "not hold; the file as it was is kept in ./ProjSetting.csv.bak.\r\n"},
        {0, stamp +
                "./ScheSetting.csv にないグループ「Hall2」から ./ProjSetting.csv のプロジェクター 2 台を外しました。"
                "元のファイルを ./ProjSetting.csv.bak に退避しました。\r\n" +
                stamp +
                "./ScheSetting.csv にないグループ「Gone」から ./ProjSetting.csv のプロジェクター 1 台を外しました。"
                "元のファイルを ./ProjSetting.csv.bak に退避しました。\r\n"},
    };
    for (const Case& c : cases) {
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        // The window is cleared and the file is written again each round, since the previous round
        // rewrote it.
        ui.errorWindow.clear();
        writeFile("ProjSetting.csv", before);
        EXPECT_TRUE(CheckProjGroup({"All", "Group unsetting", "Hall"}));
        EXPECT_EQ(readFile("ProjSetting.csv"), after);
        EXPECT_EQ(readFile("ProjSetting.csv.bak"), before);
        EXPECT_EQ(ui.errorWindow, c.window);
        EXPECT_TRUE(ui.boxes.empty());
    }

    // Only empty group fields rewritten: nothing lost, nothing kept or said.
    settings().LangKind = 1;
    // Removed first, so the check below proves that no copy is made when no group was lost.
    std::filesystem::remove("ProjSetting.csv.bak");
    ui.errorWindow.clear();
    // P5's unquoted empty fields are rewritten in quoted form, but no projector lost a group, so
    // there is no copy and no message.
    writeFile("ProjSetting.csv", "P5,m5,10.0.0.5,,,1,0,1\r\n");
    EXPECT_TRUE(CheckProjGroup({"All", "Group unsetting"}));
    EXPECT_EQ(readFile("ProjSetting.csv"), line(5, ""));
    EXPECT_FALSE(std::filesystem::exists("ProjSetting.csv.bak"));
    EXPECT_EQ(ui.errorWindow, "");

    // No copy, no clean-up (CopyInTheWayTest has the messages).
    std::filesystem::create_directories("ProjSetting.csv.bak/x");
    writeFile("ProjSetting.csv", before);
    EXPECT_FALSE(CheckProjGroup({"All", "Group unsetting", "Hall"}));
    EXPECT_EQ(readFile("ProjSetting.csv"), before);
    EXPECT_EQ(ui.errorWindow, "");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].prompt.find("./ProjSetting.csv.bak is a folder"), std::string::npos);
}

// At one start the upgrade may set lines aside first: its copy holds the
// groups too and stays; the clean-up does not put the shorter file in its
// place.
TEST_F(StartupFilesTest, GroupCleanUpLeavesTheCopyTheUpgradeMadeAtThisStart)
{
    // The empty line makes the upgrade set P2 aside, which keeps all three lines in
    // ProjSetting.csv.bak; P1's group Hall2 is then lost to the clean-up.
    const std::string text = "\"P1\",\"m1\",\"10.0.0.1\",\"\",\"Hall2\",\"1\",\"0\",\"1\"\r\n"
                             "\r\n"
                             "\"P2\",\"m2\",\"10.0.0.2\",\"\",\"Hall2\",\"1\",\"0\",\"1\"\r\n";
    writeFile("ProjSetting.csv", text);
    bool setAside = false;
    // setAside tells whether this upgrade wrote the .bak copy.
    EXPECT_TRUE(ConvertProjCsv(&setAside));
    EXPECT_TRUE(setAside);
    // Given that flag, the clean-up keeps the three-line copy rather than replacing it with the
    // one-line file it rewrites, and its message still names the .bak.
    EXPECT_TRUE(CheckProjGroup({"All", "Group unsetting"}, setAside));
    EXPECT_EQ(readFile("ProjSetting.csv"), "\"P1\",\"m1\",\"10.0.0.1\",\"\",\"\",\"1\",\"0\",\"1\"\r\n");
    EXPECT_EQ(readFile("ProjSetting.csv.bak"), text);
    const std::string stamp = formatDateTime(clock_.localNow()) + " ";
    EXPECT_EQ(ui.errorWindow,
              stamp + "1 line of ./ProjSetting.csv was set aside in ./ProjSetting.csv.bak.\r\n" + stamp +
                  "1 projector of ./ProjSetting.csv was taken out of the group \"Hall2\", which ./ScheSetting.csv "
                  "does not hold; the file as it was is kept in ./ProjSetting.csv.bak.\r\n");

    // Without lines set aside there is no copy to keep.
    std::filesystem::remove("ProjSetting.csv.bak");
    EXPECT_TRUE(ConvertProjCsv(&setAside));
    // The flag is written on every call: the file now has no line to set aside, so it turns back
    // to false.
    EXPECT_FALSE(setAside);
}

// ---- Lines a rewrite leaves out ---------------------------------------------

// "P<i>" lines of eight fields, with the line end a hand-edited file may have.
std::string projLines(int first, int count, const char* eol = "\n")
{
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += "\"P" + std::to_string(i) + "\",\"00-11-22-33-" + std::to_string(100 + i / 100) + "-" +
                std::to_string(10 + i % 90) + "\",\"10.0." + std::to_string(i / 200) + "." +
                std::to_string(1 + i % 200) + "\",\"\",\"\",\"0\",\"0\",\"1\"" + eol;
    return text;
}

// One rewrite and what it must leave: the number of lines kept and, when lines were dropped, the
// message after the time stamp.
struct SetAsideCase {
    const char* name;
    std::string file; // ProjSetting.csv before the rewrite
    std::function<bool()> rewrite;
    std::size_t keptLines;  // lines of the file after the rewrite
    std::string windowText; // after the time stamp; empty: nothing said, no copy
};

// Gives gtest the case's name to print; without it a failing case would be shown as raw bytes.
void PrintTo(const SetAsideCase& c, std::ostream* os)
{
    *os << c.name;
}

// Puts one found projector with a new MAC and address in the first search entry and merges it into
// ProjSetting.csv; the rewrite succeeded when UpdateProjSetting's result reads as false, hence the
// negation.
bool mergeNewProjector()
{
    XportEntry& found = state().xportInfo.entries[0];
    std::snprintf(found.mac, sizeof found.mac, "00-aa-bb-cc-dd-ee");
    std::snprintf(found.ipText, sizeof found.ipText, "10.9.9.9");
    std::int32_t total = 0;
    return !UpdateProjSetting(0, total);
}

class SetAsideTest : public StartupFilesTest, public ::testing::WithParamInterface<SetAsideCase> {};

// The file as it was is kept byte for byte beside it, with its permission
// bits, and the operator is told in the error message window how many lines
// were set aside and where.
TEST_P(SetAsideTest, RewriteThatDropsLinesKeepsTheFileBesideIt)
{
    const SetAsideCase& c = GetParam();
    writeFile("ProjSetting.csv", c.file);
    ::chmod("ProjSetting.csv", 0640);

    // The 0640 mode set just before is uncommon enough that a copy made with default permissions
    // would fail the mode check below.
    EXPECT_TRUE(c.rewrite());

    // splitLines counts the rewritten file's lines however they end.
    EXPECT_EQ(platform::splitLines(readFile("ProjSetting.csv")).size(), c.keptLines);
    EXPECT_TRUE(ui.boxes.empty());
    if (c.windowText.empty()) {
        EXPECT_FALSE(std::filesystem::exists("ProjSetting.csv.bak"));
        EXPECT_EQ(ui.errorWindow, "");
        return;
    }
    EXPECT_EQ(readFile("ProjSetting.csv.bak"), c.file);
    struct stat st {};
    ASSERT_EQ(::stat("ProjSetting.csv.bak", &st), 0);
    // The copy carries the source's permission bits, 0640 here.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(std::filesystem::exists("ProjSetting.csv.bak.tmp"));
    // Exactly one window line: the stamp, a space, the text and CR LF.
    EXPECT_EQ(ui.errorWindow, formatDateTime(clock_.localNow()) + " " + c.windowText + "\r\n");
}

// The upgrade keeps 200 lines, so 300 leave 100 set aside, and exactly 200 drop nothing; the
// clean-up keeps 201 of 250 and sets 49 aside. After an empty line, each non-empty line that
// follows is counted (3, an empty line and 2 keep 3 and set 2 aside), while empty lines alone at
// the end set nothing aside and need no copy. The search merge keeps the 2 lines before the empty
// one plus the new projector, 3 in all.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, SetAsideTest,
    ::testing::Values(
        SetAsideCase{"ConvertPastTheLimit", projLines(0, 300), [] { return ConvertProjCsv(); }, 200,
                     "100 lines of ./ProjSetting.csv were set aside in ./ProjSetting.csv.bak."},
        SetAsideCase{"ConvertAfterAnEmptyLine", projLines(0, 3, "\r\n") + "\r\n" + projLines(3, 2, "\r\n"),
                     [] { return ConvertProjCsv(); }, 3,
                     "2 lines of ./ProjSetting.csv were set aside in ./ProjSetting.csv.bak."},
        SetAsideCase{"ConvertOneLineAfterEmptyOnes", projLines(0, 2) + "\n\n" + projLines(2, 1),
                     [] { return ConvertProjCsv(); }, 2,
                     "1 line of ./ProjSetting.csv was set aside in ./ProjSetting.csv.bak."},
        SetAsideCase{"ConvertOnlyEmptyLinesAtTheEnd", projLines(0, 4) + "\n\n", [] { return ConvertProjCsv(); }, 4, ""},
        SetAsideCase{"ConvertNothingToDrop", projLines(0, 200), [] { return ConvertProjCsv(); }, 200, ""},
        SetAsideCase{"GroupCleanUpPastItsLimit", projLines(0, 250),
                     [] {
                         // Every projLines line has an empty group, so no group is lost and only
                         // the set-aside is at work.
                         return CheckProjGroup({"All", ""});
                     },
                     201, "49 lines of ./ProjSetting.csv were set aside in ./ProjSetting.csv.bak."},
        SetAsideCase{"GroupCleanUpAfterAnEmptyLine", projLines(0, 1) + "\n" + projLines(1, 5),
                     [] {
                         return CheckProjGroup({"All", ""});
                     },
                     1, "5 lines of ./ProjSetting.csv were set aside in ./ProjSetting.csv.bak."},
        SetAsideCase{"SearchMergeAfterAnEmptyLine", projLines(0, 2) + "\n" + projLines(2, 3), mergeNewProjector, 3,
                     "3 lines of ./ProjSetting.csv were set aside in ./ProjSetting.csv.bak."},
        SetAsideCase{"InJapanese", projLines(0, 1) + "\n" + projLines(1, 7),
                     [] {
                         // Set inside the callable, since the case table is built before any test
                         // runs; the message turns Japanese with it.
                         settings().LangKind = 0;
                         return ConvertProjCsv();
                     },
                     1, "./ProjSetting.csv の 7 行を ./ProjSetting.csv.bak に退避しました。"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// An older copy is replaced; the schedule file is kept the same way.
TEST_F(StartupFilesTest, CopyOfTheScheduleFileReplacesAnOlderOne)
{
    // Line ends are mixed: G1, an empty line, G2 and G3. Keeping 1 line sets aside 2, G2 and G3;
    // the empty line is not counted.
    const std::string text = "\"G1\",\"x\"\r\n\r\n\"G2\",\"y\"\n\"G3\"\r";
    writeFile("ScheSetting.csv", text);
    writeFile("ScheSetting.csv.bak", "older copy\r\n");
    // The .bak already there, a regular file, is replaced, and Kept is returned.
    EXPECT_EQ(setAsideDroppedLines("./ScheSetting.csv", 1), BesideCopy::Kept);
    EXPECT_EQ(readFile("ScheSetting.csv.bak"), text);
    EXPECT_EQ(readFile("ScheSetting.csv"), text); // the caller's rewrite does the rest
    EXPECT_EQ(ui.errorWindow, formatDateTime(clock_.localNow()) +
                                  " 2 lines of ./ScheSetting.csv were set aside in ./ScheSetting.csv.bak.\r\n");
}

// Without the copy the lines would be lost: the rewrite does not happen.
TEST_F(StartupFilesTest, CopyThatCannotBeWrittenLeavesTheFileAsItWas)
{
    const std::string text = projLines(0, 2) + "\n" + projLines(2, 1);
    writeFile("ProjSetting.csv", text);
    // An empty folder at the .bak name is enough to stop both the upgrade and the clean-up, and
    // each reports it in its own box.
    std::filesystem::create_directory("ProjSetting.csv.bak");
    EXPECT_FALSE(ConvertProjCsv());
    EXPECT_FALSE(CheckProjGroup({"All", ""}));
    EXPECT_EQ(readFile("ProjSetting.csv"), text);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.errorWindow, "");
}

struct CopyInTheWayCase {
    const char* name;
    // What stands at ./ProjSetting.csv.bak or at the scratch name it is
    // written through; the folder may also refuse writes.
    std::function<void()> make = [] { std::filesystem::create_directory("ProjSetting.csv.bak"); };
    // When true, ReplaceFaults::fromOn(1) is in force while the rewrite runs.
    bool folderRefusesWrites = false;
    // ProjSetting.csv before, and the rewrite that needs the copy; true when
    // it replaced the file.
    std::string file = projLines(0, 1, "\r\n") + "\"P9\",\"m9\",\"10.0.0.9\",\"\",\"Gone\",\"1\",\"0\",\"1\"\r\n";
    // By default the clean-up takes P9 out of group Gone, so it needs the copy.
    std::function<bool()> rewrite = [] { return CheckProjGroup({"All", "Group unsetting"}); };
    int langKind = 1;
    std::string prompt;
};

void PrintTo(const CopyInTheWayCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyInTheWayTest : public StartupFilesTest, public ::testing::WithParamInterface<CopyInTheWayCase> {};

// A rewrite that must keep ProjSetting.csv beside it first leaves the file as
// it was when that copy cannot be written, and says which copy it was and
// what to do, instead of a bare "Error"; what stands there is left as it is.
TEST_P(CopyInTheWayTest, FileIsLeftAsItWasAndTheMessageNamesTheCopy)
{
    const CopyInTheWayCase& c = GetParam();
    settings().LangKind = static_cast<std::int16_t>(c.langKind);
    writeFile("ProjSetting.csv", c.file);
    // A file a link can point to: it must read the same afterwards, so nothing is written through
    // a link.
    writeFile("elsewhere.csv", "elsewhere\r\n");
    c.make();
    // Types are taken without following links, so a link, even one to nothing, is seen as a link
    // and must still be one afterwards.
    const auto standing = std::filesystem::symlink_status("ProjSetting.csv.bak").type();
    const auto standingScratch = std::filesystem::symlink_status("ProjSetting.csv.bak.tmp").type();
    // Held in an optional so that only cases asking for it install the faults; they stay in force
    // until the test body ends.
    std::optional<testsupport::ReplaceFaults> faults;
    if (c.folderRefusesWrites)
        faults.emplace(testsupport::ReplaceFaults::fromOn(1));

    EXPECT_FALSE(c.rewrite());

    EXPECT_EQ(readFile("ProjSetting.csv"), c.file);
    EXPECT_EQ(std::filesystem::symlink_status("ProjSetting.csv.bak").type(), standing);
    EXPECT_EQ(readFile("elsewhere.csv"), "elsewhere\r\n");
    EXPECT_EQ(std::filesystem::symlink_status("ProjSetting.csv.bak.tmp").type(), standingScratch);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, c.prompt);
    EXPECT_EQ(ui.boxes[0].title, "Lumerix Vanta+");
    EXPECT_EQ(ui.errorWindow, "");
}

// A link is refused even when its target is missing. A folder at the scratch name .bak.tmp gets a
// message naming that scratch name. The upgrade and the search merge give the same message as the
// clean-up when their file needs a copy.
INSTANTIATE_TEST_SUITE_P(
    Copies, CopyInTheWayTest,
    ::testing::Values(
        CopyInTheWayCase{
            .name = "GroupCheckWithALink",
            .make = [] { std::filesystem::create_symlink("elsewhere.csv", "ProjSetting.csv.bak"); },
            .prompt =
                "./ProjSetting.csv.bak is a link, not a regular file: ./ProjSetting.csv cannot be kept there as it "
                "was, so it was left unchanged. Move ./ProjSetting.csv.bak away."},
        CopyInTheWayCase{
            .name = "GroupCheckWithALinkToNothing",
            .make = [] { std::filesystem::create_symlink("nowhere.csv", "ProjSetting.csv.bak"); },
            .prompt =
                "./ProjSetting.csv.bak is a link, not a regular file: ./ProjSetting.csv cannot be kept there as it "
                "was, so it was left unchanged. Move ./ProjSetting.csv.bak away."},
        CopyInTheWayCase{
            .name = "GroupCheckWithAFolder",
            .prompt =
                "./ProjSetting.csv.bak is a folder, not a regular file: ./ProjSetting.csv cannot be kept there as it "
                "was, so it was left unchanged. Move ./ProjSetting.csv.bak away."},
        CopyInTheWayCase{
            .name = "GroupCheckWithAFolderInJapanese",
            .langKind = 0,
            .prompt = "./ProjSetting.csv.bak が通常のファイルではなくフォルダーのため、./ProjSetting.csv "
                      "の元のファイルを退避できず、./ProjSetting.csv は変更していません。./ProjSetting.csv.bak "
                      "を別の場所に移動してください。"},
        // The copy is written under a scratch name first: a folder there is
        // named as the copy's own place is.
        CopyInTheWayCase{
            .name = "GroupCheckWithAFolderAtTheScratchName",
            .make = [] { std::filesystem::create_directories("ProjSetting.csv.bak.tmp/inside"); },
            .prompt =
                "./ProjSetting.csv.bak.tmp is a folder, not a regular file: ./ProjSetting.csv cannot be kept as "
                "it was in ./ProjSetting.csv.bak, so it was left unchanged. Move ./ProjSetting.csv.bak.tmp away."},
        CopyInTheWayCase{
            .name = "GroupCheckWithAFolderAtTheScratchNameInJapanese",
            .make = [] { std::filesystem::create_directory("ProjSetting.csv.bak.tmp"); },
            .langKind = 0,
            .prompt = "./ProjSetting.csv.bak.tmp が通常のファイルではなくフォルダーのため、./ProjSetting.csv "
                      "の元のファイルを ./ProjSetting.csv.bak に退避できず、./ProjSetting.csv "
                      "は変更していません。./ProjSetting.csv.bak.tmp を別の場所に移動してください。"},
        CopyInTheWayCase{
            .name = "GroupCheckInAFolderThatRefusesWrites",
            .make = [] {},
            .folderRefusesWrites = true,
            .prompt = "./ProjSetting.csv could not be kept as it was in ./ProjSetting.csv.bak, so it was left "
                      "unchanged. Check that files can be written in the program folder."},
        CopyInTheWayCase{
            .name = "GroupCheckInAFolderThatRefusesWritesInJapanese",
            .make = [] {},
            .folderRefusesWrites = true,
            .langKind = 0,
            .prompt = "./ProjSetting.csv の元のファイルを ./ProjSetting.csv.bak に退避できなかったため、"
                      "./ProjSetting.csv は変更していません。プログラムのフォルダーにファイルを書き込めるか確認して"
                      "ください。"},
        CopyInTheWayCase{
            .name = "UpgradeWithAFolder",
            .file = projLines(0, 1) + "\n" + projLines(1, 1),
            .rewrite = [] { return ConvertProjCsv(); },
            .prompt =
                "./ProjSetting.csv.bak is a folder, not a regular file: ./ProjSetting.csv cannot be kept there as it "
                "was, so it was left unchanged. Move ./ProjSetting.csv.bak away."},
        CopyInTheWayCase{
            .name = "SearchMergeWithALink",
            .make = [] { std::filesystem::create_symlink("elsewhere.csv", "ProjSetting.csv.bak"); },
            .file = projLines(0, 1) + "\n" + projLines(1, 1),
            .rewrite = mergeNewProjector,
            .prompt =
                "./ProjSetting.csv.bak is a link, not a regular file: ./ProjSetting.csv cannot be kept there as it "
                "was, so it was left unchanged. Move ./ProjSetting.csv.bak away."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The projector file holds sealed passwords: the start-up's and the search's
// rewrites leave it private as the windows' do, also when the search creates
// it.
TEST_F(StartupFilesTest, EveryRewriteOfTheProjectorFileLeavesItPrivate)
{
    const struct {
        const char* name;
        bool fileBefore;
        std::function<bool()> rewrite;
    } cases[] = {
        {"Upgrade", true, [] { return ConvertProjCsv(); }},
        {"GroupCleanUp", true,
         [] {
             return CheckProjGroup({"All", ""});
         }},
        {"SearchMerge", true, mergeNewProjector},
        {"SearchMergeCreatesTheFile", false, mergeNewProjector},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so the creating case starts without a file; the other cases write it
        // again.
        std::filesystem::remove("ProjSetting.csv");
        if (c.fileBefore) {
            // Starting from 0644, so the 0600 checked below shows the rewrite narrowed the mode.
            writeFile("ProjSetting.csv", projLines(0, 2, "\r\n"));
            ::chmod("ProjSetting.csv", 0644);
        }
        EXPECT_TRUE(c.rewrite());
        struct stat st {};
        ASSERT_EQ(::stat("ProjSetting.csv", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// ---- ProjPreData.csv --------------------------------------------------------

TEST_F(StartupFilesTest, PreDataHoldsEachRowsCurrentStateInFileOrder)
{
    // P2's MAC holds an escaped quote, which must come back doubled in ProjPreData.csv.
    writeFile("ProjSetting.csv", "\"P1\",\"00-11-22-33-44-55\",\"10.0.0.1\",\"\",\"\",\"0\",\"0\",\"1\"\r\n"
                                 "\"P2\",\"00-11-22-33-44-\"\"6\",\"10.0.0.2\",\"\",\"\",\"0\",\"0\",\"1\"\r\n");
    // Row 1 of ProjInfoTbl matches the file's second line; row 0 keeps its defaults, written as
    // "0","-1","-1","-1","","-1".
    ProjState& cur = state().ProjInfoTbl[1].cur;
    // Written in decimal: 0x0000FF comes out as 255.
    cur.lineColor = 0x0000FF;
    cur.power = 1;
    cur.input = -17;
    cur.mute = 0;
    cur.lampTime = "001234";
    cur.lampState = -14;
    // The three stale lines are replaced whole, not merged.
    writeFile("ProjPreData.csv", "stale\r\nstale\r\nstale\r\n");
    EXPECT_TRUE(SaveProjPreData());
    EXPECT_EQ(readFile("ProjPreData.csv"),
              "\"00-11-22-33-44-55\",\"0\",\"-1\",\"-1\",\"-1\",\"\",\"-1\"\r\n"
              "\"00-11-22-33-44-\"\"6\",\"255\",\"1\",\"-17\",\"0\",\"001234\",\"-14\"\r\n");
}

TEST_F(StartupFilesTest, NoProjectorFileLeavesPreDataAlone)
{
    writeFile("ProjPreData.csv", "old\r\n");
    // Without ProjSetting.csv there is nothing to save: the call fails, the old file stays and no
    // box is shown.
    EXPECT_FALSE(SaveProjPreData());
    EXPECT_EQ(readFile("ProjPreData.csv"), "old\r\n");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StartupFilesTest, PreDataRetriesTenTimesThenSaysSo)
{
    writeFile("ProjSetting.csv", "\"P1\",\"m1\",\"10.0.0.1\",\"\",\"\",\"0\",\"0\",\"1\"\r\n");
    // A directory where the file belongs: every replacement fails.
    std::filesystem::create_directory("ProjPreData.csv");
    // The child keeps the folder non-empty, so a file can never be put in its place.
    std::filesystem::create_directory("ProjPreData.csv/x");
    EXPECT_FALSE(SaveProjPreData());
    // Ten pauses of kReplaceRetryPauseMs are recorded on the fake clock before the single box
    // appears.
    EXPECT_EQ(clock_.sleptMs(), 10 * kReplaceRetryPauseMs);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    // No scratch file is left behind after the last failed attempt.
    EXPECT_FALSE(std::filesystem::exists(kProjPreDataScratch));
}

} // namespace
