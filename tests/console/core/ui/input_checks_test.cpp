#include "console/core/ui/input_checks.h"
#include "support/cwd_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// One check call, its answer, and the message it shows in each language (no
// message when both are null).
struct CheckCase {
    const char* name;
    std::function<bool()> check;
    bool invalid;
    const char* jp;
    const char* en;
    const char* title = "Settings";
};

class InputChecks : public testsupport::TempCwdTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        // Registered: PJ1 with a lower-case MAC and 192.168.0.5.
        writeFile("./ProjSetting.csv",
                  "\"PJ1\",\"00-12-34-ab-cd-ee\",\"192.168.0.5\",\"\",\"G1\",\"1\",\"0\",\"1\"\r\n");
        ui.groupItems = {"All", "No Group"};
    }
};

TEST_P(InputChecks, RuleAndMessageInBothLanguages)
{
    const CheckCase& c = GetParam();
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        vanta::settings().LangKind = static_cast<std::int16_t>(lang);
        ui.boxes.clear();
        EXPECT_EQ(c.check(), c.invalid);
        if (c.jp == nullptr) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, lang == 0 ? c.jp : c.en);
        EXPECT_EQ(ui.boxes[0].title, c.title);
        EXPECT_EQ(ui.boxes[0].style, vanta::kMbOk);
    }
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

using vanta::ChkGroupName;
using vanta::ChkIpAddress;
using vanta::ChkMacAddress;
using vanta::ChkMailAddress;
using vanta::ChkMailServer;
using vanta::ChkPassword;
using vanta::ChkProjectorName;

constexpr const char* kGroupBad = "Please check the entered group name.";
constexpr const char* kPjBadJp = "プロジェクター名は半角で入力してください";
constexpr const char* kPjBad = "Please check the entered projector name.";
constexpr const char* kMacEn = "Please check the entered MAC address (for example, 00-12-34-ab-cd-ef).";
constexpr const char* kIpEn = "Please check the entered IP address (for example, 192.168.0.1).";
constexpr const char* kMaskEn = "Please check the entered Subnet Mask (for example, 255.255.255.0).";
constexpr const char* kGwEn = "Please check the entered Default Gateway (for example, 192.168.0.1).";
constexpr const char* kBadJp = "入力値が異常です";
constexpr const char* kMailEn = "Please check the e-mail address.";
constexpr const char* kServerEn = "Please check the entered IP Address";

INSTANTIATE_TEST_SUITE_P(
    GroupName, InputChecks,
    ::testing::Values(
        CheckCase{"empty", [] { return ChkGroupName(""); }, true, "グループ名を入力してください",
                  "Please enter the group name."},
        CheckCase{"full_width", [] { return ChkGroupName("グループ"); }, true, "グループ名は半角で入力してください",
                  kGroupBad},
        CheckCase{"sixteen", [] { return ChkGroupName(std::string(16, 'g')); }, false, nullptr, nullptr},
        CheckCase{"seventeen", [] { return ChkGroupName(std::string(17, 'g')); }, true,
                  "グループ名は半角16文字で入力してください", "Unable to set the group name more than 16 characters."},
        CheckCase{"filter_all", [] { return ChkGroupName("All"); }, true, "不正なグループ名です", kGroupBad},
        CheckCase{"filter_none", [] { return ChkGroupName("No Group"); }, true, "不正なグループ名です", kGroupBad},
        CheckCase{"backslash_app_title", [] { return ChkGroupName("a\\b"); }, true, "不正なグループ名です", kGroupBad,
                  ""},
        CheckCase{"tab", [] { return ChkGroupName("a\tb"); }, true, "不正なグループ名です", kGroupBad, ""},
        CheckCase{"symbols_ok", [] { return ChkGroupName("G-1 (A)_{x}"); }, false, nullptr, nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ProjectorName, InputChecks,
    ::testing::Values(CheckCase{"empty", [] { return ChkProjectorName(""); }, true,
                                "プロジェクター名を入力してください", "Please enter the projector name."},
                      CheckCase{"full_width", [] { return ChkProjectorName("ＰＪ"); }, true, kPjBadJp, kPjBad},
                      CheckCase{"sixty_five", [] { return ChkProjectorName(std::string(65, 'p')); }, true,
                                "プロジェクター名は半角64文字で入力してください",
                                "Unable to set the projector name more than 64 characters."},
                      // Half-width katakana passes the half-width test, fails rule 4; counted
                      // as one character each, so 64 of them reach rule 4, not rule 3.
                      CheckCase{"katakana", [] { return ChkProjectorName(repeat("ｱ", 64)); }, true, kPjBadJp, kPjBad},
                      CheckCase{"tilde", [] { return ChkProjectorName("PJ~1"); }, true, kPjBadJp, kPjBad},
                      CheckCase{"line_break", [] { return ChkProjectorName("PJ\r\n1"); }, true, kPjBadJp, kPjBad},
                      CheckCase{"duplicate_refused", [] { return ChkProjectorName("PJ1"); }, true,
                                "プロジェクター名が重複しています", "Projector name already exists."},
                      CheckCase{"new_name", [] { return ChkProjectorName("PJ2"); }, false, nullptr, nullptr},
                      CheckCase{"duplicate_warned",
                                [] {
                                    vanta::settings().ProjCmp = 1;
                                    return ChkProjectorName("PJ1");
                                },
                                false, "プロジェクター名が重複しています", "Projector name already exists."},
                      CheckCase{"duplicate_allowed",
                                [] {
                                    vanta::settings().ProjCmp = 0;
                                    return ChkProjectorName("PJ1");
                                },
                                false, nullptr, nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    MacAddress, InputChecks,
    ::testing::Values(
        CheckCase{"lower", [] { return ChkMacAddress("00-12-34-ab-cd-ef"); }, false, nullptr, nullptr},
        CheckCase{"upper", [] { return ChkMacAddress("00-12-34-AB-CD-EF"); }, false, nullptr, nullptr},
        CheckCase{"registered_other_case", [] { return ChkMacAddress("00-12-34-AB-CD-EE"); }, false, nullptr, nullptr},
        CheckCase{"full_width", [] { return ChkMacAddress("００-12-34-ab-cd-ef"); }, true,
                  "MACアドレスは半角で入力してください", kMacEn},
        CheckCase{"too_long", [] { return ChkMacAddress("00-12-34-ab-cd-eff"); }, true,
                  "MACアドレスは半角17文字で入力してください", kMacEn},
        CheckCase{"registered", [] { return ChkMacAddress("00-12-34-ab-cd-ee"); }, true, "MACアドレスが重複しています",
                  kMacEn},
        CheckCase{"five_groups", [] { return ChkMacAddress("00-12-34-ab-cd"); }, true, "ハイフンの個数が異常です",
                  kMacEn},
        CheckCase{"double_hyphen", [] { return ChkMacAddress("00--12-34-ab-cd-e"); }, true, "ハイフンが連続しています",
                  kMacEn},
        CheckCase{"short_group", [] { return ChkMacAddress("0-12-34-ab-cd-eff"); }, true, kBadJp, kMacEn},
        CheckCase{"not_hex", [] { return ChkMacAddress("00-12-34-ab-cd-eg"); }, true, kBadJp, kMacEn},
        CheckCase{"empty", [] { return ChkMacAddress(""); }, true, "ハイフンの個数が異常です", kMacEn},
        CheckCase{"trailing_hyphen", [] { return ChkMacAddress("00-12-34-ab-cd-"); }, true, kBadJp, kMacEn},
        CheckCase{"last_group_short", [] { return ChkMacAddress("00-12-34-ab-cd-e"); }, true, kBadJp, kMacEn}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    IpAddress, InputChecks,
    ::testing::Values(
        CheckCase{"valid", [] { return ChkIpAddress("192.168.0.1", 0, false); }, false, nullptr, nullptr},
        CheckCase{"empty", [] { return ChkIpAddress("", 0, false); }, true, "IPアドレスを入力してください", kIpEn},
        CheckCase{"full_width", [] { return ChkIpAddress("１.2.3.4", 0, false); }, true,
                  "IPアドレスは半角で入力してください", kIpEn},
        CheckCase{"too_long", [] { return ChkIpAddress("192.168.000.0001", 0, false); }, true,
                  "IPアドレスは半角15文字で入力してください", kIpEn},
        CheckCase{"registered", [] { return ChkIpAddress("192.168.0.5", 0, false); }, true,
                  "IPアドレスが重複しています", "IP address already exists."},
        CheckCase{"registered_gateway_ok", [] { return ChkIpAddress("192.168.0.5", 2, false); }, false, nullptr,
                  nullptr},
        CheckCase{"three_octets", [] { return ChkIpAddress("192.168.0", 0, false); }, true, "ピリオドの個数が異常です",
                  kIpEn},
        CheckCase{"double_period", [] { return ChkIpAddress("192..168.1", 0, false); }, true,
                  "ピリオドが連続しています", kIpEn},
        CheckCase{"above_255", [] { return ChkIpAddress("192.168.0.256", 0, false); }, true, kBadJp, kIpEn},
        CheckCase{"trailing_period", [] { return ChkIpAddress("192.168.0.", 0, false); }, true, kBadJp, kIpEn},
        CheckCase{"five_octets", [] { return ChkIpAddress("1.2.3.4.5", 0, false); }, true, "ピリオドの個数が異常です",
                  kIpEn},
        CheckCase{"letter", [] { return ChkIpAddress("1.2.3.a", 0, false); }, true, kBadJp, kIpEn},
        CheckCase{"long_octet", [] { return ChkIpAddress("999999999999999", 0, false); }, true, kBadJp, kIpEn},
        CheckCase{"leading_zeros", [] { return ChkIpAddress("010.001.0.1", 0, true); }, false, nullptr, nullptr},
        CheckCase{"range_first", [] { return ChkIpAddress("0.1.2.3", 0, true); }, true,
                  "IPアドレスとして、1～254以外は設定できません。",
                  "Please check the entered IP address.Unable to use the digit except 001-254."},
        CheckCase{"range_last", [] { return ChkIpAddress("10.0.0.255", 0, true); }, true,
                  "IPアドレスとして、1～254以外は設定できません。",
                  "Please check the entered IP address.Unable to use the digit except 001-254."},
        CheckCase{"no_range", [] { return ChkIpAddress("10.0.0.0", 0, false); }, false, nullptr, nullptr},
        CheckCase{"gateway_range", [] { return ChkIpAddress("10.0.0.0", 2, true); }, true,
                  "デフォルトゲートウェイとして、1～254以外は設定できません。",
                  "Please check the entered Default Gateway.Unable to use the digit except 001-254."},
        CheckCase{"gateway_example", [] { return ChkIpAddress("10.0.0", 2, false); }, true, "ピリオドの個数が異常です",
                  kGwEn},
        CheckCase{"mask_ok", [] { return ChkIpAddress("255.255.255.0", 1, false); }, false, nullptr, nullptr},
        CheckCase{"mask_not_contiguous", [] { return ChkIpAddress("255.0.255.0", 1, false); }, false, nullptr, nullptr},
        CheckCase{"mask_one", [] { return ChkIpAddress("255.255.255.1", 1, false); }, true, kBadJp, kMaskEn},
        CheckCase{"mask_double_zero", [] { return ChkIpAddress("255.255.255.00", 1, false); }, true, kBadJp, kMaskEn},
        CheckCase{"mask_range", [] { return ChkIpAddress("255.255.255.0", 1, true); }, true,
                  "サブネットマスクとして、1～254以外は設定できません。",
                  "Please check the entered Subnet Mask.Unable to use the digit except 001-254."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Password, InputChecks,
    ::testing::Values(
        CheckCase{"empty", [] { return ChkPassword(""); }, false, nullptr, nullptr},
        CheckCase{"thirty_two", [] { return ChkPassword(std::string(32, 'x')); }, false, nullptr, nullptr},
        CheckCase{"thirty_three", [] { return ChkPassword(std::string(33, 'x')); }, true,
                  "パスワードは半角32文字で入力してください", "Unable to set your password more than 32 characters."},
        CheckCase{"full_width", [] { return ChkPassword("パス"); }, true, "パスワードは半角で入力してください",
                  "Please check the entered password."},
        CheckCase{"tab", [] { return ChkPassword("a\tb"); }, true, "パスワードは半角で入力してください",
                  "Please check the entered password."},
        CheckCase{"newline", [] { return ChkPassword("ab\n"); }, true, "パスワードは半角で入力してください",
                  "Please check the entered password."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    MailAddress, InputChecks,
    ::testing::Values(
        CheckCase{"valid", [] { return ChkMailAddress("ops@example.com"); }, false, nullptr, nullptr},
        CheckCase{"full_width", [] { return ChkMailAddress("担当@example.com"); }, true,
                  "メールアドレスは半角で入力してください", kMailEn},
        CheckCase{"control", [] { return ChkMailAddress("a@b\r\nRCPT TO:<x@y>"); }, true,
                  "メールアドレスは半角で入力してください", kMailEn},
        CheckCase{"sixty_five", [] { return ChkMailAddress(std::string(60, 'a') + "@b.jp"); }, false, nullptr, nullptr},
        CheckCase{"sixty_six", [] { return ChkMailAddress(std::string(61, 'a') + "@b.jp"); }, true,
                  "メールアドレスは半角65文字で入力してください",
                  "Unable to set the e-mail address more than 65 characters."},
        CheckCase{"katakana", [] { return ChkMailAddress("ｱ@b.jp"); }, true,
                  "メールアドレスには半角カナを入力しないでください", kMailEn},
        CheckCase{"small_kana_outside_range", [] { return ChkMailAddress("ｧ@b.jp"); }, false, nullptr, nullptr},
        CheckCase{"inner_space", [] { return ChkMailAddress("a b@c.jp"); }, true,
                  "メールアドレスには空白を入力しないでください", kMailEn},
        CheckCase{"trailing_spaces", [] { return ChkMailAddress("a@c.jp  "); }, false, nullptr, nullptr},
        CheckCase{"two_at", [] { return ChkMailAddress("a@b@c"); }, true, "アットマークが複数存在しています",
                  "Please check the e-mail address (\"@\" two or more exists)"},
        CheckCase{"no_at", [] { return ChkMailAddress("abc"); }, true, "アットマークがありません",
                  "Please check the e-mail address!"},
        CheckCase{"empty", [] { return ChkMailAddress(""); }, true, "アットマークがありません",
                  "Please check the e-mail address!"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    MailServer, InputChecks,
    ::testing::Values(
        CheckCase{"host", [] { return ChkMailServer("smtp.example.com"); }, false, nullptr, nullptr},
        CheckCase{"empty", [] { return ChkMailServer(""); }, true, "メールサーバのアドレスを入力してください",
                  kServerEn},
        CheckCase{"full_width", [] { return ChkMailServer("メール"); }, true,
                  "メールサーバのアドレスは半角で入力してください", kServerEn},
        CheckCase{"control", [] { return ChkMailServer("smtp\x7f"); }, true,
                  "メールサーバのアドレスは半角で入力してください", kServerEn},
        CheckCase{"katakana", [] { return ChkMailServer("ﾒｰﾙ"); }, true,
                  "メールサーバのアドレスには半角カナを入力しないでください", kServerEn},
        CheckCase{"inner_space", [] { return ChkMailServer("smtp host"); }, true,
                  "メールサーバのアドレスには空白を入力しないでください", kServerEn},
        CheckCase{"projector_ip", [] { return ChkMailServer("192.168.0.5"); }, true,
                  "メールサーバのアドレスが重複しています", kServerEn},
        // Compared in the plain form the file gets: leading zeros and trailing
        // blanks name the same host.
        CheckCase{"projector_ip_leading_zeros", [] { return ChkMailServer("192.168.000.005"); }, true,
                  "メールサーバのアドレスが重複しています", kServerEn},
        CheckCase{"projector_ip_trailing_blank", [] { return ChkMailServer("192.168.0.5 "); }, true,
                  "メールサーバのアドレスが重複しています", kServerEn},
        CheckCase{"projector_ip_held_with_zeros",
                  [] {
                      std::ofstream("./ProjSetting.csv", std::ios::binary)
                          << "\"PJ1\",\"00-12-34-ab-cd-ee\",\"010.000.000.007\",\"\",\"G1\",\"1\",\"0\",\"1\"\r\n";
                      return ChkMailServer("10.0.0.7");
                  },
                  true, "メールサーバのアドレスが重複しています", kServerEn},
        CheckCase{"other_host", [] { return ChkMailServer("192.168.0.50"); }, false, nullptr, nullptr},
        // No length rule as such, but a text beyond 32 767 characters is refused.
        CheckCase{"longest_text", [] { return ChkMailServer(std::string(32767, 's')); }, false, nullptr, nullptr},
        CheckCase{"overlong_text", [] { return ChkMailServer(std::string(32768, 's')); }, true, kBadJp, kServerEn}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CharacterTests, NoMessageAndTheirOwnAnswer)
{
    EXPECT_FALSE(vanta::IsNumString(""));
    EXPECT_FALSE(vanta::IsNumString("１"));
    EXPECT_TRUE(vanta::IsNumString("007"));
    EXPECT_FALSE(vanta::IsNumString("1a"));
    EXPECT_FALSE(vanta::HasAllowedChar("*"));
    EXPECT_TRUE(vanta::HasAllowedChar("a*"));
    EXPECT_FALSE(vanta::HasAllowedChar(""));
    EXPECT_FALSE(vanta::HasAllowedChar("'_{}|~\\^`"));
    EXPECT_TRUE(vanta::ChkValidChar(""));
    EXPECT_TRUE(vanta::ChkValidChar("!\"#$%&'()*+,-./:;<=>?@[]_{|} Az09"));
    for (const char* bad : {"\\", "^", "`", "~", "\t", "é"})
        EXPECT_FALSE(vanta::ChkValidChar(bad)) << bad;
    EXPECT_TRUE(vanta::isHalfWidth("ｱｲｳ abc"));
    EXPECT_FALSE(vanta::isHalfWidth("\xF0\x9F\x98\x80")); // not in CP932
    EXPECT_FALSE(vanta::isHalfWidth("\xC3"));             // broken UTF-8
    EXPECT_EQ(vanta::charCount("aｱ漢"), 3u);
    EXPECT_TRUE(vanta::hasHalfWidthKatakana("xﾝ"));
    EXPECT_FALSE(vanta::hasHalfWidthKatakana("ｦｰﾞ"));
}

} // namespace
