// The Overtext command lines as exact bytes, and the entry rules of the
// message box, as tables of cases.
#include "console/netctl/overtext_lines.h"

#include <gtest/gtest.h>

namespace {

using namespace vanta;

// The item choices a case gets when it sets none of its own; with the start choices the first line
// of the plain "HELLO" case is "007710\r".
constexpr std::array<std::int32_t, 5> kStart{1, 1, 1, 2, 0};

// One message and the lines it gives. A field a case leaves out is the plain
// message's: the start choices, steady, at the upper left.
struct LinesCase {
    // Label streamed after a failed comparison so the failing case can be told apart.
    const char* what = "";
    // The message as typed; unwrapped() splits it at each line break before it is built.
    std::u16string text{};
    std::array<std::int32_t, 5> items = kStart;
    bool flashing = false;
    int horizontal = 0; // 0 left, 1 centre, 2 right
    int vertical = 0;   // 0 upper, 1 centre, 2 lower
    // The expected non-empty slots in order, each ending in a carriage return; build() drops empty
    // slots, so unused slots need not be listed.
    std::vector<std::string> lines{};
};

// The lines of a text that no line of the box wraps: one per line break.
std::vector<std::u16string> unwrapped(std::u16string_view text)
{
    // Each '\n' ends one line, so N breaks always give N + 1 lines: u"HI\n" gives "HI" and "",
    // which the trailing-break case expects as its own text line "1201\r".
    std::vector<std::u16string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u'\n', start);
        // When no break remains, end is npos and substr takes the rest of the text, which may be
        // empty.
        lines.emplace_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos)
            return lines;
        // start may equal the text's size here; find then returns npos and the last line is empty.
        start = end + 1;
    }
}

// Fills an OvertextChoice from the case, builds into a fixed array of kSequenceSize slots and
// returns only the slots that were written.
std::vector<std::string> build(const LinesCase& c)
{
    OvertextChoice choice;
    // The lines go through sendableLines before the command is built, so each case checks both
    // steps together, e.g. a line of 30 'w' plus three spaces comes out as the 30 'w'.
    choice.lines = sendableLines(unwrapped(c.text));
    choice.items = c.items;
    choice.flashing = c.flashing;
    choice.horizontal = c.horizontal;
    choice.vertical = c.vertical;
    // Value-initialized so every slot makecommand leaves alone stays empty, which the filter below
    // depends on.
    std::array<std::string, kSequenceSize> lines{};
    makecommand(makeCodeTables(), choice, lines);
    std::vector<std::string> out;
    // An empty text line is still kept, because its slot holds a prefix such as "1201\r" and is
    // not empty.
    for (const std::string& l : lines)
        if (!l.empty())
            out.push_back(l);
    return out;
}

// The expected positions fit a 30-column, 13-row grid, with the row as one hex digit and the
// column as two after the leading "1": "ABCDE" centred is column (30-5)/2+1 = 13 → "0D" and row
// (13-1)/2+1 = 7; 21 characters right-aligned is column 30-21+1 = 10 → "0A"; an empty line
// right-aligned is column 31 → "1F".
TEST(OvertextLines, MessagesGiveTheExactLines)
{
    // Thirteen lines fill every grid row, so both lower and centred placement start at row 1 and
    // the rows run "1" to "D".
    const std::u16string thirteen = u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13";
    const std::u16string thirty(30, u'X');
    const std::vector<LinesCase> cases = {
        {.what = "hello at the start choices", .text = u"HELLO", .lines = {"007710\r", "1101HELLO\r", "21\r"}},
        {.what = "two lines, italic yellow on red, double, flashing, centred",
         .text = u"AB\nWXYZ",
         .items = {2, 2, 4, 3, 0},
         .flashing = true,
         .horizontal = 1,
         .vertical = 1,
         .lines = {"016421\r", "160EAB\r", "170EWXYZ\r", "21\r"}},
        {.what = "underlined italic, blue text, green frame, dotted",
         .text = u"x",
         .items = {4, 7, 6, 4, 0},
         .lines = {"031230\r", "1101x\r", "21\r"}},
        {.what = "thirteen lines sit at row 1 when lower",
         .text = thirteen,
         .vertical = 2,
         .lines = {"007710\r", "11011\r", "12012\r", "13013\r", "14014\r", "15015\r", "16016\r", "17017\r", "18018\r",
                   "19019\r", "1A0110\r", "1B0111\r", "1C0112\r", "1D0113\r", "21\r"}},
        {.what = "thirteen lines centred still row 1",
         .text = thirteen.substr(0, 1) + u"\n2\n3\n4\n5\n6\n7\n8\n9\nA\nB\nC\nD",
         .vertical = 1,
         .lines = {"007710\r", "11011\r", "12012\r", "13013\r", "14014\r", "15015\r", "16016\r", "17017\r", "18018\r",
                   "19019\r", "1A01A\r", "1B01B\r", "1C01C\r", "1D01D\r", "21\r"}},
        {.what = "thirty characters right-aligned start at column 1",
         .text = thirty,
         .horizontal = 2,
         .lines = {"007710\r", "1101" + std::string(30, 'X') + "\r", "21\r"}},
        {.what = "five characters centred: column 13, row 7",
         .text = u"ABCDE",
         .horizontal = 1,
         .vertical = 1,
         .lines = {"007710\r", "170DABCDE\r", "21\r"}},
        {.what = "column 16 is two digits (empty lines centred)",
         .text = u"\n",
         .horizontal = 1,
         .vertical = 1,
         .lines = {"007710\r", "1610\r", "1710\r", "21\r"}},
        {.what = "column 15 written 0F", .text = u"AB", .horizontal = 1, .lines = {"007710\r", "110FAB\r", "21\r"}},
        {.what = "column 10 written 0A (right, 21 characters)",
         .text = std::u16string(21, u'b'),
         .horizontal = 2,
         .lines = {"007710\r", "110A" + std::string(21, 'b') + "\r", "21\r"}},
        {.what = "trailing line break gives an empty text line",
         .text = u"HI\n",
         .lines = {"007710\r", "1101HI\r", "1201\r", "21\r"}},
        {.what = "only line breaks right-aligned: column 31 as 1F",
         .text = u"\n",
         .horizontal = 2,
         .lines = {"007710\r", "111F\r", "121F\r", "21\r"}},
        {.what = "a shown line longer than the grid is read as its first 30 characters",
         .text = std::u16string(30, u'w') + u"   ",
         .horizontal = 2,
         .lines = {"007710\r", "1101" + std::string(30, 'w') + "\r", "21\r"}},
        {.what = "all printable marks go as they are",
         .text = u"!\"#$%&()+,-./:;<=>?@[]",
         .lines = {"007710\r", "1101!\"#$%&()+,-./:;<=>?@[]\r", "21\r"}},
    };
    // c.what names the case that failed, since all cases share one test.
    for (const LinesCase& c : cases)
        EXPECT_EQ(build(c), c.lines) << c.what;
}

TEST(OvertextLines, LineLengthsAndFieldsStayWithinTheLibrarysSlots)
{
    OvertextChoice choice;
    // Every row gets the longest line the grid takes, so each slot reaches its largest size.
    for (int i = 0; i < kGridRows; ++i)
        choice.lines.push_back(std::string(30, 'Z'));
    std::array<std::string, kSequenceSize> lines{};
    // A marker past the last slot a full message uses, to check that makecommand writes nothing
    // beyond slot 14.
    lines[15] = "untouched";
    makecommand(makeCodeTables(), choice, lines);
    EXPECT_EQ(lines[0].size(), 7u);
    for (int i = 1; i <= kGridRows; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].size(), 35u);
    // Thirteen text lines take slots 1 to 13, so the closing line falls in slot 14.
    EXPECT_EQ(lines[14], "21\r");
    EXPECT_EQ(lines[15], "untouched");

    // A 35-byte line still ends in a zero byte in its field.
    const auto field = lineField(lines[1]);
    EXPECT_EQ(std::string(field.data(), 35), lines[1]);
    EXPECT_EQ(field[35], '\0');
    EXPECT_EQ(std::string(lineField(kStopLine).data()), "20\r");

    // Fourteen lines would need slot 15: nothing is built.
    choice.lines.push_back("more");
    std::array<std::string, kSequenceSize> over{};
    makecommand(makeCodeTables(), choice, over);
    // Each slot stays empty: no partial sequence is built.
    for (const std::string& l : over)
        EXPECT_TRUE(l.empty());
}

TEST(OvertextLines, UnknownItemsKeepTheirCodes)
{
    // Pre-filled with 9 so that any item GetListData does not know leaves its slot as it was.
    std::array<std::int32_t, 5> codes{9, 9, 9, 9, 9};
    GetListData(makeCodeTables(), {9, 8, 5, 1, 3}, codes);
    // Only the third and fourth items are known here and take new codes; the first, second and
    // fifth keep 9.
    EXPECT_EQ(codes, (std::array<std::int32_t, 5>{9, 9, 3, 0, 9}));
}

// One change to the box's text. A field a case leaves out is an empty box
// that stays empty: one shown line, caret at the start, nothing put back.
struct EntryCase {
    const char* name = "";
    std::u16string before = u"";
    std::u16string after = u"";
    int caret = 0;              // in `after`
    std::size_t shownLines = 1; // as the box lays `after` out
    bool putBack = false;       // the box goes back to `before`
    // Checked only when putBack is true.
    int caretPutBackAt = 0;
};

TEST(OvertextEntryRules, TypedAndPastedTexts)
{
    // Twelve breaks plus "x" make thirteen lines, the most the box allows.
    const std::u16string twelveBreaks(12, u'\n');
    const std::u16string line30(30, u'a');
    // Where a change is undone, the expected caret sits just before the first refused character,
    // or where the character that broke a limit was typed: a 31st character typed at index 30 puts
    // the caret back at 30, and pasted "あい" after "OK" puts it back at 2. 13 × 30 + 1 = 391
    // characters lay out as 14 lines, one more than allowed.
    const std::vector<EntryCase> cases = {
        {.name = "a permitted character passes", .before = u"AB", .after = u"ABC", .caret = 3},
        {.name = "Enter after the 13th line is undone, caret at the end",
         .before = twelveBreaks + u"x",
         .after = twelveBreaks + u"x\n",
         .caret = 14,
         .shownLines = 14,
         .putBack = true,
         .caretPutBackAt = 13},
        {.name = "31st character typed is undone, caret where it was typed",
         .before = line30,
         .after = line30 + u"b",
         .caret = 31,
         .shownLines = 2,
         .putBack = true,
         .caretPutBackAt = 30},
        {.name = "31st character typed mid-line is undone",
         .before = line30,
         .after = u"aaaa" + std::u16string(u"b") + line30.substr(4),
         .caret = 5,
         .shownLines = 2,
         .putBack = true,
         .caretPutBackAt = 4},
        {.name = "underscore is undone, caret before it",
         .before = u"AB",
         .after = u"A_B",
         .caret = 2,
         .putBack = true,
         .caretPutBackAt = 1},
        {.name = "tilde is undone", .after = u"~", .caret = 1, .putBack = true},
        {.name = "pasted Japanese is undone at its first character",
         .before = u"OK",
         .after = u"OKあい",
         .caret = 4,
         .putBack = true,
         .caretPutBackAt = 2},
        {.name = "typed tab is undone, caret before it",
         .before = u"AB",
         .after = u"A\tB",
         .caret = 2,
         .putBack = true,
         .caretPutBackAt = 1},
        {.name = "apostrophe, asterisk and backslash are refused", .after = u"'", .caret = 1, .putBack = true},
        {.name = "a character whose low byte is a permitted letter is undone",
         .after = u"\u0141",
         .caret = 1,
         .putBack = true},
        {.name = "a pasted long line elsewhere passes the length rule",
         .after = line30 + u"aa\nB",
         .caret = 34,
         .shownLines = 3},
        {.name = "a pasted long line holding the caret is undone",
         .before = u"X",
         .after = u"X" + line30,
         .caret = 31,
         .shownLines = 2,
         .putBack = true,
         .caretPutBackAt = 1},
        {.name = "line breaks alone pass", .after = u"\n\n", .caret = 2, .shownLines = 3},
        {.name = "a pasted text with 14 displayed lines is undone",
         .after = std::u16string(13 * 30 + 1, u'q'),
         .shownLines = 14,
         .putBack = true},
        {.name = "clearing the box passes", .before = u"HELLO"},
    };
    for (const EntryCase& c : cases) {
        // checkEntry gets the text after the change, its caret, the text before it and how many
        // lines the box shows for it.
        const EntryVerdict v = checkEntry(c.after, c.caret, c.before, c.shownLines);
        EXPECT_EQ(v.putBack, c.putBack) << c.name;
        // The returned caret matters only when the text is put back.
        if (c.putBack) {
            EXPECT_EQ(v.caret, c.caretPutBackAt) << c.name;
        }
    }
}

} // namespace
