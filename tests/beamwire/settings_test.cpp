// The settings reader and the small conversions of the library.
#include "beamwire.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A settings file in a private folder, removed with the fixture.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("bw_settings_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& content, const std::string& name = "Lumerix Vanta+.ini")
    {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path dir_;
};

// A caller's table of three keys, each preset so that "kept" is visible.
std::array<IniItem, 4> presetTable()
{
    std::array<IniItem, 4> table{};
    const char* keys[] = {"SearchTime", "LangKind", "CmdKind"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(table[i].key, keys[i]);
        std::strcpy(table[i].value, "old");
    }
    return table;
}

struct ReadCase {
    const char* name;
    std::string content;
    std::string searchTime;
    std::string langKind;
    std::string cmdKind;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadFileDataTest : public SettingsFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LoadFileDataTest, ReadsRows)
{
    const ReadCase& c = GetParam();
    auto table = presetTable();
    ASSERT_EQ(loadFileData(write(c.content).c_str(), table.data()), 0);
    EXPECT_EQ(std::string(table[0].value), c.searchTime);
    EXPECT_EQ(std::string(table[1].value), c.langKind);
    EXPECT_EQ(std::string(table[2].value), c.cmdKind);
}

const std::string kLong300(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, LoadFileDataTest,
    ::testing::Values(
        ReadCase{"LfLines", "SearchTime=3\nLangKind=0\nCmdKind=0\n", "3", "0", "0"},
        ReadCase{"CrLfLines", "SearchTime=3\r\nLangKind=0\r\nCmdKind=0\r\n", "3", "0", "0"},
        ReadCase{"CrLines", "SearchTime=3\rLangKind=0\r", "3", "0", "old"},
        // Only the line end is stripped: the last character of a last line stays.
        ReadCase{"LastLineWithoutEnd", "SearchTime=3\r\nLangKind=1", "3", "1", "old"},
        ReadCase{"OnlyComments", "# SearchTime=3\n#LangKind=1\n", "old", "old", "old"},
        ReadCase{"CommentAfterValue", "SearchTime=5# seconds\r\nLangKind=1 #x\n", "5", "1 ", "old"},
        ReadCase{"EmptyValue", "SearchTime=\nLangKind=\r\n", "", "", "old"},
        ReadCase{"RepeatedEqualsAsOne", "SearchTime==7\n==LangKind=0\n", "7", "0", "old"},
        ReadCase{"ValueEndsAtNextEquals", "SearchTime=ab=c\nLangKind=1=\n", "ab", "1", "old"},
        ReadCase{"MissingKeysKeepValues", "ReloadCycle=10\nUnknown=1\n", "old", "old", "old"},
        ReadCase{"KeyMatchesExactly", "searchtime=9\nLangKind =1\n LangKind=2\n", "old", "old", "old"},
        ReadCase{"LaterLineWins", "SearchTime=2\nSearchTime=4\n", "4", "old", "old"},
        // A key without "=" reaches the line end, which is part of its token, so
        // it names no row; cut short by a comment or by the end of the file it
        // does, and its value becomes empty.
        ReadCase{"KeyWithoutEquals", "SearchTime=5\nSearchTime\nLangKind=1\nLangKind#x\nCmdKind=2\nCmdKind", "5", "",
                 ""},
        ReadCase{"KeyWithoutEqualsCrLf", "SearchTime=5\r\nSearchTime\r\n==SearchTime\r\n", "5", "old", "old"},
        ReadCase{"BlankAndOddLines", "\n\r\n===\n#\nSearchTime=6\n", "6", "old", "old"},
        ReadCase{"LongValueCutToField", "SearchTime=" + kLong300 + "\n", std::string(255, 'x'), "old", "old"},
        // A line longer than 1023 characters comes in pieces; the second piece
        // is a line of its own.
        ReadCase{"LongLineInPieces", "CmdKind=" + std::string(1023 - 8, 'y') + "LangKind=4\n", "old", "4",
                 std::string(255, 'y')}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SettingsFile, MissingFileFailsAndSaysSo)
{
    auto table = presetTable();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadFileData((dir_ / "absent.ini").c_str(), table.data()), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ファイルOPENエラー\n");
    EXPECT_STREQ(table[0].value, "old");
}

// A path that can be opened but not read as a file is treated like one that
// cannot be opened at all: -1, the notice, every row as it was, and nothing
// thrown at the C caller (or waited for, as a pipe without a writer would).
TEST_F(SettingsFile, UnreadableFileCountsAsOneThatCannotBeOpened)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"Directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"PipeWithoutWriter", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"LinkToItself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / c.name;
        c.make(path);
        auto table = presetTable();
        ::testing::internal::CaptureStdout();
        int32_t result = 0;
        EXPECT_NO_THROW(result = loadFileData(path.c_str(), table.data()));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ファイルOPENエラー\n");
        EXPECT_EQ(result, -1);
        EXPECT_STREQ(table[0].value, "old");

        IniItem row{};
        std::strcpy(row.value, "kept");
        ::testing::internal::CaptureStdout();
        EXPECT_NO_THROW(result = GetIniData(1, path.c_str(), &row));
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, -1);
        EXPECT_STREQ(row.value, "kept");
    }
}

TEST_F(SettingsFile, GetIniDataKeepsValuesOfEarlierFiles)
{
    // The library's table is shared by the whole process: use values no other
    // test writes.
    const std::string first = write("ProjCmp=17\nSettingMode=23\r\n", "first.ini");
    const std::string second = write("SettingMode=24", "second.ini");
    IniItem row{};
    ASSERT_EQ(GetIniData(2, first.c_str(), &row), 0);
    EXPECT_STREQ(row.key, "ProjCmp");
    EXPECT_STREQ(row.value, "17");
    ASSERT_EQ(GetIniData(8, second.c_str(), &row), 0);
    EXPECT_STREQ(row.key, "SettingMode");
    EXPECT_STREQ(row.value, "24");
    ASSERT_EQ(GetIniData(2, second.c_str(), &row), 0);
    EXPECT_STREQ(row.value, "17");
}

TEST_F(SettingsFile, GetIniDataLeavesRowAloneOnFailure)
{
    IniItem row{};
    std::strcpy(row.key, "mine");
    std::strcpy(row.value, "kept");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetIniData(1, (dir_ / "absent.ini").c_str(), &row), -1);
    ::testing::internal::GetCapturedStdout();
    const std::string file = write("SearchTime=3\n");
    EXPECT_EQ(GetIniData(9, file.c_str(), &row), -1);
    EXPECT_EQ(GetIniData(-1, file.c_str(), &row), -1);
    EXPECT_STREQ(row.key, "mine");
    EXPECT_STREQ(row.value, "kept");
}

TEST(SetIniInfo, StoresProbeTimeout)
{
    const int32_t before = beamwire::probeTimeoutSec();
    EXPECT_EQ(setIniInfo(1, 7), 0);
    EXPECT_EQ(beamwire::probeTimeoutSec(), 7);
    setIniInfo(1, before);
}

// Sets TZ for one case and puts the old value back.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz)
    {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTz()
    {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

struct ZoneCase {
    const char* name;
    const char* tz;
    const char* expected;
};

void PrintTo(const ZoneCase& c, std::ostream* os)
{
    *os << c.tz;
}

class TimezoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(TimezoneTest, OffsetInForce)
{
    ScopedTz tz(GetParam().tz);
    std::array<char, BW_TIMEZONE_FIELD> out;
    out.fill('Z');
    EXPECT_EQ(GetTimezoneStr(out.data()), 0);
    EXPECT_STREQ(out.data(), GetParam().expected);
    for (std::size_t i = 5; i < out.size(); ++i)
        EXPECT_EQ(out[i], '\0') << "byte " << i;
}

// Zones written as POSIX rules, so the cases do not depend on the date or the
// installed zone data: ",0/0,J365/25" keeps daylight saving in force all year.
INSTANTIATE_TEST_SUITE_P(Zones, TimezoneTest,
                         ::testing::Values(ZoneCase{"Utc", "UTC0", "+0000"}, ZoneCase{"EastNoDst", "JST-9", "+0900"},
                                           ZoneCase{"EastHalfHour", "IST-5:30", "+0530"},
                                           ZoneCase{"EastQuarterHour", "NPT-5:45", "+0545"},
                                           ZoneCase{"EastWithDst", "AEST-10AEDT,0/0,J365/25", "+1100"},
                                           ZoneCase{"WestNoDst", "EST5", "-0500"},
                                           ZoneCase{"WestHalfHour", "NST3:30", "-0330"},
                                           ZoneCase{"WestWithDst", "EST5EDT,0/0,J365/25", "-0400"},
                                           ZoneCase{"WestDstToZero", "AAA1BBB0,0/0,J365/25", "+0000"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ToDec, HexTexts)
{
    EXPECT_EQ(ToDec("1aF"), 431);
    EXPECT_EQ(ToDec(""), 0);
    EXPECT_EQ(ToDec("0b"), 11);
    EXPECT_EQ(ToDec("ffffffff"), -1);
    EXPECT_EQ(ToDec("100000001"), 1); // 32-bit wraparound
}

TEST(ToDec, InvalidCharacterIsReported)
{
    ::testing::internal::CaptureStdout();
    ToDec("1g");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "無効な文字です。\n");
}

TEST(CngIpStrToInt, NetworkOrder)
{
    EXPECT_EQ(cngIpStrToInt("192.168.0.1"), htonl(0xC0A80001u));
    EXPECT_EQ(cngIpStrToInt("not an address"), 0xFFFFFFFFu);
    // Leading zeros are decimal, as the console's address check admits them:
    // never octal, which would name another host.
    EXPECT_EQ(cngIpStrToInt("192.168.000.010"), htonl(0xC0A8000Au));
    EXPECT_EQ(cngIpStrToInt("192.168.0.08"), htonl(0xC0A80008u));
    EXPECT_EQ(cngIpStrToInt("10.1"), 0xFFFFFFFFu);
    EXPECT_EQ(cngIpStrToInt("0x0A.0.0.1"), 0xFFFFFFFFu);
    EXPECT_EQ(cngIpStrToInt("192.168.0.256"), 0xFFFFFFFFu);
    EXPECT_EQ(cngIpStrToInt(nullptr), 0xFFFFFFFFu);
}

} // namespace
