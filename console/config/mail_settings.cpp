#include "console/config/mail_settings.h"

#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/input_checks.h"
#include "console/core/ui/ui_services.h"

#include "platform/codepage.h"
#include "platform/product.h"
#include "watch/common/csv_field.h"

#include <exception>

namespace config {
namespace {

using vanta::pickLang;

// The six fields' texts may take this many CP932 bytes together: the longest
// line the watch reads less the quotes around each field and the commas
// between them.
constexpr std::size_t kLongestMailTexts = watch::kCsvLongestLine - (2 * kMailFields + kMailFields - 1);
static_assert(kLongestMailTexts == 1005, "the refusal message names this figure");
constexpr const char* kLineTooLongJp = "メール設定は全項目の合計を半角1005文字以内で入力してください";
constexpr const char* kLineTooLongEn = "Unable to set the e-mail settings more than 1005 characters in total.";

void showOwn(int langKind, const char* japanese, const char* english, const std::string& title)
{
    vanta::showMessageBox(pickLang(langKind, japanese, english), vanta::kMbOk, title);
}

} // namespace

const char* mailSettingCaption(int langKind)
{
    return pickLang(langKind, "メール設定", "E-mail Setting");
}

MailReadResult readMailSettingFile()
{
    MailReadResult result;
    if (!vanta::FileExists(kMailSettingFile))
        return result;
    try {
        const auto lines = vanta::ReadTextLines(kMailSettingFile);
        if (!lines || lines->empty()) {
            result.failed = true;
            return result;
        }
        auto fields = vanta::SplitCsvLine(lines->front());
        if (fields.size() > kMailFields)
            fields.resize(kMailFields);
        result.failed = fields.size() < kMailFields;
        result.fields = std::move(fields);
    } catch (const std::exception&) {
        result.failed = true;
    }
    return result;
}

std::string mailServerForUse(const std::string& typed)
{
    return vanta::plainMailServerText(typed);
}

std::string mailSettingLine(const MailFields& fields)
{
    std::vector<std::string> line(fields.begin(), fields.end());
    line[MAIL_SERVER] = mailServerForUse(line[MAIL_SERVER]);
    return vanta::JoinCsvFields(line);
}

bool writeMailSettingFile(const MailFields& fields)
{
    return vanta::ReplaceFileLinesRetrying(kMailSettingFile, {mailSettingLine(fields)}, vanta::kScratchFile);
}

bool checkMailFields(const MailFields& fields, const std::string& title, int& focus)
{
    focus = -1;
    const int lang = vanta::settings().LangKind;
    try {
        if (vanta::ChkMailServer(fields[MAIL_SERVER])) {
            focus = MAIL_SERVER;
            return true;
        }
        // Sender and subject reach an SMTP command or header line: a control
        // character (possible only from a hand-edited file, the boxes refuse
        // them) is refused with the box's own message.
        for (const auto& [field, japanese, english] :
             {std::tuple{MAIL_FROM, "From を入力してください", "Please enter Senders e-mail address."},
              std::tuple{MAIL_SUBJECT, "Subject を入力してください", "Please enter the e-mail subject."}}) {
            const std::string& text = fields[static_cast<std::size_t>(field)];
            if (text.empty() || platform::hasControlChar(text)) {
                if (!text.empty())
                    focus = field;
                showOwn(lang, japanese, english, title);
                return true;
            }
        }
        if (fields[MAIL_TO1].empty() && fields[MAIL_TO2].empty() && fields[MAIL_TO3].empty()) {
            showOwn(lang, "メールアドレスを入力してください", "Please enter the e-mail address.", title);
            return true;
        }
        for (int box = MAIL_TO1; box <= MAIL_TO3; ++box) {
            const std::string& address = fields[static_cast<std::size_t>(box)];
            if (!address.empty() && vanta::ChkMailAddress(address)) {
                focus = box;
                return true;
            }
        }
        // The theft watch reads the stored line into a buffer of the system
        // code page; a longer line leaves it without server and recipients,
        // so no alert mail would go out, and nothing would say so. The focus
        // goes to the longest box, where shortening helps most.
        if (!watch::csvLineFits(mailSettingLine(fields))) {
            std::size_t widest = 0;
            for (int box = MAIL_SERVER; box < kMailFields; ++box) {
                const std::size_t width = watch::cp932Width(fields[static_cast<std::size_t>(box)]);
                if (width > widest) {
                    widest = width;
                    focus = box;
                }
            }
            showOwn(lang, kLineTooLongJp, kLineTooLongEn, title);
            return true;
        }
    } catch (const std::exception&) {
        showOwn(lang, vanta::kErrorJp, vanta::kErrorEn, title);
        return true;
    }
    return false;
}

std::string testMailResultText(int langKind, int recipient, bool sent)
{
    static constexpr std::array<const char*, kMailRecipients> kJapanesePrefix{"アドレス１の", "アドレス２の",
                                                                              "アドレス３の"};
    static constexpr std::array<const char*, kMailRecipients> kEnglishName{"address 1", "address 2", "address 3"};
    const auto n = static_cast<std::size_t>(recipient - 1);
    if (langKind == 0)
        return std::string(kJapanesePrefix.at(n)) +
               (sent ? "テストメールを送信しました｡受信できたかどうかを確認してください"
                     : "テストメール送信に失敗しました");
    if (sent)
        return std::string("The test mail of ") + kEnglishName.at(n) +
               " was transmitted. Please confirm whether to receive it.";
    return std::string("Operation failed, sending test e-mail ") + kEnglishName.at(n) + ".";
}

std::int16_t sendTestEmail(const MailFields& fields, const std::string& address, int langKind,
                           const vanta::clsComSMTP::Options& options)
{
    const std::string body =
        std::string(pickLang(langKind, "これはテストメールです", "This is a test e-mail.")) + vanta::kCrLf;
    const std::string senderName =
        pickLang(langKind, platform::kMailDisplayNameJa.c_str(), platform::kMailDisplayNameEn.c_str());
    const std::string rcptLine = "rcpt to: " + address + vanta::kCrLf;
    const std::string toLine = "To:<" + address + ">" + vanta::kCrLf;
    vanta::clsComSMTP smtp(options);
    const int result = smtp.SendEmail(mailServerForUse(fields[MAIL_SERVER]), senderName, fields[MAIL_FROM], "Admin",
                                      fields[MAIL_SUBJECT], body, rcptLine, toLine);
    return result == 0 ? 0 : -1;
}

} // namespace config
