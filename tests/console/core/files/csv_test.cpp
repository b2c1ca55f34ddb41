/*
 * Tests the CSV helpers that split lines and quote fields, and the file functions that count
 * lines, look for duplicate fields, read a projector's group, and rewrite a file through a scratch
 * file named tmp.csv. File tests run in a temporary working directory from TempCwdTest, and
 * message boxes are checked through ui.boxes. The rewrite tests cover a leftover scratch file, a
 * symlinked scratch name, permission bits, a write stopped by a file-size limit, unreadable files,
 * a missing file, and a scratch name that cannot be removed.
 */
#include "console/core/files/csv.h"
#include "console/core/files/settings.h"
#include "support/cwd_fixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Fields = std::vector<std::string>;

// ---- SplitCsvLine -----------------------------------------------------------

struct SplitCase {
    // Used as the test name through the generator at the instantiation.
    const char* name;
    std::string line;
    Fields fields;
};

class SplitCsv : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCsv, Splits)
{
    EXPECT_EQ(vanta::SplitCsvLine(GetParam().line), GetParam().fields);
}

// An empty line and a lone pair of quotes both give no fields, while two quoted empties give two.
// Text after a closing quote, or a doubled quote in a bare field, makes the whole line one field.
// A quote inside a bare field opens quoting, and a tab separates fields even inside quotes.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitCsv,
    ::testing::Values(
        SplitCase{"bare", "a,,b", {"a", "", "b"}}, SplitCase{"trailing_comma", "a,", {"a", ""}},
        SplitCase{"quoted_comma", "\"a,b\",c", {"a,b", "c"}}, SplitCase{"doubled_quote", "\"a\"\"b\"", {"a\"b"}},
        SplitCase{"two_empty_quoted", "\"\",\"\"", {"", ""}}, SplitCase{"empty_line", "", {}},
        SplitCase{"only_quotes", "\"\"", {}}, SplitCase{"malformed_after_close", "\"ab\"c,d", {"\"ab\"c,d"}},
        SplitCase{"malformed_bare_double", "a\"\"b", {"a\"\"b"}},
        SplitCase{"quote_mid_field_opens", "ab\"c,d\"", {"abc,d"}}, SplitCase{"never_closed", "\"a,b", {"a,b"}},
        SplitCase{"tab_separates", "\"a\tb\"", {"a", "b"}}, SplitCase{"tab_in_bare_field", "a\tb,c", {"a", "b", "c"}},
        SplitCase{"utf8_kept", "\"プロジェクター\",\"グループ\"", {"プロジェクター", "グループ"}},
        SplitCase{"projector_line",
                  "\"PJ1\",\"00-12-34-ab-cd-ef\",\"192.168.0.10\",\"\",\"G1\",\"1\",\"0\",\"1\"",
                  {"PJ1", "00-12-34-ab-cd-ef", "192.168.0.10", "", "G1", "1", "0", "1"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The text is wrapped in quotes and each inner quote is doubled, so ab"c becomes "ab""c".
TEST(Csv, AddCsvQuote)
{
    EXPECT_EQ(vanta::AddCsvQuote("ab\"c"), "\"ab\"\"c\"");
    EXPECT_EQ(vanta::AddCsvQuote(""), "\"\"");
    EXPECT_EQ(vanta::AddCsvQuote("\"\""), "\"\"\"\"\"\"");
}

TEST(Csv, QuoteThenSplitGivesTheTextBack)
{
    for (const std::string text : {"a", "a,b", "\"", "\"\"x\"", ",,,", " lead and trail ", "名前,\"引用\""}) {
        EXPECT_EQ(vanta::SplitCsvLine(vanta::AddCsvQuote(text)), Fields{text}) << text;
    }
    // Empty text quotes to "" and splits to no fields, as in the only_quotes case, so it is
    // checked apart from the loop.
    EXPECT_EQ(vanta::SplitCsvLine(vanta::AddCsvQuote("")), Fields{});
    const Fields row{"a,b", "", "c\"d", "e"};
    EXPECT_EQ(vanta::SplitCsvLine(vanta::joinCsvFields(row)), row);
}

TEST(Csv, OverlongLineIsRefused)
{
    // 32767 characters is the longest line accepted; 32768 throws CsvLineTooLong.
    EXPECT_NO_THROW(vanta::SplitCsvLine(std::string(32767, 'a')));
    EXPECT_THROW(vanta::SplitCsvLine(std::string(32768, 'a')), vanta::CsvLineTooLong);
    // Characters, not bytes: 20000 three-byte characters fit.
    std::string kana;
    for (int i = 0; i < 20000; ++i)
        kana += "あ";
    EXPECT_NO_THROW(vanta::SplitCsvLine(kana));
}

// ---- Files ------------------------------------------------------------------

class CsvFiles : public testsupport::TempCwdTest {
protected:
    static void write(const std::string& path, const std::string& text) { writeFile(path, text); }
    static std::string read(const std::string& path) { return readFile(path); }
    // Builds n CRLF lines of prefix plus a quoted index, so lines(2) gives "x","0" and "x","1".
    static std::string lines(int n, const std::string& prefix = "\"x\",")
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += prefix + "\"" + std::to_string(i) + "\"\r\n";
        return text;
    }
};

TEST_F(CsvFiles, GetCsvLineCount)
{
    // A missing file counts as 0 lines.
    EXPECT_EQ(vanta::GetCsvLineCount(200, "./none.csv"), 0);
    write("./a.csv", lines(199));
    EXPECT_EQ(vanta::GetCsvLineCount(200, "./a.csv"), 199);
    write("./a.csv", lines(200));
    // With a maximum of 200, a file of 200 lines already gives -1, so the count must stay below
    // the maximum.
    EXPECT_EQ(vanta::GetCsvLineCount(200, "./a.csv"), -1);
    write("./a.csv", "a\n\nb\rc"); // empty lines count; any line end
    // "a", the empty line, "b" and "c" make 4.
    EXPECT_EQ(vanta::GetCsvLineCount(200, "./a.csv"), 4);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CsvFiles, ChkCsvDuplicate)
{
    const std::string path = "./ProjSetting.csv";
    EXPECT_FALSE(vanta::ChkCsvDuplicate(0, "PJ1", 200, path)); // no file
    write(path, "\"PJ1\",\"00-aa-bb-cc-dd-ee\",\"10.0.0.1\"\r\n\"PJ2\",\"00-11-22-33-44-55\",\"10.0.0.2\"\r\n\r\n"
                "\"PJ3\",\"00-11-22-33-44-66\",\"10.0.0.3\"\r\n");
    // Field 0 holds the projector name and field 2 the address.
    EXPECT_TRUE(vanta::ChkCsvDuplicate(0, "PJ2", 200, path));
    EXPECT_TRUE(vanta::ChkCsvDuplicate(2, "10.0.0.1", 200, path));
    EXPECT_FALSE(vanta::ChkCsvDuplicate(0, "PJ3", 200, path));               // after the empty line
    EXPECT_FALSE(vanta::ChkCsvDuplicate(1, "00-AA-BB-CC-DD-EE", 200, path)); // case matters
    EXPECT_TRUE(ui.boxes.empty());

    write(path, lines(201));
    // 201 lines is reported as a duplicate, but 200 lines is not.
    EXPECT_TRUE(vanta::ChkCsvDuplicate(0, "nothing", 200, path)); // longer than the table
    write(path, lines(200));
    EXPECT_FALSE(vanta::ChkCsvDuplicate(0, "nothing", 200, path));

    // A line without the field asked for: the error message, then "no duplicate".
    write(path, "\"only\"\r\n");
    EXPECT_FALSE(vanta::ChkCsvDuplicate(2, "x", 200, path));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "Error");
    EXPECT_EQ(ui.boxes[0].title, "Settings");
}

TEST_F(CsvFiles, GetProjGroupName)
{
    std::string group = "unchanged";
    // No file gives true and leaves group unchanged. Success returns false and writes the group,
    // which may be empty.
    EXPECT_TRUE(vanta::GetProjGroupName(0, group));
    write("./ProjSetting.csv", "\"PJ1\",\"m\",\"i\",\"\",\"G1\",\"1\",\"0\",\"1\"\n"
                               "\"PJ2\",\"m\",\"i\",\"\",\"\",\"1\",\"0\",\"1\"\n"
                               "\"short\",\"m\"\n");
    EXPECT_FALSE(vanta::GetProjGroupName(0, group));
    EXPECT_EQ(group, "G1");
    EXPECT_FALSE(vanta::GetProjGroupName(1, group));
    EXPECT_EQ(group, "");
    // Index 7 is past the three lines and gives true without a box. The short line at index 2
    // gives true with an error box.
    EXPECT_TRUE(vanta::GetProjGroupName(7, group));
    EXPECT_TRUE(ui.boxes.empty());
    // LangKind 0 makes the error prompt the Japanese text.
    vanta::settings().LangKind = 0;
    EXPECT_TRUE(vanta::GetProjGroupName(2, group));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].prompt, "エラーが発生しました");
}

TEST_F(CsvFiles, RewriteChangesLinesAndWritesCrLf)
{
    // Lines end with \n, \r and nothing at all, and are still read as three lines.
    write("./data.csv", "\"a\",\"1\"\n\"b\",\"2\"\r\"c\",\"3\"");
    ASSERT_TRUE(vanta::rewriteFileLines("./data.csv", [](std::vector<std::string>& ls) {
        auto f = vanta::SplitCsvLine(ls[1]);
        f[1] = "x,\"y\"";
        ls[1] = vanta::joinCsvFields(f);
        ls.erase(ls.begin());
        ls.push_back(vanta::joinCsvFields({"d", "4"}));
    }));
    // Every written line ends with CRLF, and the field holding a comma and quotes is quoted with
    // its quotes doubled.
    EXPECT_EQ(read("./data.csv"), "\"b\",\"x,\"\"y\"\"\"\r\n\"c\",\"3\"\r\n\"d\",\"4\"\r\n");
    EXPECT_FALSE(fs::exists("./tmp.csv"));
}

TEST_F(CsvFiles, RewriteRemovesStaleScratchInsteadOfAppending)
{
    // A leftover tmp.csv must be cleared first, or its line would end up in the rewritten file.
    write("./tmp.csv", "stale line from an interrupted rewrite\r\n");
    write("./data.csv", "\"a\"\r\n");
    // A null editor keeps the lines as read.
    ASSERT_TRUE(vanta::rewriteFileLines("./data.csv", nullptr));
    EXPECT_EQ(read("./data.csv"), "\"a\"\r\n");
}

TEST_F(CsvFiles, RewriteNeverWritesThroughASymlinkedScratchName)
{
    write("./victim", "precious\n");
    // tmp.csv is made a symlink to victim. The rewrite must leave victim alone and end with
    // tmp.csv no longer a symlink.
    fs::create_symlink(dir_ / "victim", "./tmp.csv");
    write("./data.csv", "\"a\"\r\n");
    ASSERT_TRUE(vanta::replaceFileLines("./data.csv", {"\"b\""}));
    EXPECT_EQ(read("./victim"), "precious\n");
    EXPECT_EQ(read("./data.csv"), "\"b\"\r\n");
    EXPECT_FALSE(fs::is_symlink("./tmp.csv"));
}

TEST_F(CsvFiles, RewriteKeepsPermissionBits)
{
    write("./passwd.dat", "x\r\n");
    // Mode 0600 must still be set after the rewrite replaces the file.
    ASSERT_EQ(chmod("./passwd.dat", 0600), 0);
    ASSERT_TRUE(vanta::replaceFileLines("./passwd.dat", {"y"}));
    struct stat st {};
    ASSERT_EQ(stat("./passwd.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(CsvFiles, FailingWriteLeavesTheDataFileIntact)
{
    const std::string original = lines(50);
    write("./data.csv", original);
    // Let the file-size limit make the scratch write fail half-way (EFBIG).
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that going over the limit fails the write with EFBIG instead of ending
    // the process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 100 bytes is less than the 50 lines already written, so the scratch write fails part-way.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = vanta::rewriteFileLines("./data.csv", [](std::vector<std::string>& ls) { ls.push_back("more"); });
    // The limit and handler are restored before the checks, which read and rewrite files again.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(read("./data.csv"), original);
    // The scratch file is gone too, and the next rewrite works.
    EXPECT_FALSE(fs::exists("./tmp.csv"));
    EXPECT_TRUE(vanta::rewriteFileLines("./data.csv", nullptr));
}

// A data file that is there but cannot be read to its end is neither an empty
// file nor the part read before the failure: the readers show the general
// error message, and a rewrite leaves it alone.
TEST_F(CsvFiles, UnreadableFileIsNeitherEmptyNorShort)
{
    const struct {
        const char* name;
        void (*make)(const char* path);
    } cases[] = {
        // Every read of it fails with an I/O error.
        {"ReadFails", [](const char* path) { ASSERT_EQ(::symlink("/proc/self/mem", path), 0); }},
        // Opening it for reading would wait for a writer forever.
        {"PipeWithoutWriter", [](const char* path) { ASSERT_EQ(::mkfifo(path, 0600), 0); }},
    };
    // LangKind 1 makes the error prompts the English "Error".
    vanta::settings().LangKind = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("./ProjSetting.csv");
        c.make("./ProjSetting.csv");
        // Boxes are cleared per case so the count of two belongs to this case alone.
        ui.boxes.clear();

        EXPECT_FALSE(vanta::readTextLines("./ProjSetting.csv").has_value());
        EXPECT_EQ(vanta::GetCsvLineCount(200, "./ProjSetting.csv"), 0);
        EXPECT_FALSE(vanta::ChkCsvDuplicate(1, "x", 200, "./ProjSetting.csv"));
        ASSERT_EQ(ui.boxes.size(), 2u);
        for (const auto& box : ui.boxes) {
            EXPECT_EQ(box.prompt, "Error");
            EXPECT_EQ(box.title, "Settings");
        }
        // The rewrite is refused, and the path keeps its own type, symlink or pipe, so it was not
        // replaced.
        EXPECT_FALSE(vanta::rewriteFileLines("./ProjSetting.csv", [](std::vector<std::string>& l) { l.clear(); }));
        EXPECT_EQ(fs::symlink_status("./ProjSetting.csv").type(),
                  c.name == std::string("ReadFails") ? fs::file_type::symlink : fs::file_type::fifo);
    }
}

TEST_F(CsvFiles, RewriteOfMissingFileFailsWithoutCreatingIt)
{
    // A rewrite must not create the file it was asked to change.
    EXPECT_FALSE(vanta::rewriteFileLines("./missing.csv", nullptr));
    EXPECT_FALSE(fs::exists("./missing.csv"));
}

TEST_F(CsvFiles, ScratchThatCannotBeRemovedStopsTheRewrite)
{
    write("./data.csv", "\"a\"\r\n");
    // A directory named tmp.csv cannot be cleared as a scratch file, so the rewrite fails and
    // data.csv keeps its line.
    fs::create_directory("./tmp.csv");
    EXPECT_FALSE(vanta::replaceFileLines("./data.csv", {"\"b\""}));
    EXPECT_EQ(read("./data.csv"), "\"a\"\r\n");
}

} // namespace
