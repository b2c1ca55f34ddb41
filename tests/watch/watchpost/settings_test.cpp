/*
 * Tests how the watch reads its settings file, the console's projector and mail CSV files, and how
 * the theft table is purged and searched. The fixture gives each test a fresh temp folder named by
 * pid and test name, and writes files byte for byte. readWatchSettings is checked against all
 * seven row texts in key order and the three numbers it takes from them. GetIniData and
 * IniKeyTable are called directly to show that a table keeps its values from one file to the next.
 * loadCsvFiles empties both tables before each load and returns a problem text per file; a missing
 * file gives an empty text, an unreadable one a reason.
 */
#include "watch/watchpost/settings.h"
#include "watch/watchpost/tables.h"
#include "watch/watchpost/theft_table.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class WatchFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pid keeps concurrent test processes apart, and the test name keeps tests in one
        // process apart.
        dir_ = fs::temp_directory_path() / ("vanta-watch-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an earlier run with the same pid and test name are cleared, so no case
        // sees files it did not write.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes)
    {
        // Binary mode writes "\r\n", "\n" and "\r" exactly as given, and the settings cases depend
        // on which line end is used.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fs::path dir_;
};

// The texts of the seven settings rows after the watch's tests, in the
// order of the file's keys; a row a case leaves out keeps the default that a
// missing file gives.
struct IniTexts {
    // Every default here is the text a missing file leaves in its row, so a case only names the
    // rows whose text changes.
    const char* CmdKind = "0";
    const char* SearchTime = "1";
    const char* ProjCmp = "2";
    const char* LangKind = "1";
    const char* ReloadCycle = "10";
    const char* MailSendTimeout = "10";
    const char* ConfirmExist = "10";
};

// A settings file and what the watch takes from it; what a case leaves out is
// what a missing file gives.
struct SettingsCase {
    const char* name = "";
    const char* file = nullptr; // nullptr: no settings file
    IniTexts values{};
    // These three numbers are the values the watch takes from the row texts; their defaults match
    // those of a missing file.
    int langKind = 1;
    int mailSendTimeout = 10;
    int confirmExist = 10;
};

// Lets gtest print only the case's name when a check fails.
void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

// A case that names no values expects every row at its default, so a rejected value leaves both
// the row text and the number unchanged. The bounds show up in pairs: ConfirmExist accepts 600 but
// not 601 or 5, MailSendTimeout accepts 60 and 5 but not 61 or 0, and ReloadCycle accepts 60 but
// not 61. With leading zeros the text is kept as written while the number still counts: "010"
// gives 10, and twenty-one zeros before 5 give 5.
const SettingsCase kSettingsCases[] = {
    {.name = "Missing"},
    {.name = "AllGood",
     .file = "CmdKind=0\r\nSearchTime=1\r\nProjCmp=1\r\nLangKind=0\r\nReloadCycle=60\r\nMailSendTimeout=60\r\n"
             "ConfirmExist=600\r\n",
     .values = {.ProjCmp = "1", .LangKind = "0", .ReloadCycle = "60", .MailSendTimeout = "60", .ConfirmExist = "600"},
     .langKind = 0,
     .mailSendTimeout = 60,
     .confirmExist = 600},
    // Only the line end goes: a last line without one keeps its last digit.
    {.name = "LastLineWithoutLineEnd",
     .file = "LangKind=0\nConfirmExist=30",
     .values = {.LangKind = "0", .ConfirmExist = "30"},
     .langKind = 0,
     .confirmExist = 30},
    {.name = "CarriageReturnsOnly",
     .file = "LangKind=0\rConfirmExist=45\r",
     .values = {.LangKind = "0", .ConfirmExist = "45"},
     .langKind = 0,
     .confirmExist = 45},
    {.name = "OutOfRange", .file = "ConfirmExist=5\nLangKind=2\nMailSendTimeout=0\nProjCmp=3\nReloadCycle=61\n"},
    {.name = "JustOutside", .file = "ConfirmExist=601\nMailSendTimeout=61\n"},
    {.name = "BlanksSignsLetters", .file = "ConfirmExist= 30\nMailSendTimeout=1a\nLangKind=\nReloadCycle=+5\n"},
    {.name = "LeadingZerosKeepTheirText",
     .file = "ConfirmExist=010\nLangKind=00\nMailSendTimeout=0000000000000000000005\n",
     .values = {.LangKind = "00", .MailSendTimeout = "0000000000000000000005", .ConfirmExist = "010"},
     .langKind = 0,
     .mailSendTimeout = 5},
    {.name = "HugeNumber", .file = "ConfirmExist=99999999999999999999999\n"},
    {.name = "CommentsAndEquals",
     .file = "# LangKind=0\nConfirmExist==45=9\nMailSendTimeout=20#comment\nLangKind=0 # note\n",
     .values = {.MailSendTimeout = "20", .ConfirmExist = "45"},
     .mailSendTimeout = 20,
     .confirmExist = 45},
    {.name = "KeysAreExact", .file = "confirmexist=30\nConfirmExist =30\n LangKind=0\n"},
    {.name = "LaterLineWins",
     .file = "ConfirmExist=30\nConfirmExist=40\n",
     .values = {.ConfirmExist = "40"},
     .confirmExist = 40},
    {.name = "KeyWithoutEqualsNamesNoRow",
     .file = "ConfirmExist=30\r\nConfirmExist\r\nLangKind=0\nLangKind\n",
     .values = {.LangKind = "0", .ConfirmExist = "30"},
     .langKind = 0,
     .confirmExist = 30},
    {.name = "KeyCutByCommentOrFileEndIsEmptied", .file = "ConfirmExist=30\nConfirmExist#x\nLangKind=0\nLangKind"},
};

class WatchSettingsCases : public WatchFiles, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(WatchSettingsCases, ValuesAfterTheirTests)
{
    const SettingsCase& c = GetParam();
    if (c.file != nullptr)
        write("Lumerix Vanta+.ini", c.file);
    // A missing file is read too; that case is what fixes the defaults used by every other case.
    const auto settings = watchpost::readWatchSettings(dir_ / "Lumerix Vanta+.ini");
    const IniTexts& v = c.values;
    const std::array<std::pair<const char*, const char*>, 7> rows{{{"CmdKind", v.CmdKind},
                                                                   {"SearchTime", v.SearchTime},
                                                                   {"ProjCmp", v.ProjCmp},
                                                                   {"LangKind", v.LangKind},
                                                                   {"ReloadCycle", v.ReloadCycle},
                                                                   {"MailSendTimeout", v.MailSendTimeout},
                                                                   {"ConfirmExist", v.ConfirmExist}}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Comparing the key as well as the value pins the order of iniRows, not only its contents.
        EXPECT_EQ(settings.iniRows[i].key, rows[i].first);
        EXPECT_EQ(settings.iniRows[i].value, rows[i].second) << rows[i].first;
    }
    EXPECT_EQ(settings.langKind, c.langKind);
    EXPECT_EQ(settings.mailSendTimeout, c.mailSendTimeout);
    EXPECT_EQ(settings.confirmExist, c.confirmExist);
}

// The case names become the test names, so each must be unique and contain only letters.
INSTANTIATE_TEST_SUITE_P(Files, WatchSettingsCases, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WatchFiles, SettingsKeepValuesOfAnEarlierFileAndCapLongValues)
{
    watchpost::IniKeyTable table;
    watchpost::IniItem row;
    write("a.ini", "ConfirmExist=30\n");
    // Index 6 is the seventh and last row in key order, ConfirmExist.
    EXPECT_EQ(watchpost::GetIniData(table, 6, dir_ / "a.ini", row), 0);
    EXPECT_EQ(row.value, "30");
    write("b.ini", "LangKind=0\n");
    EXPECT_EQ(watchpost::GetIniData(table, 6, dir_ / "b.ini", row), 0);
    // b.ini has no ConfirmExist line, so the value from a.ini survives in the shared table.
    EXPECT_EQ(row.value, "30");
    // A missing file returns -1 and leaves the row's earlier value in place.
    EXPECT_EQ(watchpost::GetIniData(table, 6, dir_ / "missing.ini", row), -1);
    EXPECT_EQ(row.value, "30");
    write("c.ini", "ConfirmExist=" + std::string(400, '7') + "\n");
    // Index 7 is one past the last key and returns the empty end row, yet the file is still
    // loaded: the 400 sevens are cut to 255 in row 6.
    EXPECT_EQ(watchpost::GetIniData(table, 7, dir_ / "c.ini", row), 0); // the end row
    EXPECT_EQ(row.key, "");
    EXPECT_EQ(table.rows[6].value, std::string(255, '7'));
}

TEST_F(WatchFiles, TablesFromTheConsolesFiles)
{
    // The lines cover, in order: a quoted comma inside a field, doubled quotes, a line of only
    // seven fields, a blank line, and a last line with no line end.
    std::string proj = "\"Alpha\",\"00-11-22-33-44-01\",\"10.0.0.1\",\"pw\",\"Hall, east\",\"1\",\"0\",\"1\"\r\n"
                       "\"Say \"\"Hi\"\"\",\"00-11-22-33-44-02\",\"10.0.0.2\",\"\",\"\",\"0\",\"1\"\r\n"
                       "\r\n"
                       "\"Last\",\"00-11-22-33-44-04\",\"10.0.0.4\",\"\",\"\",\"1\",\"0\",\"1\"";
    write("ProjSetting.csv", proj);
    write("MailSetting.csv",
          "\"mail.example.com\",\"w@example.com\",\"Alert\",\"a@example.com\",\"\",\"c@example.com\"\r\n"
          "\"second\",\"line\",\"is\",\"not\",\"read\",\"!\"\r\n");
    watchpost::WatchTables tables;
    // Row 5 lies past every line of the file, so it stays "stale" unless loadCsvFiles empties the
    // table first.
    tables.projSettingTable[5][0] = "stale";
    watchpost::loadCsvFiles(dir_, tables);

    const auto& rows = tables.projSettingTable;
    EXPECT_EQ(rows[0][filefields::kProjGroup], "Hall, east");
    EXPECT_EQ(rows[0][filefields::kProjTheftFlag], "1");
    EXPECT_EQ(rows[1][filefields::kProjName], "Say \"Hi\"");
    EXPECT_EQ(rows[1][filefields::kProjTheftFlag], "") << "a line of seven fields";
    // The blank line still takes a row instead of being skipped, which is why "Last" lands in row
    // 3.
    EXPECT_EQ(rows[2], watchpost::ProjRow{}) << "a blank line takes a row";
    EXPECT_EQ(rows[3][filefields::kProjTheftFlag], "1") << "last line without a line end";
    EXPECT_EQ(rows[5][0], "") << "tables are emptied before reading";
    EXPECT_EQ(tables.mailSettingTable[filefields::kMailServer], "mail.example.com");
    // An empty recipient keeps its place; the third recipient is not moved up to fill it.
    EXPECT_EQ(tables.mailSettingTable[filefields::kMailFirstRecipient + 1], "");
    EXPECT_EQ(tables.mailSettingTable[filefields::kMailFirstRecipient + 2], "c@example.com");

    // Files gone: both tables empty.
    fs::remove(dir_ / "ProjSetting.csv");
    fs::remove(dir_ / "MailSetting.csv");
    // The same tables object is loaded again, so rows still refers to the new content.
    const watchpost::TableProblems problems = watchpost::loadCsvFiles(dir_, tables);
    EXPECT_EQ(rows[0], watchpost::ProjRow{});
    EXPECT_EQ(tables.mailSettingTable[0], "");
    // Joining the two texts checks that both are empty with a single comparison.
    EXPECT_EQ(problems.proj + problems.mail, "") << "a missing file is no fault";
}

// A file in the way that cannot be read (here a folder) counts as missing:
// defaults and empty tables, and the reason for the operator's log.
TEST_F(WatchFiles, FilesThatCannotBeReadCountAsMissing)
{
    // Opening a directory as a file fails with the system's "Is a directory" error, and the checks
    // below expect that exact text.
    fs::create_directory(dir_ / "Lumerix Vanta+.ini");
    fs::create_directory(dir_ / "ProjSetting.csv");
    fs::create_directory(dir_ / "MailSetting.csv");

    watchpost::IniKeyTable table;
    // The unreadable file gives the same -1 as a missing one.
    EXPECT_EQ(table.loadFileData(dir_ / "Lumerix Vanta+.ini"), -1);
    const watchpost::WatchSettings settings = watchpost::readWatchSettings(dir_ / "Lumerix Vanta+.ini");
    EXPECT_EQ(settings.langKind, 1);
    EXPECT_EQ(settings.confirmExist, 10);
    // Row 5 is MailSendTimeout, still at its default text.
    EXPECT_EQ(settings.iniRows[5].value, "10");
    EXPECT_EQ(settings.fileProblem, "Is a directory");
    // Only an unreadable file gives a problem text; a missing one is no fault.
    EXPECT_EQ(watchpost::readWatchSettings(dir_ / "missing.ini").fileProblem, "");

    watchpost::WatchTables tables;
    // Stale values show that both tables are emptied even when neither file can be read.
    tables.projSettingTable[0][filefields::kProjMac] = "stale";
    tables.mailSettingTable[filefields::kMailServer] = "stale";
    const watchpost::TableProblems problems = watchpost::loadCsvFiles(dir_, tables);
    EXPECT_EQ(tables.projSettingTable[0], watchpost::ProjRow{});
    EXPECT_EQ(tables.mailSettingTable[filefields::kMailServer], "");
    EXPECT_EQ(problems.proj, "Is a directory");
    EXPECT_EQ(problems.mail, "Is a directory");
}

// A mail line wider than the watch's line buffer leaves it without server and
// recipients; unlike a line that fits, it is a fault the log must tell.
TEST_F(WatchFiles, MailLineTooWideToReadIsAFault)
{
    // 52 bytes of line around the subject, which takes the rest; "警" is two
    // bytes in the system code page.
    const auto mailLine = [](std::size_t width) {
        // The 52 bytes are the fixed quotes, fields and commas, not counting "\r\n". With the
        // two-byte character and width−54 letters, the line is exactly width bytes before its line
        // end; for 1022 that is 968 letters.
        return "\"127.0.0.1\",\"w@example.com\",\"警" + std::string(width - 52 - 2, 'x') +
               "\",\"a@example.com\",\"\",\"\"\r\n";
    };
    const std::pair<std::size_t, const char*> cases[] = {{1022, ""}, {1023, "its line is 1023 bytes or longer"}};
    for (const auto& [width, problem] : cases) {
        SCOPED_TRACE(width);
        write("MailSetting.csv", mailLine(width));
        watchpost::WatchTables tables;
        const watchpost::TableProblems problems = watchpost::loadCsvFiles(dir_, tables);
        EXPECT_EQ(problems.mail, problem);
        EXPECT_EQ(problems.proj, "");
        // *problem is false for the empty text, which marks the line that fits and is expected to
        // yield its server and recipient.
        EXPECT_EQ(tables.mailSettingTable[filefields::kMailServer], *problem ? "" : "127.0.0.1");
        EXPECT_EQ(tables.mailSettingTable[filefields::kMailFirstRecipient], *problem ? "" : "a@example.com");
    }
}

// Keeps the projectors whose theft flag is exactly "1"; rows of projectors flagged "0", "", "2",
// or no longer registered, are freed.
TEST(TheftTable, PurgeKeepsOnlyProjectorsWhoseTheftCheckIsOne)
{
    watchpost::WatchTables tables;
    const std::array<std::pair<const char*, const char*>, 4> projectors{{{"00-00-00-00-00-01", "1"},
                                                                         {"00-00-00-00-00-02", "0"},
                                                                         {"00-00-00-00-00-03", ""},
                                                                         {"00-00-00-00-00-04", "2"}}};
    watchpost::TheftTable table;
    for (std::size_t i = 0; i < projectors.size(); ++i) {
        tables.projSettingTable[i][filefields::kProjMac] = projectors[i].first;
        tables.projSettingTable[i][filefields::kProjTheftFlag] = projectors[i].second;
        table.rows[i].mac = projectors[i].first;
    }
    table.rows[4].mac = "00-00-00-00-00-09"; // no longer registered
    // A duplicate far down the table shows that the purge checks each row on its own and does not
    // drop repeats.
    table.rows[4000].mac = "00-00-00-00-00-01";
    table.purgeTheftTable(tables);
    EXPECT_EQ(table.rows[0].mac, "00-00-00-00-00-01");
    for (std::size_t i = 1; i <= 4; ++i)
        EXPECT_FALSE(table.rows[i].inUse()) << i;
    EXPECT_TRUE(table.rows[4000].inUse()) << "every row is scanned";
    // The first match wins, so row 0 is found before row 4000.
    EXPECT_EQ(table.findTheftEntry("00-00-00-00-00-01"), 0);
    // An empty MAC finds nothing, even though every free row has an empty MAC.
    EXPECT_EQ(table.findTheftEntry(""), -1);
    // The lowest free row is returned; rows 1 to 4 were just freed.
    EXPECT_EQ(table.findFreeTheftEntry(), 1);
}

} // namespace
