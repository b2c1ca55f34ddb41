/*
 * Tests the shared CSV reading in three layers. getCsvField takes one field from a line at a
 * position and returns the position after it, or none at the line's end. CsvLineReader splits a
 * stream into lines and flags an over-long one. readCsvRows fills fixed-width rows, up to a row
 * limit, from a stream or a file. Field widths and line lengths are counted in CP932 bytes while
 * the test strings are UTF-8, so the expected sizes below mix both counts. The file tests run the
 * read on another thread, so an open that blocks shows up as a failure instead of a hang.
 */
#include "watch/common/csv_field.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace {

using watch::CsvLineReader;
using watch::CsvRows;

// Builds long inputs such as 150 bytes of x or 60 Japanese characters. Zero times gives an empty
// string.
std::string repeat(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct FieldCase {
    const char* name;
    std::string line;
    std::vector<std::string> fields; // every field the line gives, in order
};

// gtest prints a case through this operator, so a failure names the case by its text.
std::ostream& operator<<(std::ostream& os, const FieldCase& c)
{
    return os << c.name;
}

// Calls the rule until it gives no more fields, as both readers do.
std::vector<std::string> allFields(std::string_view line)
{
    std::vector<std::string> fields;
    // The position starts at 0, and each call's result is the start of the next call. The loop
    // ends when the rule returns no position.
    std::optional<std::size_t> pos = 0;
    std::string field;
    while ((pos = watch::getCsvField(line, *pos, field))) {
        fields.push_back(field);
        if (fields.size() > 50)
            break; // a rule that never ends the line must not hang the test
    }
    return fields;
}

class CsvFieldRule : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldRule, SplitsTheLine)
{
    EXPECT_EQ(allFields(GetParam().line), GetParam().fields);
}

const std::string kJa = "名";  // two CP932 bytes, three UTF-8 bytes
const std::string kKana = "ｱ"; // one CP932 byte, three UTF-8 bytes

// Test names are Case0, Case1 and so on by index. Fields are cut to 99 CP932 bytes. Sixty Japanese
// characters are 120 bytes, so the cut keeps 49 of them (98 bytes), since a 50th would end at byte
// 100. Each half-width katakana counts as one byte, so 99 of them stay whole. After a cut, the
// rest of the field is skipped up to its own comma, even one inside quotes.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvFieldRule,
    ::testing::Values(
        FieldCase{"plain", "a,b,c", {"a", "b", "c"}},
        FieldCase{"leading blanks and tabs skipped, trailing kept", " \ta, b ,c", {"a", "b ", "c"}},
        FieldCase{"empty line gives no field", "", {}}, FieldCase{"blanks only give no field", "  \t", {}},
        FieldCase{"empty first field", ",b", {"", "b"}}, FieldCase{"trailing comma gives no extra field", "a,", {"a"}},
        FieldCase{"comma inside quotes", "\"x,y\",z", {"x,y", "z"}},
        FieldCase{"doubled quote stores one", "\"say \"\"hi\"\"\",n", {"say \"hi\"", "n"}},
        FieldCase{"quoted field ends the line", "\"a\",\"b\"", {"a", "b"}},
        FieldCase{"quote in mid field opens quoting", "ab\"c,d\",e", {"abc,d", "e"}},
        FieldCase{"unterminated quote runs to the end", "\"open,x", {"open,x"}},
        FieldCase{"closing quote then letter ends the line", "\"abc\"d,e", {}},
        FieldCase{"malformed second field drops the rest", "a,\"b\"x,c", {"a"}},
        FieldCase{"watch list line", "\"00:11:22:33:44:55\",\"Hall \"\"A\"\"\"", {"00:11:22:33:44:55", "Hall \"A\""}},
        FieldCase{"Japanese text", "\"" + kJa + kJa + "\"," + kJa, {kJa + kJa, kJa}},
        // A field cut to its 99 bytes must not push its rest into the next
        // field: the IP address stays the IP address.
        FieldCase{"over-long field keeps later fields in place",
                  repeat("x", 150) + ",10.0.0.1,g",
                  {repeat("x", 99), "10.0.0.1", "g"}},
        FieldCase{"over-long quoted field with a comma in its rest",
                  "\"" + repeat("x", 120) + ",y\",z",
                  {repeat("x", 99), "z"}},
        FieldCase{"99 bytes stay whole", repeat("x", 99) + ",n", {repeat("x", 99), "n"}},
        FieldCase{"cut never splits a double-byte character", repeat(kJa, 60) + ",n", {repeat(kJa, 49), "n"}},
        FieldCase{
            "99 CP932 bytes of mixed text stay whole", "a" + repeat(kJa, 49) + ",n", {"a" + repeat(kJa, 49), "n"}},
        FieldCase{"half-width katakana count one byte", repeat(kKana, 120) + ",n", {repeat(kKana, 99), "n"}}),
    [](const auto& testInfo) { return "Case" + std::to_string(testInfo.index); });

// Reads lines until next returns anything but Line. When asked, the result that stopped it goes to
// last, so a test can tell the input's end from TooLong.
std::vector<std::string> readAllLines(const std::string& text, CsvLineReader::Result* last = nullptr)
{
    std::istringstream in(text);
    CsvLineReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    CsvLineReader::Result got;
    while ((got = reader.next(line)) == CsvLineReader::Result::Line)
        lines.push_back(line);
    if (last != nullptr)
        *last = got;
    return lines;
}

TEST(CsvLines, AcceptEveryLineEndAndStripOnlyIt)
{
    using Lines = std::vector<std::string>;
    // CRLF, LF and a lone CR each end a line.
    EXPECT_EQ(readAllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(readAllLines("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(readAllLines("a\rb\r"), (Lines{"a", "b"}));
    // A CR directly followed by LF is one line end. A second CR, or an LF after a CRLF, gives an
    // empty line.
    EXPECT_EQ(readAllLines("a\r\n\nb\r\rc"), (Lines{"a", "", "b", "", "c"}));
    // The last line without a line end keeps its last character.
    EXPECT_EQ(readAllLines("x,30"), (Lines{"x,30"}));
    // An empty stream gives no line, not one empty line.
    EXPECT_EQ(readAllLines(""), Lines{});
}

TEST(CsvLines, LinesOf1023Cp932BytesAreTooLong)
{
    struct Case {
        std::string line;
        bool tooLong;
    };
    // A line of 1022 CP932 bytes fits, and one of 1023 is too long. 511 Japanese characters make
    // 1022 bytes and 512 make 1024, while 1022 half-width katakana stay at 1022 bytes despite
    // their UTF-8 length.
    const Case cases[] = {
        {repeat("x", 1022), false},  {repeat("x", 1023), true},
        {repeat(kJa, 511), false},                                 // 1022 CP932 bytes, 1533 in UTF-8
        {repeat(kJa, 512), true},    {repeat(kKana, 1022), false}, // 3066 bytes of UTF-8
        {repeat("x", 100000), true},
    };
    for (const auto& c : cases) {
        // Once followed by another line, once as the file's last line without a line end.
        for (const std::string& after : {std::string("\r\nnext\r\n"), std::string()}) {
            CsvLineReader::Result last;
            const auto lines = readAllLines(c.line + after, &last);
            // A first line that is too long stops the reader there, so the line after it is never
            // returned.
            if (c.tooLong) {
                EXPECT_TRUE(lines.empty());
                EXPECT_EQ(last, CsvLineReader::Result::TooLong) << c.line.size();
            } else {
                EXPECT_EQ(lines.size(), after.empty() ? 1u : 2u) << c.line.size();
                EXPECT_EQ(lines.at(0), c.line);
            }
        }
    }
}

TEST(CsvRowsRead, FillsRowsUpToTheLimit)
{
    std::string text;
    for (int i = 0; i < 201; ++i)
        text += "\"n" + std::to_string(i) + "\",m\r\n";
    std::istringstream in(text);
    // The rows have two columns and at most 200 rows are taken. The 201st line is left unread, and
    // the status stays Read rather than signalling the cut.
    const CsvRows got = watch::readCsvRows(in, 2, 200);
    EXPECT_EQ(got.status, CsvRows::Status::Read);
    ASSERT_EQ(got.rows.size(), 200u);
    EXPECT_EQ(got.rows.back(), (std::vector<std::string>{"n199", "m"}));
}

TEST(CsvRowsRead, ShortBlankAndMalformedLinesStillTakeTheirRow)
{
    // With eight columns, the seven-field line gains one empty cell. The blank line and the
    // malformed line each take a full row of eight empty cells, and the last line, which has no
    // line end, is padded to eight.
    std::istringstream in("a,b,c,d,e,f,g\r\n\r\n\"p\"q,r\r\nlast,one");
    const CsvRows got = watch::readCsvRows(in, 8, 200);
    using Row = std::vector<std::string>;
    ASSERT_EQ(got.rows.size(), 4u);
    EXPECT_EQ(got.rows[0], (Row{"a", "b", "c", "d", "e", "f", "g", ""}));
    EXPECT_EQ(got.rows[1], Row(8));
    EXPECT_EQ(got.rows[2], Row(8));
    EXPECT_EQ(got.rows[3], (Row{"last", "one", "", "", "", "", "", ""}));
}

TEST(CsvRowsRead, TooLongLineStopsWithEarlierRowsKept)
{
    // The long second line ends the read with TooLong. Row a is kept and line b is never reached.
    std::istringstream in("a\r\n" + repeat("x", 2000) + "\r\nb\r\n");
    const CsvRows got = watch::readCsvRows(in, 1, 200);
    EXPECT_EQ(got.status, CsvRows::Status::TooLong);
    ASSERT_EQ(got.rows.size(), 1u);
    EXPECT_EQ(got.rows[0][0], "a");

    // Beyond the row limit a long line is never reached.
    std::istringstream first("a\r\n" + repeat("x", 2000) + "\r\n");
    // With a row limit of one, the reader stops after a, so the long line is never read and the
    // status is Read.
    EXPECT_EQ(watch::readCsvRows(first, 1, 1).status, CsvRows::Status::Read);
}

TEST(CsvRowsRead, MissingFileIsNotOpened)
{
    // The folder does not exist. The read reports NotOpened with an empty problem text, since a
    // missing file is not treated as a fault.
    const auto missing = std::filesystem::temp_directory_path() / "vanta-no-such-dir" / "x.csv";
    const CsvRows read = watch::readCsvRows(missing, 2, 200);
    EXPECT_EQ(read.status, CsvRows::Status::NotOpened);
    EXPECT_EQ(read.problem, "") << "a missing file is no fault";
}

// A file that is there but cannot be read is taken like one that cannot be
// opened, says why, and is never waited for.
TEST(CsvRowsRead, UnreadableFileIsNotOpenedAndSaysWhy)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps concurrent runs apart. Clearing the directory first means
    // leftovers from an earlier run cannot change the cases.
    const fs::path dir = fs::temp_directory_path() / ("vanta-unreadable-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // A directory named like a CSV file, a FIFO and an ordinary file give the three cases.
    fs::create_directories(dir / "folder.csv");
    ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
    std::ofstream(dir / "sound.csv", std::ios::binary) << "\"a\",\"b\"\r\n";

    struct Case {
        const char* file;
        CsvRows::Status status;
        std::size_t rows;
        const char* problem;
    };
    // The directory case expects the system's error text. The FIFO case expects a fixed text, and
    // an empty problem means the read succeeded.
    const Case cases[] = {
        {"folder.csv", CsvRows::Status::NotOpened, 0, "Is a directory"},
        {"fifo.csv", CsvRows::Status::NotOpened, 0, "not a regular file"},
        {"sound.csv", CsvRows::Status::Read, 1, ""},
    };
    for (const auto& c : cases) {
        // Opening a FIFO for reading blocks until some writer opens it. The read therefore runs on
        // its own thread, so a reader that tried to open the FIFO makes this case fail after five
        // seconds instead of hanging the test.
        auto read = std::async(std::launch::async, [&] { return watch::readCsvRows(dir / c.file, 2, 200); });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << c.file << ": the reader waits on it";
            // Opening the FIFO for writing without blocking releases a blocked reader, so the
            // thread can end and the loop can go on.
            const int unblock = ::open((dir / c.file).c_str(), O_WRONLY | O_NONBLOCK); // gives the reader an end
            read.wait();
            ::close(unblock);
        }
        CsvRows got;
        // An exception from the reader fails only this case, and the loop moves on to the next
        // file.
        try {
            got = read.get();
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.file << ": " << e.what();
            continue;
        }
        EXPECT_EQ(got.status, c.status) << c.file;
        EXPECT_EQ(got.rows.size(), c.rows) << c.file;
        EXPECT_EQ(got.problem, c.problem) << c.file;
    }
    fs::remove_all(dir);
}

} // namespace
