#include "console/config/mail_settings.h"

#include "console/config/mail_texts.h"
#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/ui/input_checks.h"
#include "console/core/ui/ui_services.h"
#include "platform/codepage.h"
#include "platform/cp932_width.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

namespace vanta {
namespace {

// The six fields' texts may take this many CP932 bytes together: the longest
// line the watch reads less the quotes around each field and the commas
// between them.
constexpr std::size_t kLongestMailTexts =
    platform::kCsvLongestLine - (2 * filefields::kMailFields + filefields::kMailFields - 1);
static_assert(kLongestMailTexts == 1005, "the refusal message (MailTexts::lineTooLong) names this figure");
static_assert(filefields::kMailRecipients == std::tuple_size_v<decltype(MailTexts::recipients)>);

void showOwn(std::string_view text, const std::string& title)
{
    showMessageBox(std::string(text), kMbOk, title);
}

} // namespace

MailReadResult readMailSettingFile()
{
    MailReadResult result;
    if (!fileExists(kMailSettingFile))
        return result;
    try {
        const auto lines = readTextLines(kMailSettingFile);
        if (!lines || lines->empty()) {
            result.failed = true;
            return result;
        }
        auto fields = SplitCsvLine(lines->front());
        if (fields.size() > filefields::kMailFields)
            fields.resize(filefields::kMailFields);
        result.failed = fields.size() < filefields::kMailFields;
        result.fields = std::move(fields);
    } catch (const std::exception&) {
        result.failed = true;
    }
    return result;
}

std::string mailServerForUse(const std::string& typed)
{
    return plainMailServerText(typed);
}

std::string mailSettingLine(const MailFields& fields)
{
    std::vector<std::string> line(fields.begin(), fields.end());
    line[filefields::kMailServer] = mailServerForUse(line[filefields::kMailServer]);
    return joinCsvFields(line);
}

bool writeMailSettingFile(const MailFields& fields)
{
    return replaceFileLinesRetrying(kMailSettingFile, {mailSettingLine(fields)}, kScratchFile);
}

bool checkMailFields(const MailFields& fields, const std::string& title, std::optional<std::size_t>& focus)
{
    focus.reset();
    const MailTexts& texts = mailTexts(settings().LangKind);
    try {
        if (ChkMailServer(fields[filefields::kMailServer])) {
            focus = filefields::kMailServer;
            return true;
        }
        // Sender and subject reach an SMTP command or header line: a control
        // character (possible only from a hand-edited file, the boxes refuse
        // them) is refused with the box's own message.
        for (const auto& [field, message] : {std::pair{filefields::kMailSender, texts.enterFrom},
                                             std::pair{filefields::kMailSubject, texts.enterSubject}}) {
            const std::string& text = fields[field];
            if (text.empty() || platform::hasControlChar(text)) {
                if (!text.empty())
                    focus = field;
                showOwn(message, title);
                return true;
            }
        }
        const auto recipients = std::span(fields).subspan(filefields::kMailFirstRecipient, filefields::kMailRecipients);
        if (std::ranges::all_of(recipients, [](const std::string& address) { return address.empty(); })) {
            showOwn(texts.enterAddress, title);
            return true;
        }
        for (std::size_t box = filefields::kMailFirstRecipient; box < filefields::kMailFields; ++box) {
            const std::string& address = fields[box];
            if (!address.empty() && ChkMailAddress(address)) {
                focus = box;
                return true;
            }
        }
        // The theft watch reads the stored line into a buffer of the system
        // code page; a longer line leaves it without server and recipients,
        // so no alert mail would go out, and nothing would say so. The focus
        // goes to the longest box, where shortening helps most.
        if (!platform::csvLineFits(mailSettingLine(fields))) {
            std::size_t widest = 0;
            for (std::size_t box = 0; box < filefields::kMailFields; ++box) {
                const std::size_t width = platform::cp932Width(fields[box]);
                if (width > widest) {
                    widest = width;
                    focus = box;
                }
            }
            showOwn(texts.lineTooLong, title);
            return true;
        }
    } catch (const std::exception&) {
        showOwn(texts.error, title);
        return true;
    }
    return false;
}

std::string testMailResultText(int langKind, int recipient, bool sent)
{
    const MailTexts& texts = mailTexts(langKind);
    const MailResultText& result = sent ? texts.sent : texts.failed;
    std::string text(result.before);
    text += texts.recipients.at(static_cast<std::size_t>(recipient - 1));
    text += result.after;
    return text;
}

std::int16_t sendTestEmail(const MailFields& fields, const std::string& address, int langKind,
                           const clsComSMTP::Options& options)
{
    const MailTexts& texts = mailTexts(langKind);
    const std::string body = std::string(texts.testBody) + kCrLf;
    const std::string senderName(texts.senderName);
    const std::string rcptLine = "rcpt to: " + address + kCrLf;
    const std::string toLine = "To:<" + address + ">" + kCrLf;
    clsComSMTP smtp(options);
    const int result =
        smtp.SendEmail(mailServerForUse(fields[filefields::kMailServer]), senderName, fields[filefields::kMailSender],
                       "Admin", fields[filefields::kMailSubject], body, rcptLine, toLine);
    return result == 0 ? 0 : -1;
}

} // namespace vanta
