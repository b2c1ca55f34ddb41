// The byte-level helpers of the mail client: the end of a converted buffer and
// the ISO-2022-JP form of header and body texts.
#include "console/core/mail/smtp_client.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SearchBuffEnd, FindsTheLastByteBeforeTheFirstZero)
{
    const struct {
        std::vector<unsigned char> bytes;
        int end;
    } cases[] = {
        {{65, 66, 0, 0}, 1}, {{65, 66}, 1}, {{0}, -1}, {{}, -1}, {{65, 0, 66, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vanta::SearchBuffEnd(c.bytes), c.end) << c.bytes.size();
}

TEST(MailJis, ConvertsLikeTheJapaneseMailConverter)
{
    const struct {
        const char* utf8;
        const char* jis;
    } cases[] = {
        {"This is a test e-mail.\r\n", "This is a test e-mail.\r\n"},
        {"", ""},
        // Double-byte text between ESC $ B and ESC ( B, back to ASCII before a blank.
        {"テスト mail", "\x1b$B%F%9%H\x1b(B mail"},
        {"これはテストメールです\r\n", "\x1b$B$3$l$O%F%9%H%a!<%k$G$9\x1b(B\r\n"},
        // Half-width kana become full-width; voiced and semi-voiced marks join.
        {"ｶﾞｷﾞﾊﾟﾎﾟｳﾞ", "\x1b$B%,%.%Q%]%t\x1b(B"},
        {"ｱﾞﾟ｡ｰ", "\x1b$B%\"!+!,!#!<\x1b(B"},
        // A character the code page cannot carry becomes "?".
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vanta::toMailJis(c.utf8), c.jis) << c.utf8;
}

TEST(MailJis, FoldsOnlyHalfWidthKana)
{
    EXPECT_EQ(vanta::foldHalfWidthKana("abc ｶﾞｯ ﾟ テ"), "abc ガッ ゜ テ");
}

} // namespace
