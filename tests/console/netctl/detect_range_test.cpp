// The detection ranges: what the load makes of the file, what the save refuses
// (the box it stops at and the message it shows), and the 16 lines it writes.
#include "console/netctl/detect_range_file.h"
#include "support/cwd_fixture.h"
#include "support/read_override.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vanta;

// Builds a row from its enable flag and five boxes; the cases treat boxes 0 to 2 as the network
// part and boxes 3 and 4 as the start and end host.
DevRangeRow row(int enable, std::array<std::string, 5> ip)
{
    return DevRangeRow{enable, std::move(ip)};
}

// The English prompts the save's checks show; each case below expects exactly one of them or none.
constexpr const char* kRangeEn = "Please check the entered IP address.Unable to use the digit except 001-254.";
constexpr const char* kExampleEn = "Please check the entered IP address (for example, 192.168.0.1).";
constexpr const char* kOrderEn = "Please enter End IP address bigger than Start IP address.";

// The relative file names below resolve in the fixture's temporary folder, dir_, whose permissions
// some cases change and then restore.
class DetectRangeTest : public testsupport::TempCwdTest {};

// The longest line the library reads: 1023 characters.
const std::string kLongestLine = "0,,,,,," + std::string(1016, 'n');

TEST_F(DetectRangeTest, SaveChecksStopAtTheFirstFaultWithItsMessage)
{
    struct Case {
        const char* what;
        std::vector<DevRangeRow> rows; // rows 0.. ; the rest blank and disabled
        // The row and box of the first fault, or nullopt when every row passes.
        std::optional<DevRangeFault> fault;
        std::string prompt; // English
        // The box's title; it is empty in the one case, a disabled row holding a letter, where the
        // box shows no title of its own.
        std::string title;
    };
    // The cases show the order of checks. On a ticked row, an empty box, a letter, a double-byte
    // digit or four digits gives the example message. Values out of range (255 first, 256, host 0)
    // give the range message. An end host below the start, compared as numbers, gives the order
    // message, so 9 to 10 passes. Disabled or greyed (2) rows pass when blank but still fail the
    // range check on what they hold.
    const std::vector<Case> cases = {
        {"valid ticked row, equal hosts", {row(1, {"192", "168", "0", "10", "10"})}, std::nullopt, "", ""},
        {"leading zero accepted", {row(1, {"010", "0", "255", "001", "254"})}, std::nullopt, "", ""},
        {"blank disabled rows pass", {row(0, {"", "", "", "", ""})}, std::nullopt, "", ""},
        {"ticked row, empty box", {row(1, {"192", "", "0", "1", "2"})}, DevRangeFault{0, 1}, kExampleEn, "Settings"},
        {"ticked row, letter", {row(1, {"19a", "1", "0", "1", "2"})}, DevRangeFault{0, 0}, kExampleEn, "Settings"},
        {"ticked row, four digits",
         {row(1, {"1", "1", "0", "0001", "2"})},
         DevRangeFault{0, 3},
         kExampleEn,
         "Settings"},
        {"ticked row, double-byte digit",
         {row(1, {"1", "１", "0", "1", "2"})},
         DevRangeFault{0, 1},
         kExampleEn,
         "Settings"},
        {"ticked row, first octet 255",
         {row(1, {"255", "1", "0", "1", "2"})},
         DevRangeFault{0, 0},
         kRangeEn,
         "Settings"},
        {"ticked row, 256 in octet 2 passes the octet check, not the range",
         {row(1, {"10", "256", "0", "1", "2"})},
         DevRangeFault{0, 1},
         kRangeEn,
         "Settings"},
        {"ticked row, host 0", {row(1, {"10", "0", "0", "0", "2"})}, DevRangeFault{0, 3}, kRangeEn, "Settings"},
        {"ticked row, start after end, compared as numbers",
         {row(1, {"10", "0", "0", "20", "9"})},
         DevRangeFault{0, 4},
         kOrderEn,
         "Settings"},
        {"start 9 end 10 is an order text-wise wrong but numerically right",
         {row(1, {"10", "0", "0", "9", "10"})},
         std::nullopt,
         "",
         ""},
        {"disabled row, letter: no title of its own",
         {row(0, {"", "x", "", "", ""})},
         DevRangeFault{0, 1},
         kRangeEn,
         ""},
        {"disabled row, 0 in the first box fails the range check",
         {row(0, {"0", "", "", "", ""})},
         DevRangeFault{0, 0},
         kRangeEn,
         "Settings"},
        {"greyed row counts as disabled", {row(2, {"", "", "", "", ""})}, std::nullopt, "", ""},
        {"rows checked in order",
         {row(0, {"", "", "", "", ""}), row(1, {"", "", "", "", ""}), row(0, {"x", "", "", "", ""})},
         DevRangeFault{1, 0},
         kExampleEn,
         "Settings"},
        {"range check of a row before the next row",
         {row(1, {"10", "0", "300", "1", "1"}), row(0, {"x", "", "", "", ""})},
         DevRangeFault{0, 2},
         kRangeEn,
         "Settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the single box counted belongs to this case only.
        ui.boxes.clear();
        // Value-initialised, so every row after the case's own is blank with flag 0.
        DevRangeRows rows{};
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            rows[i] = c.rows[i];
        // The result names only the first fault; exactly one box means the checks stopped there.
        EXPECT_EQ(checkDevRangeRows(rows), c.fault);
        if (c.fault) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].prompt, c.prompt);
            EXPECT_EQ(ui.boxes[0].title, c.title);
        } else {
            EXPECT_TRUE(ui.boxes.empty());
        }
    }
}

TEST_F(DetectRangeTest, OctetCheckMessagesInJapanese)
{
    // LangKind 0 selects the Japanese prompts; the title stays "Settings".
    settings().LangKind = 0;
    // Returns true when it rejects the text and shows a box: the three true results below leave
    // the three boxes, in call order.
    EXPECT_TRUE(CheckIPStrByParts("", false));
    EXPECT_TRUE(CheckIPStrByParts("1.", false));
    // The second argument decides 255: with true it is rejected, and with false it passes with no
    // box; 254 passes with true.
    EXPECT_TRUE(CheckIPStrByParts("255", true));
    EXPECT_FALSE(CheckIPStrByParts("255", false));
    EXPECT_FALSE(CheckIPStrByParts("254", true));
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].prompt, "IPアドレスを入力してください");
    EXPECT_EQ(ui.boxes[1].prompt, "入力値が異常です");
    EXPECT_EQ(ui.boxes[2].prompt, "IPアドレスとして、1～254以外は設定できません。");
    EXPECT_EQ(ui.boxes[2].title, "Settings");
}

// Each of the first 16 lines fills its row with the fields the library's
// search cuts off it, and the reading goes on past a line that gave fewer
// than six or whose flag the row cannot show: a range after such a line is
// one the search probes.
TEST_F(DetectRangeTest, LoadFillsEachRowAsTheSearchReadsItsLineAndReadsOn)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string file;
        std::vector<DevRangeRow> expected;
    };
    // Seventeen lines, each with its own host number, to show that only the first 16 fill rows.
    std::string seventeen;
    for (int i = 1; i <= 17; ++i)
        seventeen += "1,10,0,0," + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    std::vector<DevRangeRow> sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.push_back(row(1, {"10", "0", "0", std::to_string(i), std::to_string(i)}));
    const DevRangeRow blank = row(0, {"", "", "", "", ""});
    const DevRangeRow later = row(1, {"10", "0", "1", "1", "9"}); // "1,10,0,1,1,9"
    // The load's rules, traced: fields past the sixth are dropped. Flags are read as whole numbers
    // (01, " 1 " and +1 give 1, while 1.0, −1 and 10 leave the row not ticked). Octets with
    // blanks, a sign or extra digits show their value (0010 gives 10), while 010, 001 and
    // non-octets stay as written. A NUL ends the line.
    const std::vector<Case> cases = {
        {"fields as they stand, flags 0 1 2",
         "1,010,0,0,1,9\r\n0,,,,,\r\n2,1,2,3,4,5,extra\r\n",
         {row(1, {"010", "0", "0", "1", "9"}), blank, row(2, {"1", "2", "3", "4", "5"})}},
        {"an empty line fills no field",
         "1,10,0,0,1,9\r\n\r\n1,10,0,1,1,9\r\n",
         {row(1, {"10", "0", "0", "1", "9"}), blank, later}},
        {"a 17th line is never read", seventeen, sixteen},
        {"a short line fills what it gave",
         "1,10,0,0,1,9\r\n1,11,12\r\n1,10,0,1,1,9\r\n",
         {row(1, {"10", "0", "0", "1", "9"}), row(1, {"11", "12", "", "", ""}), later}},
        {"a flag the row cannot show: not ticked, as the search passes it over",
         "3,10,0,0,1,9\r\nx,,,,,\r\n1,10,0,1,1,9\r\n",
         {row(0, {"10", "0", "0", "1", "9"}), blank, later}},
        {"the flag read as a whole number",
         "01,10,0,0,1,9\r\n 1 ,10,0,0,1,9\r\n+1,10,0,0,1,9\r\n002,,,,,\r\n-0,,,,,\r\n1.0,10,0,0,1,9\r\n",
         {row(1, {"10", "0", "0", "1", "9"}), row(1, {"10", "0", "0", "1", "9"}), row(1, {"10", "0", "0", "1", "9"}),
          row(2, {"", "", "", "", ""}), blank, row(0, {"10", "0", "0", "1", "9"})}},
        {"a flag out of 0 to 2 as a number",
         "1,10,0,0,1,9\r\n-1,10,0,0,1,9\r\n10,,,,,\r\n1,10,0,1,1,9\r\n",
         {row(1, {"10", "0", "0", "1", "9"}), row(0, {"10", "0", "0", "1", "9"}), blank, later}},
        {"octets a box cannot hold as typed show their value",
         "1,127,0,6,0010,0012\r\n1, 10,+0,00 ,1,\t9\r\n",
         {row(1, {"127", "0", "6", "10", "12"}), row(1, {"10", "0", "0", "1", "9"})}},
        {"octets a box holds as typed stay as they stand",
         "0,010,00,0,001,x\r\n",
         {row(0, {"010", "00", "0", "001", "x"})}},
        {"what is no octet, or too large a one, stays whole",
         "0,1000,-1,abcd,99999999999,1 0\r\n",
         {row(0, {"1000", "-1", "abcd", "99999999999", "1 0"})}},
        {"a NUL ends the line, as the library reads it",
         "1,127,0\0,7,1,3\r\n1,10,0,1,1,9\r\n"s,
         {row(1, {"127", "0", "", "", ""}), later}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, so no line from an earlier case is left.
        writeFile(kDevRangeFile, c.file);
        DevRangeRows expected{};
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            expected[i] = c.expected[i];
        const DevRangeRows read = loadDevRangeSetting().rows;
        // Checked row by row over all kRangeRows, so a failure names its row; rows the case does
        // not list must be blank.
        for (std::size_t i = 0; i < platform::kRangeRows; ++i) {
            EXPECT_EQ(read[i].enable, expected[i].enable) << "row " << i;
            EXPECT_EQ(read[i].ip, expected[i].ip) << "row " << i;
        }
    }
    // Without the file, every row stays at its default and no box is shown.
    std::filesystem::remove(kDevRangeFile);
    EXPECT_EQ(loadDevRangeSetting().rows, DevRangeRows{});
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DetectRangeTest, UntouchedLinesStayOnlyWhenTheLibraryReadsThemAsShown)
{
    const std::string file = "01,192,168,0,1,9\r\n"
                             "1,127,0,6,0010,0012\r\n"
                             "2,1,2,3,4,5,extra\r\n"
                             " 0 ,+10, 0,0,1,9\r\n"
                             " 1, 10,\t0,0,1,9,a note\r\n" +
                             kLongestLine + "\r\n";
    writeFile(kDevRangeFile, file);
    DevRangeLoad load = loadDevRangeSetting();
    std::string blanks;
    // The file had six lines, so rows 6 onward are written as blank "0,,,,," lines.
    for (std::size_t i = 6; i < platform::kRangeRows; ++i)
        blanks += "0,,,,,\r\n";
    // The load is passed back so the write can compare each row with the line it came from and
    // keep that line when the library would read it as the row shows.
    ASSERT_TRUE(writeDevRangeSetting(load.rows, load));
    // Blanks before a field and what follows the sixth the library passes
    // over, up to the longest line it reads; a flag or an octet it would read
    // otherwise than the row shows takes the row's plain form.
    EXPECT_EQ(readFile(kDevRangeFile), "1,192,168,0,1,9\r\n"
                                       "1,127,0,6,10,12\r\n"
                                       "2,1,2,3,4,5,extra\r\n"
                                       "0,10,0,0,1,9\r\n"
                                       " 1, 10,\t0,0,1,9,a note\r\n" +
                                           kLongestLine + "\r\n" + blanks);

    // Only the rows the operator changed take the window's form.
    writeFile(kDevRangeFile, file);
    load = loadDevRangeSetting();
    DevRangeRows edited = load.rows;
    edited[1].ip[4] = "20";
    edited[3].enable = 1;
    edited[6] = row(1, {"10", "0", "1", "1", "5"});
    ASSERT_TRUE(writeDevRangeSetting(edited, load));
    std::string expected = "1,192,168,0,1,9\r\n"
                           "1,127,0,6,10,20\r\n"
                           "2,1,2,3,4,5,extra\r\n"
                           "1,10,0,0,1,9\r\n"
                           " 1, 10,\t0,0,1,9,a note\r\n" +
                           kLongestLine + "\r\n" + "1,10,0,1,1,5\r\n";
    for (std::size_t i = 7; i < platform::kRangeRows; ++i)
        expected += "0,,,,,\r\n";
    EXPECT_EQ(readFile(kDevRangeFile), expected);

    // A line the load could not use all of is no line to keep.
    writeFile(kDevRangeFile, "0,11,12\r\n");
    load = loadDevRangeSetting();
    ASSERT_TRUE(writeDevRangeSetting(load.rows, load));
    // The three-field line comes back padded to six fields; the 14 characters are "0,11,12,,,",
    // its CR LF and the start of the next blank line.
    EXPECT_EQ(readFile(kDevRangeFile).substr(0, 14), "0,11,12,,,\r\n0,");
}

TEST_F(DetectRangeTest, SaveWritesSixteenUnquotedLinesAndLeavesNoScratch)
{
    // A leftover tmp.csv must be gone after the save, whatever it held.
    writeFile("tmp.csv", "stale");
    std::string seventeen;
    for (int i = 1; i <= 17; ++i)
        seventeen += "1,10,0,0,1," + std::to_string(i) + "\r\n";
    // Seventeen lines on disk: the load reads 16, so the save writes 16 and the 17th is dropped.
    writeFile(kDevRangeFile, seventeen);
    const DevRangeLoad load = loadDevRangeSetting();
    DevRangeRows rows = load.rows;
    rows[1] = row(0, {"", "", "", "", ""});
    // Written unquoted and as typed, with the leading zero kept and empty boxes as empty fields:
    // "2,010,1,,,".
    rows[2] = row(2, {"010", "1", "", "", ""});
    ASSERT_TRUE(writeDevRangeSetting(rows, load));
    std::string expected = "1,10,0,0,1,1\r\n0,,,,,\r\n2,010,1,,,\r\n";
    for (int i = 4; i <= 16; ++i)
        expected += "1,10,0,0,1," + std::to_string(i) + "\r\n";
    EXPECT_EQ(readFile(kDevRangeFile), expected);
    EXPECT_FALSE(std::filesystem::exists("tmp.csv"));
}

// What stands under the file's name decides, as the library's search reads
// it, whether the window reads the file at all: what the search does not
// read shows in no row, the window says why as it opens, and a save never
// replaces it. The console runs as an operator's account would: the file's
// permission bits hold.
TEST_F(DetectRangeTest, AFileTheSearchDoesNotReadShowsInNoRowAndNoSaveReplacesIt)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::function<void()> make; // puts it under ./DevRangeSetting.csv
        std::string opening{};      // the message as the window opens; "" none: the file is read
        std::string refused{};      // the message of the save refused
        int lang = 1;
    };
    const std::string ranges = "1,10,0,0,1,9\r\n1,10,0,1,1,9\r\n";
    // Makes a case's setup that writes the given text as the file.
    const auto file = [](std::string text) { return [text] { writeFile(kDevRangeFile, text); }; };
    // Removes every permission bit; this blocks the read only because the case runs without the
    // read override, as an operator's account would.
    const auto unreadable = [&] {
        writeFile(kDevRangeFile, ranges);
        std::filesystem::permissions(kDevRangeFile, std::filesystem::perms::none);
    };
    const std::string longLine = "0,,,,,," + std::string(1017, 'n'); // 1024 characters
    const std::string shortenLine2 =
        "./DevRangeSetting.csv has a line longer than 1023 characters (line 2), so its detection ranges cannot be "
        "shown here and the projector search does not read it. Shorten line 2 of ./DevRangeSetting.csv to 1023 "
        "characters or fewer.";
    const std::string shortenLine2Refused =
        "./DevRangeSetting.csv has a line longer than 1023 characters (line 2), so the detection ranges cannot be "
        "saved there and the projector search does not read it. Shorten line 2 of ./DevRangeSetting.csv to 1023 "
        "characters or fewer, then open this window again.";
    // Sixteen readable lines, so the long line after them is the 17th and the load never reaches
    // it.
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += "1,10,0,0,1,9\r\n";
    const std::vector<Case> cases = {
        {.what = "nothing", .make = [] {}},
        {.what = "a file", .make = file(ranges)},
        {.what = "lines of 1023 characters", .make = file("1,10,0,0,1,9\r\n" + kLongestLine + "\r\n" + kLongestLine)},
        {.what = "a long line after the sixteenth, which is never read", .make = file(sixteen + longLine + "\r\n")},
        {.what = "a line of 1024 characters",
         .make = file("1,10,0,0,1,9\r\n" + longLine + "\r\n1,10,0,1,1,9\r\n"),
         .opening = shortenLine2,
         .refused = shortenLine2Refused},
        {.what = "the last line of 1024 characters without a line end",
         .make = file("1,10,0,0,1,9\r\n" + longLine),
         .opening = shortenLine2,
         .refused = shortenLine2Refused},
        {.what = "a line whose length lies after a NUL",
         .make = file("1,10,0,0,1,9\r\n1,10,0,1,1,9\0"s + std::string(1100, 'n') + "\r\n"),
         .opening = shortenLine2,
         .refused = shortenLine2Refused},
        {.what = "a line of 1024 characters, in Japanese",
         .make = file("1,10,0,0,1,9\r\n" + longLine + "\r\n"),
         .opening = "./DevRangeSetting.csv の 2 行目が 1023 文字を超えているため、検出範囲を表示できません。"
                    "プロジェクターの検索もこのファイルを読みません。./DevRangeSetting.csv の 2 行目を 1023 "
                    "文字以内にしてください。",
         .refused = "./DevRangeSetting.csv の 2 行目が 1023 文字を超えているため、検出範囲を保存できません。"
                    "プロジェクターの検索もこのファイルを読みません。./DevRangeSetting.csv の 2 行目を 1023 "
                    "文字以内にしてから、この画面を開き直してください。",
         .lang = 0},
        {.what = "a file the console may not read",
         .make = unreadable,
         .opening = "./DevRangeSetting.csv cannot be read, so its detection ranges cannot be shown here and the "
                    "projector search does not read it. Check the permissions of ./DevRangeSetting.csv.",
         .refused = "./DevRangeSetting.csv cannot be read, so the detection ranges cannot be saved there and the "
                    "projector search does not read it. Check the permissions of ./DevRangeSetting.csv, then open "
                    "this window again."},
        {.what = "a file the console may not read, in Japanese",
         .make = unreadable,
         .opening = "./DevRangeSetting.csv を読み取れないため、検出範囲を表示できません。プロジェクターの検索もこの"
                    "ファイルを読みません。./DevRangeSetting.csv のアクセス権を確認してください。",
         .refused = "./DevRangeSetting.csv を読み取れないため、検出範囲を保存できません。プロジェクターの検索もこの"
                    "ファイルを読みません。./DevRangeSetting.csv のアクセス権を確認してから、この画面を開き直して"
                    "ください。",
         .lang = 0},
        {.what = "a name the program folder will not look up",
         .make =
             [&] {
                 writeFile(kDevRangeFile, ranges);
                 // Without the execute bit, the folder's entries cannot be looked up, so the file
                 // cannot be opened though its own bits allow it; the message then points to the
                 // folder.
                 std::filesystem::permissions(dir_,
                                              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
             },
         .opening = "./DevRangeSetting.csv cannot be read, so its detection ranges cannot be shown here and the "
                    "projector search does not read it. Check the permissions of the program folder.",
         .refused = "./DevRangeSetting.csv cannot be read, so the detection ranges cannot be saved there and the "
                    "projector search does not read it. Check the permissions of the program folder, then open "
                    "this window again."},
        {.what = "a folder",
         .make = [] { std::filesystem::create_directory(kDevRangeFile); },
         .opening = "./DevRangeSetting.csv is a folder, not a regular file, so its detection ranges cannot be shown "
                    "here and the projector search does not read it. Move ./DevRangeSetting.csv away.",
         .refused = "./DevRangeSetting.csv is a folder, not a regular file, so the detection ranges cannot be saved "
                    "there and the projector search does not read it. Move ./DevRangeSetting.csv away, then save "
                    "the ranges again."},
    };
    DevRangeRows typed{};
    typed[0] = row(1, {"10", "0", "2", "1", "9"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the opening and the refusal messages follow this setting; lang is cast to the
        // setting's 16-bit type.
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        {
            // Only inside this scope do the file's permission bits apply to the console's reads.
            const testsupport::WithoutReadOverride asOperator;
            c.make();
            const DevRangeLoad load = loadDevRangeSetting();
            // A message is expected exactly when the load marks the file as not read.
            EXPECT_EQ(load.file.notRead(), !c.opening.empty());
            if (c.opening.empty()) {
                const bool any = std::filesystem::exists(kDevRangeFile);
                // Every readable file starts with the line "1,10,0,0,1,9"; with no file the first
                // row keeps its default.
                EXPECT_EQ(load.rows[0], any ? row(1, {"10", "0", "0", "1", "9"}) : DevRangeRow{});
                std::filesystem::remove(kDevRangeFile);
                // A file that was read needs no refusal checks; it is removed so the next case
                // starts without it.
                continue;
            }
            EXPECT_EQ(load.rows, DevRangeRows{});
            EXPECT_EQ(devRangeNotReadMessage(load, c.lang), c.opening);
            // Saving the typed row must fail for a file that was not read, and the refusal message
            // differs from the opening one.
            EXPECT_FALSE(writeDevRangeSetting(typed, load));
            EXPECT_EQ(devRangeSaveFailedMessage(load, c.lang), c.refused);
        }
        // Restored after the scope so the checks below and the next case can reach the folder's
        // contents again.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        EXPECT_FALSE(std::filesystem::exists("tmp.csv"));
        // A refused save must leave the folder empty, or the file's first line as it was.
        if (std::filesystem::is_directory(kDevRangeFile))
            EXPECT_TRUE(std::filesystem::is_empty(kDevRangeFile));
        else
            EXPECT_EQ(readFile(kDevRangeFile).substr(0, 14), "1,10,0,0,1,9\r\n") << "the file was replaced";
        // remove_all, because in the folder case the name is a directory.
        std::filesystem::remove_all(kDevRangeFile);
    }
    // No load or refused save in these cases showed a box; their texts come from the message
    // functions instead.
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace
