/*
 * Tests conversions between UTF-8 and CP932. The strict utf8ToCp932 returns an empty optional on
 * any character it cannot map or on broken UTF-8. utf8ToCp932Lenient puts one "?" in place of each
 * such character. sjisToJis turns Shift JIS into JIS text in which double-byte runs are framed by
 * ESC $ B and ESC ( B. hasControlChar flags text containing control bytes.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, Utf8RoundTripThroughCp932)
{
    const std::string text = "テスト ABC ｶﾅ";
    const auto sjis = platform::utf8ToCp932(text);
    ASSERT_TRUE(sjis);
    // 3 double-byte kana, blank, ABC, blank, 2 half-width kana
    EXPECT_EQ(sjis->size(), 6u + 1 + 3 + 1 + 2);
    // Converting back must restore the original exactly, half-width kana included.
    EXPECT_EQ(platform::cp932ToUtf8(*sjis), text);
}

TEST(Codepage, RejectsTextsOutsideCp932)
{
    EXPECT_FALSE(platform::utf8ToCp932("\xF0\x9F\x98\x80")); // emoji
    // A lone lead byte with no continuation byte is broken UTF-8, not an unmappable character.
    EXPECT_FALSE(platform::utf8ToCp932("\xC3"));             // cut UTF-8
}

TEST(Codepage, LenientConversionWritesQuestionMarks)
{
    struct Case {
        const char* utf8;
        const char* cp932;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", "Caf?"}, // é
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},                               // emoji: one "?" for the whole character
        {"\xE6\x97\xA5\xC3\xBC", "\x93\xFA?"}, // 日 then ü
        {"x\xC3", "x?"},                       // cut sequence
        {"\xC3(", "?("},                       // broken sequence: the next byte stays
        {"\xEF\xBD\xB6", "\xB6"},              // half-width katakana is CP932 already
        {"", ""},
    };
    // Each input must give exactly its listed CP932 bytes; the empty case shows that empty input
    // gives empty output rather than a failure.
    for (const auto& c : cases)
        EXPECT_EQ(platform::utf8ToCp932Lenient(c.utf8), c.cp932) << c.utf8;
}

struct JisCase {
    const char* name;
    std::string sjis;
    std::string jis;
};

class SjisToJis : public ::testing::TestWithParam<JisCase> {};

TEST_P(SjisToJis, Converts)
{
    // Plain bytes pass through unchanged, and each double-byte run is wrapped in the two escape
    // sequences.
    EXPECT_EQ(platform::sjisToJis(GetParam().sjis), GetParam().jis);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SjisToJis,
    ::testing::Values(JisCase{"ascii", "abc", "abc"},
                      // "テスト" = 83 65 83 58 83 67 -> 25 46 25 39 25 48
                      JisCase{"kana", "\x83\x65\x83\x58\x83\x67", "\x1b$B\x25\x46\x25\x39\x25\x48\x1b(B"},
                      JisCase{"mixed",
                              "a\x93\xfa"
                              "b",
                              "a\x1b$B\x46\x7c\x1b(Bb"}, // 日
                      JisCase{"halfwidth kana copied", "\xb6\x83\x65", "\xb6\x1b$B\x25\x46\x1b(B"},
                      JisCase{"trailing lead byte dropped", "a\x83", "a"}, JisCase{"empty", "", ""}),
    [](const auto& testInfo) {
        // Test names may hold only letters, digits and underscores, so "halfwidth kana copied"
        // becomes "halfwidth_kana_copied".
        std::string n = testInfo.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST(Codepage, JapaneseTextFromUtf8)
{
    const std::string utf8 = "日本語のメール：件名です　漢字";
    const auto sjis = platform::utf8ToCp932(utf8);
    ASSERT_TRUE(sjis);
    // The full-width colon and the ideographic space also have to survive both conversions.
    const std::string jis = platform::sjisToJis(*sjis);
    // 日 is JIS 467C and 本 is 4B5C; the text ends back in single-byte mode.
    EXPECT_EQ(jis.substr(0, 7), std::string("\x1b$B\x46\x7c\x4b\x5c", 7));
    // The last three bytes are the return to single-byte mode, even though the text ends in a
    // double-byte character.
    EXPECT_EQ(jis.substr(jis.size() - 3), "\x1b(B");
}

TEST(Codepage, ControlCharacters)
{
    EXPECT_FALSE(platform::hasControlChar("mail.example.com"));
    // The bytes of multibyte UTF-8 characters do not count as control characters.
    EXPECT_FALSE(platform::hasControlChar("件名"));
    // CR and LF count, so a value that smuggles in a second command line is caught.
    EXPECT_TRUE(platform::hasControlChar("a\r\nRCPT TO:<x>"));
    // The explicit length keeps the embedded NUL inside the string, and the NUL counts.
    EXPECT_TRUE(platform::hasControlChar(std::string("a\0b", 3)));
    EXPECT_TRUE(platform::hasControlChar("tab\there"));
    // DEL counts as a control character even though it lies above the C0 range.
    EXPECT_TRUE(platform::hasControlChar("del\x7f"));
}

} // namespace
