/*
 * Holds the two fixed text sets of the mail settings window, one Japanese and one English, and
 * returns the one that matches LangKind. Every text is a string_view, so none of them is copied
 * when a set is picked.
 */
#include "console/config/mail_texts.h"

#include "console/core/texts.h"
#include "platform/product.h"

namespace vanta {

namespace {

// The result texts have an empty `before`, so the recipient's name from `recipients` comes first.
// For example, a sent mail to recipient 2 reads recipients[1] followed by the `after` of `sent`.
const MailTexts kJapanese{
    .windowTitle = "メール設定",
    .lblSrvIpAddr = "メールサーバIPアドレス",
    .frameToAddr = "宛先メールアドレス",
    .lblFrom = "From",
    .lblSubject = "Subject",
    .lblToAddr = {"1", "2", "3"},
    .btnTest = "テストメール",
    .btnSet = "登録",
    .btnCansel = "キャンセル",
    .error = kErrorJp,
    .enterFrom = "From を入力してください",
    .enterSubject = "Subject を入力してください",
    .enterAddress = "メールアドレスを入力してください",
    .lineTooLong = "メール設定は全項目の合計を半角1005文字以内で入力してください",
    .recipients = {"アドレス１の", "アドレス２の", "アドレス３の"},
    .sent = {.before = "", .after = "テストメールを送信しました｡受信できたかどうかを確認してください"},
    .failed = {.before = "", .after = "テストメール送信に失敗しました"},
    .testBody = "これはテストメールです",
    .senderName = platform::kMailDisplayNameJa.view(),
};

// Here `before` and `after` wrap the name. For example, a sent mail to recipient 1 reads "The test
// mail of address 1 was transmitted. Please confirm whether to receive it."
const MailTexts kEnglish{
    .windowTitle = "E-mail Setting",
    .lblSrvIpAddr = "SMTP IP address",
    .frameToAddr = "Destination E-mail addresses",
    .lblFrom = "From",
    .lblSubject = "Subject",
    .lblToAddr = {"1", "2", "3"},
    .btnTest = "E-mail test",
    .btnSet = "Add",
    .btnCansel = "Cancel",
    .error = kErrorEn,
    .enterFrom = "Please enter Senders e-mail address.",
    .enterSubject = "Please enter the e-mail subject.",
    .enterAddress = "Please enter the e-mail address.",
    .lineTooLong = "Unable to set the e-mail settings more than 1005 characters in total.",
    .recipients = {"address 1", "address 2", "address 3"},
    .sent = {.before = "The test mail of ", .after = " was transmitted. Please confirm whether to receive it."},
    .failed = {.before = "Operation failed, sending test e-mail ", .after = "."},
    .testBody = "This is a test e-mail.",
    .senderName = platform::kMailDisplayNameEn.view(),
};

} // namespace

// Only 0 gives Japanese; a negative or any other value gives English. Both sets are
// namespace-scope constants, so the reference stays valid for the whole run.
const MailTexts& mailTexts(int langKind)
{
    return langKind == 0 ? kJapanese : kEnglish;
}

} // namespace vanta
