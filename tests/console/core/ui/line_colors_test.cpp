/*
 * Checks the row background table: writeLineColor stores a key and colour at a 1-based position,
 * lineBackground finds the first set entry whose key matches exactly among the rows shown, and
 * kKeepLineColor leaves a position's entry as it was.
 */
#include "console/core/ui/line_colors.h"

#include <gtest/gtest.h>

namespace {

using namespace vanta;

class LineColorsTest : public ::testing::Test {
protected:
    // Resetting before and after each test keeps the shared table from carrying entries between
    // tests.
    void SetUp() override { resetLineColorTbl(); }
    void TearDown() override { resetLineColorTbl(); }
};

TEST_F(LineColorsTest, RowKeepsItsBackgroundWhenASortMovesIt)
{
    writeLineColor(1, "00-00-00-00-00-01", kYellow);
    writeLineColor(2, "00-00-00-00-00-02", kWhite);
    // The sort swaps the rows and marks both positions without rewriting them.
    writeLineColor(1, "00-00-00-00-00-02", kKeepLineColor);
    writeLineColor(2, "00-00-00-00-00-01", kKeepLineColor);
    EXPECT_EQ(lineBackground("00-00-00-00-00-01", 2), kYellow);
    EXPECT_EQ(lineBackground("00-00-00-00-00-02", 2), kWhite);
    // Index 0 still holds the key first written at position 1, so each colour stays with its key.
    EXPECT_EQ(LineColorTbl()[0].key, "00-00-00-00-00-01");
}

TEST_F(LineColorsTest, LookupCases)
{
    LineColorTbl()[0] = {"aa", false, kRed}; // matching key, not set
    LineColorTbl()[1] = {"bb", true, kRed};
    LineColorTbl()[2] = {"bb", true, kYellow}; // a later duplicate
    LineColorTbl()[3] = {"cc", true, kYellow}; // beyond the rows shown
    LineColorTbl()[4] = {"BB", true, kYellow}; // other case
    const struct {
        const char* mac;
        int rows;
        std::int32_t background;
    } cases[] = {
        {"aa", 3, kWhite}, {"bb", 3, kRed},     {"cc", 3, kWhite}, {"cc", 4, kYellow},
        {"Bb", 5, kWhite}, {"zz", 201, kWhite}, {"bb", 0, kWhite}, {"bb", 500, kRed},
    };
    // Example: "cc" sits at index 3, so 3 rows miss it and 4 find it; 0 rows find nothing, and 500
    // rows still find the first "bb".
    for (const auto& c : cases)
        EXPECT_EQ(lineBackground(c.mac, c.rows), c.background) << c.mac << " " << c.rows;
}

TEST_F(LineColorsTest, PositionsOutsideTheTableAreIgnored)
{
    // Position 0 and position 202 are dropped; 201 maps to index 200.
    writeLineColor(0, "x", kRed);
    writeLineColor(202, "x", kRed);
    writeLineColor(201, "last", kRed);
    EXPECT_EQ(LineColorTbl()[200].key, "last");
    EXPECT_EQ(lineBackground("x", 201), kWhite);
}

} // namespace
