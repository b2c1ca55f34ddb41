/*
 * Checks the message box captions and the style decoding: SetMsgBoxCaptions fills an eight-slot
 * caption table for a language, SetMsgBoxButtonText replaces one slot, and the style helpers give
 * the buttons, the default button's index, the escape id and the icon kind.
 */
#include "console/core/ui/msgbox_captions.h"

#include <gtest/gtest.h>

namespace {

using namespace vanta;

TEST(MsgBoxCaptions, TableHoldsTheLanguagesColumn)
{
    SetMsgBoxCaptions(0);
    EXPECT_EQ(MsgBoxCaptionTbl(),
              (std::array<std::string, 8>{"", "OK", "Cancel", "中止", "再試行", "無視", "はい", "いいえ"}));
    SetMsgBoxCaptions(1);
    EXPECT_EQ(MsgBoxCaptionTbl(),
              (std::array<std::string, 8>{"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"}));
    // Any language other than 0 is English.
    SetMsgBoxCaptions(7);
    EXPECT_EQ(MsgBoxCaptionTbl()[kIdYes], "Yes");
    // The caption table is shared state, so each test clears it when done.
    clearMsgBoxCaptions();
}

TEST(MsgBoxCaptions, IdsOutsideTheTableAreRefused)
{
    // Only ids 1 to 7 are accepted; slot 0 stays empty.
    EXPECT_FALSE(SetMsgBoxButtonText(0, "x"));
    EXPECT_FALSE(SetMsgBoxButtonText(8, "x"));
    EXPECT_TRUE(SetMsgBoxButtonText(7, "Nein"));
    EXPECT_EQ(MsgBoxCaptionTbl()[7], "Nein");
    EXPECT_EQ(MsgBoxCaptionTbl()[0], "");
    clearMsgBoxCaptions();
}

TEST(MsgBoxCaptions, ButtonsDefaultAndEscapeOfEachStyle)
{
    const struct {
        int style;
        std::vector<int> ids;
        int defaultIndex;
        int escapeId;
    } cases[] = {
        {kMbOk, {kIdOk}, 0, kIdOk},
        {kMbOkCancel, {kIdOk, kIdCancel}, 0, kIdCancel},
        {kMbAbortRetryIgnore, {kIdAbort, kIdRetry, kIdIgnore}, 0, 0},
        {kMbYesNoCancel | 0x200, {kIdYes, kIdNo, kIdCancel}, 2, kIdCancel},
        {kMbYesNo | 0x100 | kMbIconQuestion, {kIdYes, kIdNo}, 1, 0},
        {kMbYesNo | 0x200, {kIdYes, kIdNo}, 0, 0}, // no third button
        {kMbRetryCancel, {kIdRetry, kIdCancel}, 0, kIdCancel},
        {6, {kIdOk}, 0, kIdOk},
    };
    // In these cases 0x100 makes the second button the default and 0x200 the third, falling back
    // to index 0 when there is no third button. The escape id is 0 unless a Cancel button is shown
    // or OK stands alone, and the unlisted style 6 gets a single OK.
    for (const auto& c : cases) {
        EXPECT_EQ(msgBoxButtonIds(c.style), c.ids) << c.style;
        EXPECT_EQ(msgBoxDefaultIndex(c.style), c.defaultIndex) << c.style;
        EXPECT_EQ(msgBoxEscapeId(c.style), c.escapeId) << c.style;
    }
    EXPECT_EQ(msgBoxIconKind(kMbYesNo | kMbIconExclamation), kMbIconExclamation);
    // An icon bit pattern that is no known icon kind gives 0.
    EXPECT_EQ(msgBoxIconKind(kMbYesNo | 0x50), 0);
}

} // namespace
