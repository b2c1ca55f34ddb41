#include "console/core/ui/input_checks.h"
#include "support/cwd_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// One check and what it must make of its input. A short row stands for a
// check that passes without a message; a message is titled "Settings" unless
// the row says otherwise.
struct CheckCase {
    // Also becomes the test name, through the name generator passed to each
    // INSTANTIATE_TEST_SUITE_P, so it must be unique within a suite and usable in a test name.
    const char* name = "";
    // Runs the check under test. A return of true means the input was refused.
    std::function<bool()> check;
    // The return value expected from check. It is false by default, for inputs that pass.
    bool invalid = false;
    const char* jp = nullptr; // expected message, or nullptr for none
    // The English message expected under LangKind 1. It is read only when jp is set.
    const char* en = nullptr;
    // The title expected on the box. Cases that expect an empty title set it to "".
    const char* title = "Settings";
};

// Each parameter runs as its own test with its own SetUp, so a case that rewrites the projector
// file or changes settings does not reach the file the next case starts with.
class InputChecks : public testsupport::TempCwdTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    // The base SetUp runs first, and the projector file is written after it with a relative path.
    void SetUp() override
    {
        TempCwdTest::SetUp();
        // Registered: PJ1 with a lower-case MAC and 192.168.0.5.
        writeFile("./ProjSetting.csv",
                  "\"PJ1\",\"00-12-34-ab-cd-ee\",\"192.168.0.5\",\"\",\"G1\",\"1\",\"0\",\"1\"\r\n");
        // The group-name cases filter_all and filter_none use these two texts and expect both to
        // be refused.
        ui.groupItems = {"All", "No Group"};
    }
};

// Runs the same case twice, Japanese then English, clearing the recorded boxes between runs.
// Changes a check makes to settings are still there on the second run.
TEST_P(InputChecks, RuleAndMessageInBothLanguages)
{
    const CheckCase& c = GetParam();
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        vanta::settings().LangKind = static_cast<std::int16_t>(lang);
        ui.boxes.clear();
        EXPECT_EQ(c.check(), c.invalid);
        // When no message is expected, any box at all fails the test, and its prompt is printed to
        // show what appeared.
        if (c.jp == nullptr) {
            EXPECT_TRUE(ui.boxes.empty()) << ui.lastPrompt();
            continue;
        }
        // Exactly one box is required, so a check that showed two messages for one input fails
        // here.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, lang == 0 ? c.jp : c.en);
        EXPECT_EQ(ui.boxes[0].title, c.title);
        // Every message from these checks is expected to use the plain OK button style.
        EXPECT_EQ(ui.boxes[0].style, vanta::kMbOk);
    }
}

// Builds n copies of s. For a multi-byte character the byte length is n times its size, while the
// character count is n.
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

// Many rules share one English text while their Japanese texts differ. In those cases only the
// Japanese pass tells which rule refused the input.
constexpr const char* kGroupBad = "Please check the entered group name.";
constexpr const char* kPjBadJp = "プロジェクター名は半角で入力してください";
constexpr const char* kPjBad = "Please check the entered projector name.";
constexpr const char* kMacEn = "Please check the entered MAC address (for example, 00-12-34-ab-cd-ef).";
constexpr const char* kIpEn = "Please check the entered IP address (for example, 192.168.0.1).";
constexpr const char* kMaskEn = "Please check the entered Subnet Mask (for example, 255.255.255.0).";
constexpr const char* kGwEn = "Please check the entered Default Gateway (for example, 192.168.0.1).";
// The Japanese text for a value that is malformed in its content, as opposed to a value that is
// empty, too long, not half-width or a duplicate.
constexpr const char* kBadJp = "入力値が異常です";
constexpr const char* kMailEn = "Please check the e-mail address.";
constexpr const char* kServerEn = "Please check the entered IP Address";

// An empty name is refused with its own message, and so is a full-width one. A length of 16 passes
// and 17 is refused. Backslash and tab get the invalid-name message with an empty title, unlike
// the filter names, which keep the "Settings" title. Hyphen, space, parentheses, underscore and
// braces all pass.
INSTANTIATE_TEST_SUITE_P(
    GroupName, InputChecks,
    ::testing::Values(CheckCase{.name = "empty",
                                .check = [] { return ChkGroupName(""); },
                                .invalid = true,
                                .jp = "グループ名を入力してください",
                                .en = "Please enter the group name."},
                      CheckCase{.name = "full_width",
                                .check = [] { return ChkGroupName("グループ"); },
                                .invalid = true,
                                .jp = "グループ名は半角で入力してください",
                                .en = kGroupBad},
                      CheckCase{.name = "sixteen", .check = [] { return ChkGroupName(std::string(16, 'g')); }},
                      CheckCase{.name = "seventeen",
                                .check = [] { return ChkGroupName(std::string(17, 'g')); },
                                .invalid = true,
                                .jp = "グループ名は半角16文字で入力してください",
                                .en = "Unable to set the group name more than 16 characters."},
                      CheckCase{.name = "filter_all",
                                .check = [] { return ChkGroupName("All"); },
                                .invalid = true,
                                .jp = "不正なグループ名です",
                                .en = kGroupBad},
                      CheckCase{.name = "filter_none",
                                .check = [] { return ChkGroupName("No Group"); },
                                .invalid = true,
                                .jp = "不正なグループ名です",
                                .en = kGroupBad},
                      CheckCase{.name = "backslash_app_title",
                                .check = [] { return ChkGroupName("a\\b"); },
                                .invalid = true,
                                .jp = "不正なグループ名です",
                                .en = kGroupBad,
                                .title = ""},
                      CheckCase{.name = "tab",
                                .check = [] { return ChkGroupName("a\tb"); },
                                .invalid = true,
                                .jp = "不正なグループ名です",
                                .en = kGroupBad,
                                .title = ""},
                      CheckCase{.name = "symbols_ok", .check = [] { return ChkGroupName("G-1 (A)_{x}"); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The limit is 64 characters. Full-width text, tilde and CR LF are refused with the half-width
// message. PJ1, read from the projector file, is refused as a duplicate, while PJ2 passes. The
// last two cases set ProjCmp themselves, so they do not depend on its value when they start.
INSTANTIATE_TEST_SUITE_P(ProjectorName, InputChecks,
                         ::testing::Values(CheckCase{.name = "empty",
                                                     .check = [] { return ChkProjectorName(""); },
                                                     .invalid = true,
                                                     .jp = "プロジェクター名を入力してください",
                                                     .en = "Please enter the projector name."},
                                           CheckCase{.name = "full_width",
                                                     .check = [] { return ChkProjectorName("ＰＪ"); },
                                                     .invalid = true,
                                                     .jp = kPjBadJp,
                                                     .en = kPjBad},
                                           CheckCase{.name = "sixty_five",
                                                     .check = [] { return ChkProjectorName(std::string(65, 'p')); },
                                                     .invalid = true,
                                                     .jp = "プロジェクター名は半角64文字で入力してください",
                                                     .en = "Unable to set the projector name more than 64 characters."},
                                           // Half-width katakana passes the half-width test, fails rule 4; counted
                                           // as one character each, so 64 of them reach rule 4, not rule 3.
                                           CheckCase{.name = "katakana",
                                                     .check = [] { return ChkProjectorName(repeat("ｱ", 64)); },
                                                     .invalid = true,
                                                     .jp = kPjBadJp,
                                                     .en = kPjBad},
                                           CheckCase{.name = "tilde",
                                                     .check = [] { return ChkProjectorName("PJ~1"); },
                                                     .invalid = true,
                                                     .jp = kPjBadJp,
                                                     .en = kPjBad},
                                           CheckCase{.name = "line_break",
                                                     .check = [] { return ChkProjectorName("PJ\r\n1"); },
                                                     .invalid = true,
                                                     .jp = kPjBadJp,
                                                     .en = kPjBad},
                                           CheckCase{.name = "duplicate_refused",
                                                     .check = [] { return ChkProjectorName("PJ1"); },
                                                     .invalid = true,
                                                     .jp = "プロジェクター名が重複しています",
                                                     .en = "Projector name already exists."},
                                           CheckCase{.name = "new_name",
                                                     .check = [] { return ChkProjectorName("PJ2"); }},
                                           CheckCase{.name = "duplicate_warned",
                                                     .check =
                                                         [] {
                                                             // With ProjCmp 1 a duplicate only warns: the
                                                             // duplicate message is shown, but the check returns
                                                             // false and the name is accepted.
                                                             vanta::settings().ProjCmp = 1;
                                                             return ChkProjectorName("PJ1");
                                                         },
                                                     .jp = "プロジェクター名が重複しています",
                                                     .en = "Projector name already exists."},
                                           CheckCase{.name = "duplicate_allowed",
                                                     .check =
                                                         [] {
                                                             // With ProjCmp 0 the duplicate is not reported at
                                                             // all: no box, and the check passes.
                                                             vanta::settings().ProjCmp = 0;
                                                             return ChkProjectorName("PJ1");
                                                         }}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Hex digits pass in either letter case. The registered MAC is refused only in its stored lower
// case; the same address in upper case passes, so the duplicate test compares the text exactly. An
// 18-character text is refused for length, but 15- and 16-character texts fall through to the
// malformed-value message instead. An empty text gets the hyphen-count message, not a message of
// its own. A group of the wrong length or with a non-hex letter is malformed.
INSTANTIATE_TEST_SUITE_P(
    MacAddress, InputChecks,
    ::testing::Values(CheckCase{.name = "lower", .check = [] { return ChkMacAddress("00-12-34-ab-cd-ef"); }},
                      CheckCase{.name = "upper", .check = [] { return ChkMacAddress("00-12-34-AB-CD-EF"); }},
                      CheckCase{.name = "registered_other_case",
                                .check = [] { return ChkMacAddress("00-12-34-AB-CD-EE"); }},
                      CheckCase{.name = "full_width",
                                .check = [] { return ChkMacAddress("００-12-34-ab-cd-ef"); },
                                .invalid = true,
                                .jp = "MACアドレスは半角で入力してください",
                                .en = kMacEn},
                      CheckCase{.name = "too_long",
                                .check = [] { return ChkMacAddress("00-12-34-ab-cd-eff"); },
                                .invalid = true,
                                .jp = "MACアドレスは半角17文字で入力してください",
                                .en = kMacEn},
                      CheckCase{.name = "registered",
                                .check = [] { return ChkMacAddress("00-12-34-ab-cd-ee"); },
                                .invalid = true,
                                .jp = "MACアドレスが重複しています",
                                .en = kMacEn},
                      CheckCase{.name = "five_groups",
                                .check = [] { return ChkMacAddress("00-12-34-ab-cd"); },
                                .invalid = true,
                                .jp = "ハイフンの個数が異常です",
                                .en = kMacEn},
                      CheckCase{.name = "double_hyphen",
                                .check = [] { return ChkMacAddress("00--12-34-ab-cd-e"); },
                                .invalid = true,
                                .jp = "ハイフンが連続しています",
                                .en = kMacEn},
                      CheckCase{.name = "short_group",
                                .check = [] { return ChkMacAddress("0-12-34-ab-cd-eff"); },
                                .invalid = true,
                                .jp = kBadJp,
                                .en = kMacEn},
                      CheckCase{.name = "not_hex",
                                .check = [] { return ChkMacAddress("00-12-34-ab-cd-eg"); },
                                .invalid = true,
                                .jp = kBadJp,
                                .en = kMacEn},
                      CheckCase{.name = "empty",
                                .check = [] { return ChkMacAddress(""); },
                                .invalid = true,
                                .jp = "ハイフンの個数が異常です",
                                .en = kMacEn},
                      CheckCase{.name = "trailing_hyphen",
                                .check = [] { return ChkMacAddress("00-12-34-ab-cd-"); },
                                .invalid = true,
                                .jp = kBadJp,
                                .en = kMacEn},
                      CheckCase{.name = "last_group_short",
                                .check = [] { return ChkMacAddress("00-12-34-ab-cd-e"); },
                                .invalid = true,
                                .jp = kBadJp,
                                .en = kMacEn}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    IpAddress, InputChecks,
    ::testing::Values(
        CheckCase{.name = "valid", .check = [] { return ChkIpAddress("192.168.0.1", 0, false); }},
        CheckCase{.name = "empty",
                  .check = [] { return ChkIpAddress("", 0, false); },
                  .invalid = true,
                  .jp = "IPアドレスを入力してください",
                  .en = kIpEn},
        CheckCase{.name = "full_width",
                  .check = [] { return ChkIpAddress("１.2.3.4", 0, false); },
                  .invalid = true,
                  .jp = "IPアドレスは半角で入力してください",
                  .en = kIpEn},
        CheckCase{.name = "too_long",
                  .check = [] { return ChkIpAddress("192.168.000.0001", 0, false); },
                  .invalid = true,
                  .jp = "IPアドレスは半角15文字で入力してください",
                  .en = kIpEn},
        CheckCase{.name = "registered",
                  .check = [] { return ChkIpAddress("192.168.0.5", 0, false); },
                  .invalid = true,
                  .jp = "IPアドレスが重複しています",
                  .en = "IP address already exists."},
        CheckCase{.name = "registered_gateway_ok", .check = [] { return ChkIpAddress("192.168.0.5", 2, false); }},
        CheckCase{.name = "three_octets",
                  .check = [] { return ChkIpAddress("192.168.0", 0, false); },
                  .invalid = true,
                  .jp = "ピリオドの個数が異常です",
                  .en = kIpEn},
        CheckCase{.name = "double_period",
                  .check = [] { return ChkIpAddress("192..168.1", 0, false); },
                  .invalid = true,
                  .jp = "ピリオドが連続しています",
                  .en = kIpEn},
        CheckCase{.name = "above_255",
                  .check = [] { return ChkIpAddress("192.168.0.256", 0, false); },
                  .invalid = true,
                  .jp = kBadJp,
                  .en = kIpEn},
        CheckCase{.name = "trailing_period",
                  .check = [] { return ChkIpAddress("192.168.0.", 0, false); },
                  .invalid = true,
                  .jp = kBadJp,
                  .en = kIpEn},
        CheckCase{.name = "five_octets",
                  .check = [] { return ChkIpAddress("1.2.3.4.5", 0, false); },
                  .invalid = true,
                  .jp = "ピリオドの個数が異常です",
                  .en = kIpEn},
        CheckCase{.name = "letter",
                  .check = [] { return ChkIpAddress("1.2.3.a", 0, false); },
                  .invalid = true,
                  .jp = kBadJp,
                  .en = kIpEn},
        CheckCase{.name = "long_octet",
                  .check = [] { return ChkIpAddress("999999999999999", 0, false); },
                  .invalid = true,
                  .jp = kBadJp,
                  .en = kIpEn},
        CheckCase{.name = "leading_zeros", .check = [] { return ChkIpAddress("010.001.0.1", 0, true); }},
        CheckCase{.name = "range_first",
                  .check = [] { return ChkIpAddress("0.1.2.3", 0, true); },
                  .invalid = true,
                  .jp = "IPアドレスとして、1～254以外は設定できません。",
                  .en = "Please check the entered IP address.Unable to use the digit except 001-254."},
        CheckCase{.name = "range_last",
                  .check = [] { return ChkIpAddress("10.0.0.255", 0, true); },
                  .invalid = true,
                  .jp = "IPアドレスとして、1～254以外は設定できません。",
                  .en = "Please check the entered IP address.Unable to use the digit except 001-254."},
        CheckCase{.name = "no_range", .check = [] { return ChkIpAddress("10.0.0.0", 0, false); }},
        CheckCase{.name = "gateway_range",
                  .check = [] { return ChkIpAddress("10.0.0.0", 2, true); },
                  .invalid = true,
                  .jp = "デフォルトゲートウェイとして、1～254以外は設定できません。",
                  .en = "Please check the entered Default Gateway.Unable to use the digit except 001-254."},
        CheckCase{.name = "gateway_example",
                  .check = [] { return ChkIpAddress("10.0.0", 2, false); },
                  .invalid = true,
                  .jp = "ピリオドの個数が異常です",
                  .en = kGwEn},
        CheckCase{.name = "mask_ok", .check = [] { return ChkIpAddress("255.255.255.0", 1, false); }},
        CheckCase{.name = "mask_not_contiguous", .check = [] { return ChkIpAddress("255.0.255.0", 1, false); }},
        CheckCase{.name = "mask_one",
                  .check = [] { return ChkIpAddress("255.255.255.1", 1, false); },
                  .invalid = true,
                  .jp = kBadJp,
                  .en = kMaskEn},
        CheckCase{.name = "mask_double_zero",
                  .check = [] { return ChkIpAddress("255.255.255.00", 1, false); },
                  .invalid = true,
                  .jp = kBadJp,
                  .en = kMaskEn},
        CheckCase{.name = "mask_range",
                  .check = [] { return ChkIpAddress("255.255.255.0", 1, true); },
                  .invalid = true,
                  .jp = "サブネットマスクとして、1～254以外は設定できません。",
                  .en = "Please check the entered Subnet Mask.Unable to use the digit except 001-254."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// An empty password passes, and so does one of 32 characters; 33 is refused. Full-width text, tab
// and newline all get the half-width message, so control characters count as not half-width here.
INSTANTIATE_TEST_SUITE_P(Password, InputChecks,
                         ::testing::Values(CheckCase{.name = "empty", .check = [] { return ChkPassword(""); }},
                                           CheckCase{.name = "thirty_two",
                                                     .check = [] { return ChkPassword(std::string(32, 'x')); }},
                                           CheckCase{.name = "thirty_three",
                                                     .check = [] { return ChkPassword(std::string(33, 'x')); },
                                                     .invalid = true,
                                                     .jp = "パスワードは半角32文字で入力してください",
                                                     .en = "Unable to set your password more than 32 characters."},
                                           CheckCase{.name = "full_width",
                                                     .check = [] { return ChkPassword("パス"); },
                                                     .invalid = true,
                                                     .jp = "パスワードは半角で入力してください",
                                                     .en = "Please check the entered password."},
                                           CheckCase{.name = "tab",
                                                     .check = [] { return ChkPassword("a\tb"); },
                                                     .invalid = true,
                                                     .jp = "パスワードは半角で入力してください",
                                                     .en = "Please check the entered password."},
                                           CheckCase{.name = "newline",
                                                     .check = [] { return ChkPassword("ab\n"); },
                                                     .invalid = true,
                                                     .jp = "パスワードは半角で入力してください",
                                                     .en = "Please check the entered password."}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The limit is 65 characters: 60 letters plus "@b.jp" passes and one more letter is refused. Line
// breaks are refused as not half-width, so a second mail command cannot ride in the address. ｱ is
// refused as half-width katakana, while ｧ passes. Spaces inside the address are refused but
// trailing ones pass. An empty text gets the same message as a text with no at sign.
INSTANTIATE_TEST_SUITE_P(
    MailAddress, InputChecks,
    ::testing::Values(CheckCase{.name = "valid", .check = [] { return ChkMailAddress("ops@example.com"); }},
                      CheckCase{.name = "full_width",
                                .check = [] { return ChkMailAddress("担当@example.com"); },
                                .invalid = true,
                                .jp = "メールアドレスは半角で入力してください",
                                .en = kMailEn},
                      CheckCase{.name = "control",
                                .check = [] { return ChkMailAddress("a@b\r\nRCPT TO:<x@y>"); },
                                .invalid = true,
                                .jp = "メールアドレスは半角で入力してください",
                                .en = kMailEn},
                      CheckCase{.name = "sixty_five",
                                .check = [] { return ChkMailAddress(std::string(60, 'a') + "@b.jp"); }},
                      CheckCase{.name = "sixty_six",
                                .check = [] { return ChkMailAddress(std::string(61, 'a') + "@b.jp"); },
                                .invalid = true,
                                .jp = "メールアドレスは半角65文字で入力してください",
                                .en = "Unable to set the e-mail address more than 65 characters."},
                      CheckCase{.name = "katakana",
                                .check = [] { return ChkMailAddress("ｱ@b.jp"); },
                                .invalid = true,
                                .jp = "メールアドレスには半角カナを入力しないでください",
                                .en = kMailEn},
                      CheckCase{.name = "small_kana_outside_range", .check = [] { return ChkMailAddress("ｧ@b.jp"); }},
                      CheckCase{.name = "inner_space",
                                .check = [] { return ChkMailAddress("a b@c.jp"); },
                                .invalid = true,
                                .jp = "メールアドレスには空白を入力しないでください",
                                .en = kMailEn},
                      CheckCase{.name = "trailing_spaces", .check = [] { return ChkMailAddress("a@c.jp  "); }},
                      CheckCase{.name = "two_at",
                                .check = [] { return ChkMailAddress("a@b@c"); },
                                .invalid = true,
                                .jp = "アットマークが複数存在しています",
                                .en = "Please check the e-mail address (\"@\" two or more exists)"},
                      CheckCase{.name = "no_at",
                                .check = [] { return ChkMailAddress("abc"); },
                                .invalid = true,
                                .jp = "アットマークがありません",
                                .en = "Please check the e-mail address!"},
                      CheckCase{.name = "empty",
                                .check = [] { return ChkMailAddress(""); },
                                .invalid = true,
                                .jp = "アットマークがありません",
                                .en = "Please check the e-mail address!"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

INSTANTIATE_TEST_SUITE_P(
    MailServer, InputChecks,
    ::testing::Values(
        CheckCase{.name = "host", .check = [] { return ChkMailServer("smtp.example.com"); }},
        CheckCase{.name = "empty",
                  .check = [] { return ChkMailServer(""); },
                  .invalid = true,
                  .jp = "メールサーバのアドレスを入力してください",
                  .en = kServerEn},
        CheckCase{.name = "full_width",
                  .check = [] { return ChkMailServer("メール"); },
                  .invalid = true,
                  .jp = "メールサーバのアドレスは半角で入力してください",
                  .en = kServerEn},
        CheckCase{.name = "control",
                  .check = [] { return ChkMailServer("smtp\x7f"); },
                  .invalid = true,
                  .jp = "メールサーバのアドレスは半角で入力してください",
                  .en = kServerEn},
        CheckCase{.name = "katakana",
                  .check = [] { return ChkMailServer("ﾒｰﾙ"); },
                  .invalid = true,
                  .jp = "メールサーバのアドレスには半角カナを入力しないでください",
                  .en = kServerEn},
        CheckCase{.name = "inner_space",
                  .check = [] { return ChkMailServer("smtp host"); },
                  .invalid = true,
                  .jp = "メールサーバのアドレスには空白を入力しないでください",
                  .en = kServerEn},
        CheckCase{.name = "projector_ip",
                  .check = [] { return ChkMailServer("192.168.0.5"); },
                  .invalid = true,
                  .jp = "メールサーバのアドレスが重複しています",
                  .en = kServerEn},
        // Compared in the plain form the file gets: leading zeros and trailing
        // blanks name the same host.
        CheckCase{.name = "projector_ip_leading_zeros",
                  .check = [] { return ChkMailServer("192.168.000.005"); },
                  .invalid = true,
                  .jp = "メールサーバのアドレスが重複しています",
                  .en = kServerEn},
        CheckCase{.name = "projector_ip_trailing_blank",
                  .check = [] { return ChkMailServer("192.168.0.5 "); },
                  .invalid = true,
                  .jp = "メールサーバのアドレスが重複しています",
                  .en = kServerEn},
        CheckCase{.name = "projector_ip_held_with_zeros",
                  .check =
                      [] {
                          // Only this case rewrites the file. The binary mode keeps the CR LF
                          // exactly as written, and the stored address has leading zeros in every
                          // part.
                          std::ofstream("./ProjSetting.csv", std::ios::binary)
                              << "\"PJ1\",\"00-12-34-ab-cd-ee\",\"010.000.000.007\",\"\",\"G1\",\"1\",\"0\",\"1\"\r\n";
                          return ChkMailServer("10.0.0.7");
                      },
                  .invalid = true,
                  .jp = "メールサーバのアドレスが重複しています",
                  .en = kServerEn},
        CheckCase{.name = "other_host", .check = [] { return ChkMailServer("192.168.0.50"); }},
        // No length rule as such, but a text beyond 32 767 characters is refused.
        CheckCase{.name = "longest_text", .check = [] { return ChkMailServer(std::string(32767, 's')); }},
        CheckCase{.name = "overlong_text",
                  .check = [] { return ChkMailServer(std::string(32768, 's')); },
                  .invalid = true,
                  .jp = kBadJp,
                  .en = kServerEn}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CharacterTests, NoMessageAndTheirOwnAnswer)
{
    // Only half-width digits count. An empty text is not a number, and leading zeros are allowed.
    EXPECT_FALSE(vanta::IsNumString(""));
    EXPECT_FALSE(vanta::IsNumString("１"));
    EXPECT_TRUE(vanta::IsNumString("007"));
    EXPECT_FALSE(vanta::IsNumString("1a"));
    // True as soon as one character is allowed: "a*" passes on its letter, and "*" alone, the
    // empty text and this symbol run do not.
    EXPECT_FALSE(vanta::HasAllowedChar("*"));
    EXPECT_TRUE(vanta::HasAllowedChar("a*"));
    EXPECT_FALSE(vanta::HasAllowedChar(""));
    EXPECT_FALSE(vanta::HasAllowedChar("'_{}|~\\^`"));
    // The opposite kind of test: every character must be valid, so the empty text passes.
    // Backslash, caret, backquote, tilde, tab and é are each refused on their own.
    EXPECT_TRUE(vanta::ChkValidChar(""));
    EXPECT_TRUE(vanta::ChkValidChar("!\"#$%&'()*+,-./:;<=>?@[]_{|} Az09"));
    for (const char* bad : {"\\", "^", "`", "~", "\t", "é"})
        EXPECT_FALSE(vanta::ChkValidChar(bad)) << bad;
    EXPECT_TRUE(vanta::isHalfWidth("ｱｲｳ abc"));
    EXPECT_FALSE(vanta::isHalfWidth("\xF0\x9F\x98\x80")); // not in CP932
    EXPECT_FALSE(vanta::isHalfWidth("\xC3"));             // broken UTF-8
    // Counts characters, not bytes: one ASCII letter, one half-width katakana and one kanji make
    // 3, even though the UTF-8 text is longer.
    EXPECT_EQ(vanta::charCount("aｱ漢"), 3u);
    EXPECT_TRUE(vanta::hasHalfWidthKatakana("xﾝ"));
    // ｦ, ｰ and ﾞ are not counted as half-width katakana. This matches ｧ passing the mail-address
    // check while ｱ is refused.
    EXPECT_FALSE(vanta::hasHalfWidthKatakana("ｦｰﾞ"));
}

} // namespace
