// Reading DevRangeSetting.csv and turning its rows into the addresses the
// sweep probes. No network: these are the file and address rules alone.
#include "discovery.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using beamwire::DevRangeTable;
using beamwire::getCsvToken;
using beamwire::loadDevRangeFile;
using beamwire::planSweep;

// All fields getCsvToken cuts off a line.
std::vector<std::string> fields(const std::string& line, std::size_t max = 100)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    std::string field;
    // getCsvToken hands back the position after the field it cut, or nothing once the line holds
    // no further field; feeding that position back in walks the line field by field, so "0,,,,,"
    // yields five fields and an empty or blank line yields none.
    while (auto next = getCsvToken(line, pos, field, max)) {
        out.push_back(field);
        pos = *next;
    }
    return out;
}

TEST(CsvToken, CutsFields)
{
    struct Case {
        std::string line;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"1,192,168,0,1,254", {"1", "192", "168", "0", "1", "254"}},
        {" \t1, 10 ,\"x\",", {"1", "10 ", "\"x\""}}, // blanks before a field skipped, after it kept
        {"0,,,,,", {"0", "", "", "", ""}},           // the line ends before a sixth field starts
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fields(c.line), c.expected) << c.line;
}

TEST(CsvToken, KeepsAtMostMaxLessOneCharacters)
{
    // A field of 150 digits with max 100 keeps 99 of them, drops the rest up to the comma, and the
    // next field "5" is still read.
    const std::string longField(150, '7');
    EXPECT_EQ(fields(longField + ",5"), (std::vector<std::string>{std::string(99, '7'), "5"}));
}

class RangeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array; it is
        // copied into dir_ before it goes out of scope.
        char tmpl[] = "/tmp/bw-range-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    const char* write(const std::string& bytes)
    {
        // The path is kept in a member so that the pointer returned below stays valid until the
        // next write.
        path_ = (dir_ / "DevRangeSetting.csv").string();
        // Binary mode writes "\r", "\n" and "\r\n" exactly as given, which the line-end tests
        // depend on.
        std::ofstream(path_, std::ios::binary) << bytes;
        return path_.c_str();
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(RangeFileTest, ReadsEveryLineEndAndKeepsAnUnendedLastLine)
{
    DevRangeTable table;
    // The bytes hold five lines ended by "\r\n", "\n", "\r", "\r" and nothing; the third line is
    // empty, and row 5 stays empty because the file has no sixth line.
    ASSERT_EQ(loadDevRangeFile(write("1,10,0,0,1,2\r\n0,a\n\r1,b,c\r1,10,0,0,3,45"), 6, table), 0);
    EXPECT_EQ(table.rows[0][5], "2");
    EXPECT_EQ(table.rows[1][1], "a");
    EXPECT_EQ(table.rows[2], (std::array<std::string, 6>{})) << "an empty line takes a row";
    EXPECT_EQ(table.rows[3][2], "c");
    EXPECT_EQ(table.rows[4][5], "45") << "the last line without a line end keeps every character";
    EXPECT_EQ(table.rows[5][0], "");
}

TEST_F(RangeFileTest, ReadsSixteenLinesAtMost)
{
    std::string text;
    // Seventeen lines are written, so the planned row count of 16 shows that the seventeenth is
    // never read.
    for (int i = 1; i <= 17; ++i)
        text += "1,10,0,0," + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    DevRangeTable table;
    ASSERT_EQ(loadDevRangeFile(write(text), 6, table), 0);
    EXPECT_EQ(table.rows[15][4], "16");
    EXPECT_EQ(planSweep(table).rows.size(), 16u);
}

TEST_F(RangeFileTest, LongLineMakesTheFileUnreadable)
{
    DevRangeTable table;
    // 1023 characters plus the line end still load; one character more gives -1.
    const std::string fits(1023, 'x');
    EXPECT_EQ(loadDevRangeFile(write("1,a\r\n" + fits + "\r\n"), 6, table), 0);
    EXPECT_EQ(loadDevRangeFile(write("1,a\r\n" + fits + "y\r\n0,b\r\n"), 6, table), -1);
    EXPECT_EQ(table.rows[0][1], "a") << "rows before the long line stay";
}

TEST_F(RangeFileTest, MissingOrEmptyFile)
{
    DevRangeTable table;
    EXPECT_EQ(loadDevRangeFile((dir_ / "none.csv").c_str(), 6, table), -1);
    EXPECT_EQ(loadDevRangeFile(write(""), 6, table), 0);
    // Passing the temporary folder itself checks that a path which opens as a directory is
    // refused.
    EXPECT_EQ(loadDevRangeFile(dir_.c_str(), 6, table), -1) << "a folder is no file";
}

TEST_F(RangeFileTest, PipeInItsPlaceIsNoFile)
{
    DevRangeTable table;
    const std::filesystem::path pipe = dir_ / "pipe.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(loadDevRangeFile(pipe.c_str(), 6, table), -1); // at once, no writer awaited
}

// The addresses a single row sends to, as dotted texts.
struct PlanCase {
    const char* row;
    bool enabled;
    std::vector<std::string> addresses;
};

std::vector<std::string> plannedAddresses(const std::string& row, bool& enabled)
{
    DevRangeTable table;
    std::size_t pos = 0;
    // Only row 0 of a fresh table is filled; a row with fewer than six fields leaves the rest as
    // empty strings, which planSweep then sees as empty octets or hosts.
    for (std::string& field : table.rows[0]) {
        const auto next = getCsvToken(row, pos, field, 100);
        if (!next)
            break;
        pos = *next;
    }
    // plan.rows holds the target addresses row by row; anyEnabled reports whether some row passed
    // the enable check, even when it yields no address.
    const beamwire::SweepPlan plan = planSweep(table);
    enabled = plan.anyEnabled;
    std::vector<std::string> out;
    for (const auto& targets : plan.rows)
        for (const in_addr a : targets)
            out.push_back(inet_ntoa(a));
    return out;
}

TEST(SweepPlan, RowsToAddresses)
{
    const std::vector<PlanCase> cases = {
        {"1,192,168,0,1,3", true, {"192.168.0.1", "192.168.0.2", "192.168.0.3"}},
        {" 1,192,168,0,7,7", true, {"192.168.0.7"}}, // leading blanks skipped
        {"1 ,192,168,0,7,7", false, {}},             // not exactly "1"
        {"01,192,168,0,7,7", false, {}},
        {"2,192,168,0,7,7", false, {}},
        {"1,192,168,0,10,5", true, {}},                                // first above last: enabled, nothing sent
        {"1,010,001,000,8,8", true, {"10.1.0.8"}},                     // leading zeros are decimal, not octal
        {"1,192,168,0,7x,8abc", true, {"192.168.0.7", "192.168.0.8"}}, // host numbers read like atoi
        {"1,192,168,,1,2", true, {}},                                  // empty octet: would be all-ones
        {"1,192,168,0 ,1,2", true, {}},                                // trailing blank: not a plain number
        {"1,192,256,0,1,2", true, {}},
        {"1,192,-1,0,1,2", true, {}},
        {"1,192,0x10,0,1,2", true, {}},
        {"1,192,168,0,253,300", true, {"192.168.0.253", "192.168.0.254", "192.168.0.255"}},
        {"1,10,0,0,-2,1", true, {"10.0.0.0", "10.0.0.1"}},
        {"1,255,255,255,254,255", true, {"255.255.255.254"}}, // never the broadcast address
    };
    for (const PlanCase& c : cases) {
        // The flag is reset for each case so that a stale true from the previous row cannot pass.
        bool enabled = false;
        EXPECT_EQ(plannedAddresses(c.row, enabled), c.addresses) << c.row;
        EXPECT_EQ(enabled, c.enabled) << c.row;
    }
}

} // namespace
