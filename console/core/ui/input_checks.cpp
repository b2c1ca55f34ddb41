/*
 * Checks for the values typed into the settings dialogs: each Chk* runs its rules in a fixed order
 * and stops at the first failure through fail, which shows the message in the current language and
 * yields true. The character helpers work on UTF-8: decode turns the text into code points for
 * counting and katakana tests, isHalfWidth compares that count with the CP932 byte count, and
 * inSet tests ASCII classes byte by byte. Duplicate rules read up to kDuplicateRows lines of
 * ProjSetting.csv through ChkCsvDuplicate, so their result depends on that file's current content.
 */
#include "console/core/ui/input_checks.h"

#include "console/core/files/csv.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "platform/codepage.h"
#include "platform/file_fields.h"
#include "platform/ipv4_text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vanta {
namespace {

// Duplicate tests look at this many lines of ProjSetting.csv.
constexpr int kDuplicateRows = 200;

constexpr const char* kBadValueJp = "入力値が異常です";

// Longest mail server text the check takes, in characters.
constexpr std::size_t kMaxServerChars = 32767;

// Read at each message, so a change of LangKind applies to the very next message.
int lang()
{
    return settings().LangKind;
}

// Shows one rule's message (OK button, no icon) and answers "invalid".
bool fail(const char* jp, const char* en, const char* title = kTitleSettings)
{
    showMessageBox(pickLang(lang(), jp, en), kMbOk, title);
    // Always true, so `return fail(...)` both shows the message and reports the value invalid.
    return true;
}

// Code points of a UTF-8 text; each byte of a broken sequence counts as one.
std::vector<char32_t> decode(std::string_view text)
{
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Sequence length from the lead byte: 0xxxxxxx takes no more bytes, 110xxxxx one, 1110xxxx
        // two, 11110xxx three; a continuation byte, or 0xF8 and above, gives -1.
        const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // The mask keeps the lead byte's payload bits: for 0xC3 (é is C3 A9) 0x1F keeps 0x03, and
        // the loop below makes (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = extra > 0 ? (c & (0x3F >> extra)) : c;
        // The whole sequence must fit in the text; a truncated one falls to the broken case.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken sequence yields its lead byte as one code point and moves on by one byte, so
        // each of its continuation bytes is counted too; a lone 0x80 counts as one character.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool inSet(char c, std::string_view symbols)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           symbols.find(c) != std::string_view::npos;
}

// Set A: printable ASCII except \ ^ ` ~.
constexpr std::string_view kSetASymbols = " \"'!#$%&()*+,-./:;<=>?@[]_{|}";
// Set B: the on-screen message characters.
constexpr std::string_view kSetBSymbols = " \"!#$%&()+,-./:;<=>?@[]";

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Rule 4 of the mail checks: a non-space character after a space.
bool hasInnerSpace(std::string_view text)
{
    bool seenSpace = false;
    for (char c : text) {
        if (c == ' ')
            seenSpace = true;
        else if (seenSpace)
            return true;
    }
    return false;
}

// TAB, CR and LF would shift the fields of a CSV line.
bool hasLineBreakOrTab(std::string_view text)
{
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}

} // namespace

std::size_t charCount(std::string_view text)
{
    return decode(text).size();
}

bool isHalfWidth(std::string_view text)
{
    const auto cp932 = platform::utf8ToCp932(text);
    // Each character must take one CP932 byte: "あ" is two bytes for one character and fails; a
    // text CP932 cannot encode gives no value and fails.
    return cp932 && cp932->size() == charCount(text);
}

bool hasHalfWidthKatakana(std::string_view text)
{
    for (char32_t c : decode(text)) {
        if (c >= 0xFF71 && c <= 0xFF9D)
            return true;
    }
    return false;
}

bool ChkValidChar(std::string_view text)
{
    for (char c : text) {
        if (!inSet(c, kSetASymbols))
            return false;
    }
    return true;
}

bool IsNumString(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool HasAllowedChar(std::string_view text)
{
    for (char c : text) {
        if (inSet(c, kSetBSymbols))
            return true;
    }
    return false;
}

bool ChkGroupName(const std::string& name)
{
    if (name.empty())
        return fail("グループ名を入力してください", "Please enter the group name.");
    if (!isHalfWidth(name))
        return fail("グループ名は半角で入力してください", "Please check the entered group name.");
    if (charCount(name) > 16)
        return fail("グループ名は半角16文字で入力してください",
                    "Unable to set the group name more than 16 characters.");
    // Names equal to the group filter's first two entries are refused; these are read from the
    // main window at each check.
    if (name == mainWindow().groupFilterItem(0) || name == mainWindow().groupFilterItem(1))
        return fail("不正なグループ名です", "Please check the entered group name.");
    // Unlike every other rule, this message is shown with an empty title.
    if (!ChkValidChar(name))
        return fail("不正なグループ名です", "Please check the entered group name.", "");
    return false;
}

bool ChkProjectorName(const std::string& name)
{
    constexpr const char* notHalfJp = "プロジェクター名は半角で入力してください";
    constexpr const char* notHalfEn = "Please check the entered projector name.";
    if (name.empty())
        return fail("プロジェクター名を入力してください", "Please enter the projector name.");
    if (!isHalfWidth(name))
        return fail(notHalfJp, notHalfEn);
    if (charCount(name) > 64)
        return fail("プロジェクター名は半角64文字で入力してください",
                    "Unable to set the projector name more than 64 characters.");
    if (hasHalfWidthKatakana(name))
        return fail(notHalfJp, notHalfEn);
    if (!ChkValidChar(name))
        return fail(notHalfJp, notHalfEn);
    const int projCmp = settings().ProjCmp;
    // ProjCmp 0 skips the duplicate test. With ProjCmp 1 a duplicate still shows its message, but
    // the name is accepted (false); any other nonzero value makes it invalid.
    if (projCmp != 0 && ChkCsvDuplicate(filefields::kProjName, name, kDuplicateRows, kProjSettingFile)) {
        fail("プロジェクター名が重複しています", "Projector name already exists.");
        return projCmp != 1;
    }
    return false;
}

bool ChkMacAddress(const std::string& mac)
{
    constexpr const char* en = "Please check the entered MAC address (for example, 00-12-34-ab-cd-ef).";
    constexpr const char* countJp = "ハイフンの個数が異常です";
    if (!isHalfWidth(mac))
        return fail("MACアドレスは半角で入力してください", en);
    if (charCount(mac) > 17)
        return fail("MACアドレスは半角17文字で入力してください", en);
    // The duplicate test runs on the text as typed, before the format rules below.
    if (ChkCsvDuplicate(filefields::kProjMac, mac, kDuplicateRows, kProjSettingFile))
        return fail("MACアドレスが重複しています", en);
    // run counts the hex digits since the last hyphen, total all hex digits. "00-12-34-ab-cd-ef"
    // has five hyphens, each closing a run of 2, and a total of 12; any character other than a hex
    // digit or a hyphen fails at once.
    int run = 0;
    int total = 0;
    int hyphens = 0;
    for (std::size_t i = 0; i < mac.size(); ++i) {
        const char c = mac[i];
        if (isHex(c)) {
            ++run;
            ++total;
        } else if (c == '-') {
            if (i + 1 < mac.size() && mac[i + 1] == '-')
                return fail("ハイフンが連続しています", en);
            if (run != 2)
                return fail(kBadValueJp, en);
            run = 0;
            // A sixth hyphen fails as soon as it is reached.
            if (++hyphens == 6)
                return fail(countJp, en);
        } else {
            return fail(kBadValueJp, en);
        }
    }
    // With the 17-character limit above, five hyphens leave room for at most twelve digits, so
    // these two rules together ask for exactly that count.
    if (hyphens < 5)
        return fail(countJp, en);
    if (total < 12)
        return fail(kBadValueJp, en);
    return false;
}

bool ChkIpAddress(const std::string& address, int kind, bool rangeFlag)
{
    struct KindTexts {
        const char* example;
        const char* rangeJp;
        const char* rangeEn;
    };
    static constexpr std::array<KindTexts, 3> kKinds{{
        {"Please check the entered IP address (for example, 192.168.0.1).",
         "IPアドレスとして、1～254以外は設定できません。",
         "Please check the entered IP address.Unable to use the digit except 001-254."},
        {"Please check the entered Subnet Mask (for example, 255.255.255.0).",
         "サブネットマスクとして、1～254以外は設定できません。",
         "Please check the entered Subnet Mask.Unable to use the digit except 001-254."},
        {"Please check the entered Default Gateway (for example, 192.168.0.1).",
         "デフォルトゲートウェイとして、1～254以外は設定できません。",
         "Please check the entered Default Gateway.Unable to use the digit except 001-254."},
    }};
    static constexpr std::array<std::string_view, 9> kMaskOctets{"254", "255", "252", "248", "240",
                                                                 "224", "192", "128", "0"};
    // A kind outside the three known ones shows the general error and counts as invalid.
    if (kind < 0 || kind >= static_cast<int>(kKinds.size())) {
        showErrorSettings();
        return true;
    }
    const KindTexts& texts = kKinds[static_cast<std::size_t>(kind)];
    const char* en = texts.example;

    if (address.empty())
        return fail("IPアドレスを入力してください", en);
    if (!isHalfWidth(address))
        return fail("IPアドレスは半角で入力してください", en);
    if (charCount(address) > 15)
        return fail("IPアドレスは半角15文字で入力してください", en);
    // Only plain addresses are compared with the stored projectors' IPs; subnet masks and gateways
    // may repeat.
    if (kind == IP_KIND_ADDRESS && ChkCsvDuplicate(filefields::kProjIp, address, kDuplicateRows, kProjSettingFile))
        return fail("IPアドレスが重複しています", "IP address already exists.");

    // Checks one finished octet; returns true (after the message) when it fails.
    auto badOctet = [&](const std::string& octet, bool rangeApplies) {
        if (octet.empty())
            return fail(kBadValueJp, en);
        long long value = 0; // at most 15 digits: the length was checked above
        for (char d : octet)
            value = value * 10 + (d - '0');
        if (value > 255)
            return fail(kBadValueJp, en);
        if (rangeApplies && (value < 1 || value > 254))
            return fail(texts.rangeJp, texts.rangeEn);
        if (kind == IP_KIND_SUBNET) {
            bool known = false;
            for (std::string_view m : kMaskOctets)
                known = known || octet == m;
            if (!known)
                return fail(kBadValueJp, en);
        }
        return false;
    };

    std::string octet;
    int periods = 0;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (c >= '0' && c <= '9') {
            octet.push_back(c);
        } else if (c == '.') {
            // Two periods in a row get their own message before the empty octet between them would
            // be reported.
            if (i + 1 < address.size() && address[i + 1] == '.')
                return fail("ピリオドが連続しています", en);
            if (++periods > 3)
                return fail("ピリオドの個数が異常です", en);
            // periods == 1 means the octet just closed is the first; the fourth octet is checked
            // after the loop.
            if (badOctet(octet, rangeFlag && periods == 1))
                return true;
            octet.clear();
        } else {
            return fail(kBadValueJp, en);
        }
    }
    // An address ending in a period, such as "1.2.3.", fails here on its empty fourth octet.
    if (badOctet(octet, rangeFlag))
        return true;
    if (periods < 3)
        return fail("ピリオドの個数が異常です", en);
    return false;
}

bool ChkPassword(const std::string& password)
{
    // A tab or line break would split the stored line; refused like any
    // character that is not half-width.
    if (!isHalfWidth(password) || hasLineBreakOrTab(password))
        return fail("パスワードは半角で入力してください", "Please check the entered password.");
    if (charCount(password) > 32)
        return fail("パスワードは半角32文字で入力してください", "Unable to set your password more than 32 characters.");
    return false;
}

bool ChkMailAddress(const std::string& address)
{
    constexpr const char* en = "Please check the e-mail address.";
    // Control characters would reach an SMTP command line.
    if (!isHalfWidth(address) || platform::hasControlChar(address))
        return fail("メールアドレスは半角で入力してください", en);
    if (charCount(address) > 65)
        return fail("メールアドレスは半角65文字で入力してください",
                    "Unable to set the e-mail address more than 65 characters.");
    if (hasHalfWidthKatakana(address))
        return fail("メールアドレスには半角カナを入力しないでください", en);
    // Leading spaces pass; a space followed by any other character fails, so "a b" is refused
    // while "ab " passes.
    if (hasInnerSpace(address))
        return fail("メールアドレスには空白を入力しないでください", en);
    int ats = 0;
    for (char c : address) {
        // Counting stops at the second '@', which fails at once; no '@' at all fails after the
        // loop.
        if (c == '@' && ++ats == 2)
            return fail("アットマークが複数存在しています",
                        "Please check the e-mail address (\"@\" two or more exists)");
    }
    if (ats == 0)
        return fail("アットマークがありません", "Please check the e-mail address!");
    return false;
}

bool ChkMailServer(const std::string& server)
{
    constexpr const char* en = "Please check the entered IP Address";
    if (server.empty())
        return fail("メールサーバのアドレスを入力してください", en);
    if (!isHalfWidth(server) || platform::hasControlChar(server))
        return fail("メールサーバのアドレスは半角で入力してください", en);
    if (hasHalfWidthKatakana(server))
        return fail("メールサーバのアドレスには半角カナを入力しないでください", en);
    // Nothing longer than a text field holds can be a server name.
    if (charCount(server) > kMaxServerChars)
        return fail(kBadValueJp, en);
    if (hasInnerSpace(server))
        return fail("メールサーバのアドレスには空白を入力しないでください", en);
    // Compared as the file will hold it, each projector's address in its plain
    // form too: "192.168.0.010" names the projector at 192.168.0.10.
    const std::string stored = plainMailServerText(server);
    const auto sameHost = [&stored](const std::string& projectorIp) {
        // A projector address that is not a dotted IPv4 text is compared as stored, so the same
        // host name in both still matches.
        return platform::plainIpv4Text(projectorIp).value_or(projectorIp) == stored;
    };
    if (ChkCsvDuplicate(filefields::kProjIp, sameHost, kDuplicateRows, kProjSettingFile))
        return fail("メールサーバのアドレスが重複しています", en);
    return false;
}

std::string plainMailServerText(const std::string& typed)
{
    // Trailing blanks pass the server check; the resolver would skip them
    // and still read the octets as octal.
    std::string_view address(typed);
    // Only trailing spaces are trimmed; when the rest is not a dotted address, the typed text,
    // blanks included, is returned unchanged.
    while (address.ends_with(' '))
        address.remove_suffix(1);
    return platform::plainIpv4Text(address).value_or(typed);
}

} // namespace vanta
