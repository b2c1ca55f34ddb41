/*
 * Tests the helpers behind the alarm dialog: argument parsing, the language check, the list file
 * name check, reading rows from a stream, formatting the opening time, and takeLostList.
 * takeLostList reads a list file and removes it. The stream tests need no files. The takeLostList
 * tests each make a ListFolder, so the bare name resolves in a fresh temporary directory, and they
 * check both the returned rows and removed flag and what is left on disk.
 */
#include "list_folder.h"
#include "watch/alarmpane/lost_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using alarmpane::LostProjector;

TEST(AlarmpaneArguments, TakesTheFirstTwoParameters)
{
    // Only the first two arguments count. With none the path is empty, and a missing language
    // value is empty too, which the dialog takes as English.
    EXPECT_EQ(alarmpane::parseArguments({}).listPath, "");
    const auto args = alarmpane::parseArguments({kListName, "0", "extra"});
    EXPECT_EQ(args.listPath, kListName);
    EXPECT_EQ(args.langText, "0");
    EXPECT_EQ(alarmpane::parseArguments({kListName}).langText, "");
}

TEST(AlarmpaneArguments, LanguageValueIsANumber)
{
    // Japanese is chosen only for a string of one or more zeros and nothing else. A sign, a blank,
    // another digit or an empty value gives English.
    for (const char* japanese : {"0", "00", "000"})
        EXPECT_TRUE(alarmpane::isJapanese(japanese)) << japanese;
    for (const char* english : {"1", "", "01", "2", " 0", "0 ", "x", "-0"})
        EXPECT_FALSE(alarmpane::isJapanese(english)) << english;
}

TEST(AlarmpaneListName, OnlyBareListFileNames)
{
    // The accepted form is exactly ManageFile, fourteen digits and .csv, case-sensitive and with
    // no directory part. Thirteen or fifteen digits, a letter among the digits, or any slash is
    // refused.
    for (const char* good : {"ManageFile20061225143005.csv", "ManageFile00000000000000.csv"})
        EXPECT_TRUE(alarmpane::isListFileName(good)) << good;
    for (const char* bad :
         {"", "ManageFile.csv", "ManageFile2006122514300.csv", "ManageFile200612251430055.csv",
          "ManageFile2006122514300a.csv", "managefile20061225143005.csv", "ManageFile20061225143005.CSV",
          "./ManageFile20061225143005.csv", "/tmp/ManageFile20061225143005.csv", "../ManageFile20061225143005.csv",
          "ManageFile20061225143005.csv/", "x/ManageFile20061225143005.csv", "ProjSetting.csv"})
        EXPECT_FALSE(alarmpane::isListFileName(bad)) << bad;
}

// Feeds the bytes to readLostList through a stream, so rows are checked without touching a file.
std::vector<LostProjector> readList(const std::string& bytes)
{
    std::istringstream in(bytes);
    return alarmpane::readLostList(in);
}

TEST(AlarmpaneReadList, RowsInFileOrder)
{
    using Rows = std::vector<LostProjector>;
    EXPECT_EQ(readList(""), Rows{});
    EXPECT_EQ(readList("\"00:11:22:33:44:55\",\"Hall \"\"A\"\"\"\r\n\"aa\",\"会議室\"\r\n"),
              (Rows{{"00:11:22:33:44:55", "Hall \"A\""}, {"aa", "会議室"}}));
    // A blank line takes a row; further fields are not read; LF and a last
    // line without a line end read the same.
    EXPECT_EQ(readList("\n\"m\",\"n\",\"x\"\n\"p\",\"q\""), (Rows{{"", ""}, {"m", "n"}, {"p", "q"}}));
    // A malformed name leaves the row with its MAC address only.
    EXPECT_EQ(readList("\"m\",\"n\"x\r\n"), (Rows{{"m", ""}}));
}

TEST(AlarmpaneReadList, TwoHundredRowsAtMost)
{
    std::string bytes;
    // 201 rows are written and only the first 200 are kept, so the last row is mac199.
    for (int i = 0; i < 201; ++i)
        bytes += "\"mac" + std::to_string(i) + "\",\"name\"\r\n";
    const auto rows = readList(bytes);
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows.back().mac, "mac199");
}

TEST(AlarmpaneReadList, TooLongLineListsNothing)
{
    // The first line is good, but the second is 1023 bytes long. The whole list comes back empty,
    // where readCsvRows would keep the rows before the long line.
    EXPECT_TRUE(readList("\"a\",\"b\"\r\n" + std::string(1023, 'x') + "\r\n").empty());
}

TEST(AlarmpaneDateTime, ZeroPaddedLocalTime)
{
    std::tm t{};
    t.tm_year = 2006 - 1900;
    // tm_mon counts from zero, so 11 prints as 12. Each field below ten gets a leading zero, so
    // the text is always 19 characters.
    t.tm_mon = 11;
    t.tm_mday = 5;
    t.tm_hour = 4;
    t.tm_min = 3;
    t.tm_sec = 2;
    EXPECT_EQ(alarmpane::makeDateTimeText(t), "2006/12/05 04:03:02");
}

TEST(AlarmpaneTakeList, ReadsAndRemovesTheListFile)
{
    ListFolder folder;
    ListFolder::write(kListName, "\"m1\",\"n1\"\r\n\"m2\",\"n2\"\r\n");
    // The bare name resolves in the ListFolder, the current directory.
    const auto taken = alarmpane::takeLostList(kListName);
    EXPECT_TRUE(taken.removed);
    EXPECT_EQ(taken.rows.size(), 2u);
    EXPECT_FALSE(fs::exists(kListName));

    // The same name again: already gone, nothing to list or remove.
    const auto again = alarmpane::takeLostList(kListName);
    EXPECT_FALSE(again.removed);
    EXPECT_TRUE(again.rows.empty());
}

TEST(AlarmpaneTakeList, LeavesPathsAndOtherFilesAlone)
{
    ListFolder folder;
    fs::create_directory("sub");
    const std::string inSub = std::string("sub/") + kListName;
    const std::string data = "\"m\",\"n\"\r\n";
    ListFolder::write(inSub, data);
    ListFolder::write("ProjSetting.csv", data);
    ListFolder::write(kListName, data); // present, so a refusal is not a mere miss

    // Each argument below points at a real file: by a path to the one in this folder, under a
    // subfolder, or by another name. All are refused without reading, and every file keeps its
    // bytes.
    const std::string absolute = (folder.path() / kListName).string();
    for (const std::string& arg : {inSub, "./" + std::string(kListName), absolute, std::string("ProjSetting.csv")}) {
        const auto taken = alarmpane::takeLostList(arg);
        EXPECT_FALSE(taken.removed) << arg;
        EXPECT_TRUE(taken.rows.empty()) << arg;
    }
    EXPECT_EQ(ListFolder::read(inSub), data);
    EXPECT_EQ(ListFolder::read("ProjSetting.csv"), data);
    EXPECT_EQ(ListFolder::read(kListName), data);
}

TEST(AlarmpaneTakeList, NeverFollowsOrRemovesASymlink)
{
    ListFolder folder;
    const std::string data = "\"secret\",\"x\"\r\n";
    ListFolder::write("target.csv", data);
    // The list name is a link to another file. It is neither read through nor removed, and its
    // target keeps its bytes.
    fs::create_symlink("target.csv", kListName);
    const auto taken = alarmpane::takeLostList(kListName);
    EXPECT_FALSE(taken.removed);
    EXPECT_TRUE(taken.rows.empty());
    EXPECT_TRUE(fs::is_symlink(kListName));
    EXPECT_EQ(ListFolder::read("target.csv"), data);
}

} // namespace
