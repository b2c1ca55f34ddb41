/*
 * Tests the platform's line splitting and reading. splitLines cuts a whole text at CR LF, LF or a
 * lone CR, while readLine (from a stream buffer) and nextLine (from a string with a moving
 * position) hand out one line at a time with a LineEnd tag. The parameterized cases run both
 * readers over the same text and limit and require identical reads. This keeps the two in step on
 * line ends, the length limit and embedded NULs. A line longer than the limit comes in Cut pieces,
 * text without a final line end is Unended, and None stops the loop.
 */
#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::LineEnd;
using Lines = std::vector<std::string>;

TEST(TextLines, SplitAcceptsEveryLineEnd)
{
    EXPECT_EQ(platform::splitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(platform::splitLines("a\r\n"), Lines{"a"});
    EXPECT_EQ(platform::splitLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(platform::splitLines("a\n\rb"), (Lines{"a", "", "b"})); // LF CR is two line ends
    // A lone line end yields one empty line, while an empty text yields no line at all.
    EXPECT_EQ(platform::splitLines("\n"), Lines{""});
    EXPECT_EQ(platform::splitLines(""), Lines{});
    EXPECT_EQ(platform::splitLines("last"), Lines{"last"});
}

// Every read of a text, as the stream reader and the in-memory reader give it.
using Reads = std::vector<std::pair<std::string, LineEnd>>;

Reads readStream(const std::string& text, std::size_t limit)
{
    std::istringstream in(text);
    Reads reads;
    std::string line;
    // readLine takes a stream buffer, so it reads straight from the istringstream's buffer; the
    // loop ends at the first None.
    for (LineEnd end; (end = platform::readLine(*in.rdbuf(), line, limit)) != LineEnd::None;)
        reads.emplace_back(line, end);
    return reads;
}

Reads readText(const std::string& text, std::size_t limit)
{
    Reads reads;
    // pos is the offset of the next unread character; nextLine moves it past each line and its
    // line end, and the line is copied into a string before it is stored.
    std::size_t pos = 0;
    std::string_view line;
    for (LineEnd end; (end = platform::nextLine(text, pos, line, limit)) != LineEnd::None;)
        reads.emplace_back(std::string(line), end);
    return reads;
}

// One case: a display name, the input, the limit in characters, and the exact reads both readers
// must give.
struct ReadCase {
    const char* name;
    std::string text;
    std::size_t limit;
    Reads reads;
};

class LineReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineReads, StreamAndTextAgree)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(readStream(c.text, c.limit), c.reads);
    EXPECT_EQ(readText(c.text, c.limit), c.reads);
}

// The last argument names each instance after the case's name field, so a failure shows which case
// broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReads,
    ::testing::Values(
        ReadCase{
            "LastLineWithoutEnd", "a\r\nbc", platform::kNoLineLimit, {{"a", LineEnd::Ended}, {"bc", LineEnd::Unended}}},
        ReadCase{"CrLfSplitNowhere",
                 "a\r\r\nb\n",
                 platform::kNoLineLimit,
                 {{"a", LineEnd::Ended}, {"", LineEnd::Ended}, {"b", LineEnd::Ended}}},
        // A line that fills the limit exactly still reaches its line end.
        ReadCase{"ExactlyTheLimit", "abc\r\nd", 3, {{"abc", LineEnd::Ended}, {"d", LineEnd::Unended}}},
        ReadCase{"ExactlyTheLimitAtTheEnd", "abc", 3, {{"abc", LineEnd::Unended}}},
        // A longer one comes in pieces; the piece that meets the line end says so.
        ReadCase{"LongerComesInPieces",
                 "abcdefg\nh",
                 3,
                 {{"abc", LineEnd::Cut}, {"def", LineEnd::Cut}, {"g", LineEnd::Ended}, {"h", LineEnd::Unended}}},
        ReadCase{"CutJustBeforeTheLineEnd", "abcd\r\n", 3, {{"abc", LineEnd::Cut}, {"d", LineEnd::Ended}}},
        ReadCase{"NulIsAnOrdinaryCharacter",
                 std::string("a\0b\n", 4),
                 platform::kNoLineLimit,
                 {{std::string("a\0b", 3), LineEnd::Ended}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TextLines, AFolderOpenedAsAFileFailsInsteadOfThrowing)
{
    // A folder may open as a file here with only the read failing; readLine must then return
    // Failed rather than throw or hang.
    std::ifstream in(std::filesystem::temp_directory_path(), std::ios::binary);
    if (!in.is_open())
        GTEST_SKIP() << "this system does not open folders as files";
    std::string line;
    EXPECT_EQ(platform::readLine(*in.rdbuf(), line), LineEnd::Failed);
}

} // namespace
