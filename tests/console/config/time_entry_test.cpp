// The time boxes' rules and the week chart's cells, without a window.
#include "console/config/time_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vanta;

struct KeyCase {
    const char* text;
    int caret;
    int selLength = 0;
    int key;
    int maximum;
    int result;             // -1 swallowed, 0 Backspace/Esc, else the key
    const char* kept = "";  // part of the text kept before the key goes in
    const char* shows = ""; // what the box shows afterwards ("" for swallowed keys)
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" caret " << c.caret << " sel " << c.selLength << " key " << c.key;
}

// What the box shows once the filter has decided: the kept text (if any)
// replaces the box, the caret goes back, then the key is inserted at the
// caret or over the selection.
std::string typedText(const KeyCase& c, const std::string& kept)
{
    std::string text = c.text;
    int caret = c.caret;
    int sel = c.selLength;
    if (!kept.empty()) {
        text = kept;
        caret = std::min<int>(caret, static_cast<int>(text.size()));
        sel = 0;
    }
    text.replace(static_cast<std::size_t>(caret), static_cast<std::size_t>(sel), 1, static_cast<char>(c.key));
    return text;
}

class KeyFilter : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFilter, KeepsATwoDigitValueInRange)
{
    const KeyCase& c = GetParam();
    std::string kept = "stale";
    EXPECT_EQ(KeyPressNum(c.key, c.text, c.caret, c.selLength, kept, c.maximum, 0), c.result);
    EXPECT_EQ(kept, c.kept);
    if (c.result > 0) {
        EXPECT_EQ(typedText(c, kept), c.shows);
    }
}

constexpr KeyCase kKeyCases[] = {
    // An empty hour box: 3 goes in, then 0 is refused (30 > 23).
    {.text = "", .caret = 0, .key = '3', .maximum = 23, .result = '3', .shows = "3"},
    {.text = "3", .caret = 1, .key = '0', .maximum = 23, .result = -1},
    {.text = "2", .caret = 1, .key = '3', .maximum = 23, .result = '3', .kept = "2", .shows = "23"},
    {.text = "5", .caret = 0, .key = '1', .maximum = 23, .result = '1', .kept = "5", .shows = "15"},
    {.text = "5", .caret = 0, .key = '3', .maximum = 23, .result = -1},
    {.text = "3", .caret = 1, .key = '0', .maximum = 59, .result = '0', .kept = "3", .shows = "30"},
    // A full box takes nothing unless a digit is selected.
    {.text = "23", .caret = 2, .key = '1', .maximum = 23, .result = -1},
    {.text = "23", .caret = 0, .key = '1', .maximum = 23, .result = -1},
    // The "2" of "23" selected: 1 gives 13, 3 would give 33.
    {.text = "23", .caret = 0, .selLength = 1, .key = '1', .maximum = 23, .result = '1', .kept = "3", .shows = "13"},
    {.text = "23", .caret = 0, .selLength = 1, .key = '3', .maximum = 23, .result = -1},
    // The "3" selected: 0 gives 20.
    {.text = "23", .caret = 1, .selLength = 1, .key = '0', .maximum = 23, .result = '0', .kept = "2", .shows = "20"},
    {.text = "59", .caret = 1, .selLength = 1, .key = '9', .maximum = 59, .result = '9', .kept = "5", .shows = "59"},
    {.text = "23", .caret = 0, .selLength = 2, .key = '9', .maximum = 23, .result = '9', .shows = "9"},
    {.text = "7", .caret = 0, .selLength = 1, .key = '8', .maximum = 23, .result = '8', .shows = "8"},
    // Backspace and Esc always pass; everything else but digits is swallowed.
    {.text = "23", .caret = 2, .key = 8, .maximum = 23, .result = 0},
    {.text = "", .caret = 0, .key = 27, .maximum = 59, .result = 0},
    {.text = "1", .caret = 1, .key = 'a', .maximum = 23, .result = -1},
    {.text = "1", .caret = 1, .key = ' ', .maximum = 23, .result = -1},
    {.text = "1", .caret = 1, .key = '-', .maximum = 23, .result = -1},
    {.text = "1", .caret = 1, .key = '+', .maximum = 59, .result = -1},
    {.text = "", .caret = 0, .key = 22, .maximum = 23, .result = -1},  // Ctrl+V
    {.text = "1", .caret = 1, .key = 13, .maximum = 23, .result = -1}, // Enter
    // Pasted junk never becomes part of a candidate.
    {.text = "a", .caret = 1, .key = '1', .maximum = 59, .result = -1},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyFilter, ::testing::ValuesIn(kKeyCases));

TEST(TimeBox, FocusLossNormalises)
{
    struct Case {
        const char* text;
        int maximum;
        const char* shows;
    };
    const Case cases[] = {
        {"", 23, "00"},   {"7", 23, "07"},  {"07", 23, "07"}, {"99", 23, "23"}, {"24", 23, "23"}, {"23", 23, "23"},
        {"75", 59, "59"}, {"60", 59, "59"}, {"ab", 59, "00"}, {"1a", 59, "00"}, {" 5", 23, "00"}, {"0", 59, "00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normaliseTimeText(c.text, c.maximum), c.shows) << '"' << c.text << '"';
}

TEST(TimeBox, UpAndDownWrapAround)
{
    struct Case {
        const char* text;
        int maximum;
        bool up;
        const char* shows;
    };
    const Case cases[] = {
        {"23", 23, true, "00"},
        {"00", 23, false, "23"},
        {"59", 59, true, "00"},
        {"00", 59, false, "59"},
        {"09", 23, true, "10"},
        {"10", 59, false, "09"},
        {"7", 23, true, "01"} /* not a table text: 00 */,
        {"", 59, false, "59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepTimeText(c.text, c.maximum, c.up), c.shows) << '"' << c.text << '"' << (c.up ? " up" : " down");
}

TEST(WeekChart, HalfHourRows)
{
    EXPECT_EQ(GetPaintpos(0, 0), 1);
    EXPECT_EQ(GetPaintpos(0, 29), 1);
    EXPECT_EQ(GetPaintpos(0, 30), 2);
    EXPECT_EQ(GetPaintpos(7, 10), 15);
    EXPECT_EQ(GetPaintpos(23, 29), 47);
    EXPECT_EQ(GetPaintpos(23, 59), 48);
}

TEST(WeekChart, CellsAndTheirCollisionRule)
{
    struct Case {
        const char* name;
        DayScheEdit day;
        ChartDay chart;
    };
    const Case cases[] = {
        {"Apart", {8, 0, 18, 45, 1, 1}, {17, 38, "08:00", "18:45"}},
        {"OffLaterTakesTheNextHalfHour", {7, 10, 7, 20, 1, 1}, {15, 16, "07:10", "07:20"}},
        {"OnLaterTakesTheNextHalfHour", {7, 10, 7, 5, 1, 1}, {16, 15, "07:10", "07:05"}},
        {"EqualMinutesPutOffBelow", {7, 10, 7, 10, 1, 1}, {15, 16, "07:10", "07:10"}},
        {"LastHalfHourOnMovesUp", {23, 45, 23, 50, 1, 1}, {47, 48, "23:45", "23:50"}},
        {"LastHalfHourOffMovesUp", {23, 50, 23, 45, 1, 1}, {48, 47, "23:50", "23:45"}},
        {"OnlyOn", {6, 30, 6, 30, 1, 0}, {14, 0, "06:30", ""}},
        {"OnlyOff", {6, 30, 6, 30, 0, 1}, {0, 14, "", "06:30"}},
        {"Nothing", {6, 30, 6, 30, 0, 0}, {0, 0, "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chartRows(c.day), c.chart) << c.name;
}

} // namespace
