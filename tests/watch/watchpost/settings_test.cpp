#include "watch/watchpost/settings.h"
#include "watch/watchpost/tables.h"
#include "watch/watchpost/theft_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class WatchFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("vanta-watch-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fs::path dir_;
};

struct SettingsCase {
    const char* name;
    const char* file; // nullptr: no settings file
    std::array<const char*, 7> values;
    int langKind;
    int mailSendTimeout;
    int confirmExist;
};

void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

const SettingsCase kSettingsCases[] = {
    {"Missing", nullptr, {"0", "1", "2", "1", "10", "10", "10"}, 1, 10, 10},
    {"AllGood",
     "CmdKind=0\r\nSearchTime=1\r\nProjCmp=1\r\nLangKind=0\r\nReloadCycle=60\r\nMailSendTimeout=60\r\n"
     "ConfirmExist=600\r\n",
     {"0", "1", "1", "0", "60", "60", "600"},
     0,
     60,
     600},
    // Only the line end goes: a last line without one keeps its last digit.
    {"LastLineWithoutLineEnd", "LangKind=0\nConfirmExist=30", {"0", "1", "2", "0", "10", "10", "30"}, 0, 10, 30},
    {"CarriageReturnsOnly", "LangKind=0\rConfirmExist=45\r", {"0", "1", "2", "0", "10", "10", "45"}, 0, 10, 45},
    {"OutOfRange",
     "ConfirmExist=5\nLangKind=2\nMailSendTimeout=0\nProjCmp=3\nReloadCycle=61\n",
     {"0", "1", "2", "1", "10", "10", "10"},
     1,
     10,
     10},
    {"JustOutside", "ConfirmExist=601\nMailSendTimeout=61\n", {"0", "1", "2", "1", "10", "10", "10"}, 1, 10, 10},
    {"BlanksSignsLetters",
     "ConfirmExist= 30\nMailSendTimeout=1a\nLangKind=\nReloadCycle=+5\n",
     {"0", "1", "2", "1", "10", "10", "10"},
     1,
     10,
     10},
    {"LeadingZerosKeepTheirText",
     "ConfirmExist=010\nLangKind=00\nMailSendTimeout=0000000000000000000005\n",
     {"0", "1", "2", "00", "10", "0000000000000000000005", "010"},
     0,
     5,
     10},
    {"HugeNumber", "ConfirmExist=99999999999999999999999\n", {"0", "1", "2", "1", "10", "10", "10"}, 1, 10, 10},
    {"CommentsAndEquals",
     "# LangKind=0\nConfirmExist==45=9\nMailSendTimeout=20#comment\nLangKind=0 # note\n",
     {"0", "1", "2", "1", "10", "20", "45"},
     1,
     20,
     45},
    {"KeysAreExact",
     "confirmexist=30\nConfirmExist =30\n LangKind=0\n",
     {"0", "1", "2", "1", "10", "10", "10"},
     1,
     10,
     10},
    {"LaterLineWins", "ConfirmExist=30\nConfirmExist=40\n", {"0", "1", "2", "1", "10", "10", "40"}, 1, 10, 40},
    {"KeyWithoutEqualsNamesNoRow",
     "ConfirmExist=30\r\nConfirmExist\r\nLangKind=0\nLangKind\n",
     {"0", "1", "2", "0", "10", "10", "30"},
     0,
     10,
     30},
    {"KeyCutByCommentOrFileEndIsEmptied",
     "ConfirmExist=30\nConfirmExist#x\nLangKind=0\nLangKind",
     {"0", "1", "2", "1", "10", "10", "10"},
     1,
     10,
     10},
};

class WatchSettingsCases : public WatchFiles, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(WatchSettingsCases, ValuesAfterTheirTests)
{
    const SettingsCase& c = GetParam();
    if (c.file != nullptr)
        write("Lumerix Vanta+.ini", c.file);
    const auto settings = watchpost::readWatchSettings(dir_ / "Lumerix Vanta+.ini");
    const std::array<const char*, 7> keys{"CmdKind",     "SearchTime",      "ProjCmp",     "LangKind",
                                          "ReloadCycle", "MailSendTimeout", "ConfirmExist"};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(settings.iniRows[i].key, keys[i]);
        EXPECT_EQ(settings.iniRows[i].value, c.values[i]) << keys[i];
    }
    EXPECT_EQ(settings.langKind, c.langKind);
    EXPECT_EQ(settings.mailSendTimeout, c.mailSendTimeout);
    EXPECT_EQ(settings.confirmExist, c.confirmExist);
}

INSTANTIATE_TEST_SUITE_P(Files, WatchSettingsCases, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WatchFiles, SettingsKeepValuesOfAnEarlierFileAndCapLongValues)
{
    watchpost::IniKeyTable table;
    watchpost::IniItem row;
    write("a.ini", "ConfirmExist=30\n");
    EXPECT_EQ(watchpost::GetIniData(table, 6, dir_ / "a.ini", row), 0);
    EXPECT_EQ(row.value, "30");
    write("b.ini", "LangKind=0\n");
    EXPECT_EQ(watchpost::GetIniData(table, 6, dir_ / "b.ini", row), 0);
    EXPECT_EQ(row.value, "30");
    EXPECT_EQ(watchpost::GetIniData(table, 6, dir_ / "missing.ini", row), -1);
    EXPECT_EQ(row.value, "30");
    write("c.ini", "ConfirmExist=" + std::string(400, '7') + "\n");
    EXPECT_EQ(watchpost::GetIniData(table, 7, dir_ / "c.ini", row), 0); // the end row
    EXPECT_EQ(row.key, "");
    EXPECT_EQ(table.rows[6].value, std::string(255, '7'));
}

TEST_F(WatchFiles, TablesFromTheConsolesFiles)
{
    std::string proj = "\"Alpha\",\"00-11-22-33-44-01\",\"10.0.0.1\",\"pw\",\"Hall, east\",\"1\",\"0\",\"1\"\r\n"
                       "\"Say \"\"Hi\"\"\",\"00-11-22-33-44-02\",\"10.0.0.2\",\"\",\"\",\"0\",\"1\"\r\n"
                       "\r\n"
                       "\"Last\",\"00-11-22-33-44-04\",\"10.0.0.4\",\"\",\"\",\"1\",\"0\",\"1\"";
    write("ProjSetting.csv", proj);
    write("MailSetting.csv",
          "\"mail.example.com\",\"w@example.com\",\"Alert\",\"a@example.com\",\"\",\"c@example.com\"\r\n"
          "\"second\",\"line\",\"is\",\"not\",\"read\",\"!\"\r\n");
    watchpost::WatchTables tables;
    tables.projSettingTable[5][0] = "stale";
    watchpost::loadCsvFiles(dir_, tables);

    const auto& rows = tables.projSettingTable;
    EXPECT_EQ(rows[0][filefields::kProjGroup], "Hall, east");
    EXPECT_EQ(rows[0][filefields::kProjTheftFlag], "1");
    EXPECT_EQ(rows[1][filefields::kProjName], "Say \"Hi\"");
    EXPECT_EQ(rows[1][filefields::kProjTheftFlag], "") << "a line of seven fields";
    EXPECT_EQ(rows[2], watchpost::ProjRow{}) << "a blank line takes a row";
    EXPECT_EQ(rows[3][filefields::kProjTheftFlag], "1") << "last line without a line end";
    EXPECT_EQ(rows[5][0], "") << "tables are emptied before reading";
    EXPECT_EQ(tables.mailSettingTable[filefields::kMailServer], "mail.example.com");
    EXPECT_EQ(tables.mailSettingTable[filefields::kMailFirstRecipient + 1], "");
    EXPECT_EQ(tables.mailSettingTable[filefields::kMailFirstRecipient + 2], "c@example.com");

    // Files gone: both tables empty.
    fs::remove(dir_ / "ProjSetting.csv");
    fs::remove(dir_ / "MailSetting.csv");
    const watchpost::TableProblems problems = watchpost::loadCsvFiles(dir_, tables);
    EXPECT_EQ(rows[0], watchpost::ProjRow{});
    EXPECT_EQ(tables.mailSettingTable[0], "");
    EXPECT_EQ(problems.proj + problems.mail, "") << "a missing file is no fault";
}

// A file in the way that cannot be read (here a folder) counts as missing:
// defaults and empty tables, and the reason for the operator's log.
TEST_F(WatchFiles, FilesThatCannotBeReadCountAsMissing)
{
    fs::create_directory(dir_ / "Lumerix Vanta+.ini");
    fs::create_directory(dir_ / "ProjSetting.csv");
    fs::create_directory(dir_ / "MailSetting.csv");

    watchpost::IniKeyTable table;
    EXPECT_EQ(table.loadFileData(dir_ / "Lumerix Vanta+.ini"), -1);
    const watchpost::WatchSettings settings = watchpost::readWatchSettings(dir_ / "Lumerix Vanta+.ini");
    EXPECT_EQ(settings.langKind, 1);
    EXPECT_EQ(settings.confirmExist, 10);
    EXPECT_EQ(settings.iniRows[5].value, "10");
    EXPECT_EQ(settings.fileProblem, "Is a directory");
    EXPECT_EQ(watchpost::readWatchSettings(dir_ / "missing.ini").fileProblem, "");

    watchpost::WatchTables tables;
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
        EXPECT_EQ(tables.mailSettingTable[filefields::kMailServer], *problem ? "" : "127.0.0.1");
        EXPECT_EQ(tables.mailSettingTable[filefields::kMailFirstRecipient], *problem ? "" : "a@example.com");
    }
}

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
    table.rows[4000].mac = "00-00-00-00-00-01";
    table.purgeTheftTable(tables);
    EXPECT_EQ(table.rows[0].mac, "00-00-00-00-00-01");
    for (std::size_t i = 1; i <= 4; ++i)
        EXPECT_FALSE(table.rows[i].inUse()) << i;
    EXPECT_TRUE(table.rows[4000].inUse()) << "every row is scanned";
    EXPECT_EQ(table.findTheftEntry("00-00-00-00-00-01"), 0);
    EXPECT_EQ(table.findTheftEntry(""), -1);
    EXPECT_EQ(table.findFreeTheftEntry(), 1);
}

} // namespace
