// The mail settings without a window: MailSetting.csv, the checks of the typed
// values, and the test mail to one recipient. The window (MailSetting) only
// moves texts between its boxes and these functions.
#pragma once

#include "console/core/mail/smtp_client.h"
#include "platform/file_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

inline constexpr const char* kMailSettingFile = "./MailSetting.csv";

// The six fields of MailSetting.csv's one line, numbered as
// platform/file_fields.h numbers them for Watchpost (filefields::kMail*);
// also the order of the window's boxes.
using MailFields = std::array<std::string, filefields::kMailFields>;

// What ReadCsvMail found: the fields of the first line in order (at most six,
// fewer when the line is short), and whether the reading failed (an empty,
// short or unreadable file). A missing file is no failure and gives nothing.
struct MailReadResult {
    std::vector<std::string> fields;
    bool failed = false;
};
MailReadResult readMailSettingFile();

// The server text as it is mailed to and stored (plainMailServerText).
std::string mailServerForUse(const std::string& typed);

// The one line of MailSetting.csv that holds `fields` (server in the form of
// mailServerForUse), without its line end.
std::string mailSettingLine(const MailFields& fields);

// Replaces MailSetting.csv with mailSettingLine(fields), through ./tmp.csv,
// so the theft watch never reads a half-written file. A failed attempt is
// tried again after 100 ms, at most 10 more times. False when every attempt
// failed; the file is then unchanged.
bool writeMailSettingFile(const MailFields& fields);

// ChkMailInfo without the window: true when the values may not be saved or
// mailed, after the failing check's message (own messages titled `title`).
// `focus` names the box the focus moves to, or stays empty. After the checks of
// each box, the line they make must be one the theft watch reads whole
// (platform::csvLineFits).
bool checkMailFields(const MailFields& fields, const std::string& title, std::optional<std::size_t>& focus);

// Result message after the test mail to recipient `recipient` (1 to 3).
std::string testMailResultText(int langKind, int recipient, bool sent);

// sendTestEmail without the window: one test mail to `address` with the typed
// server, sender and subject. 0 when it was sent, -1 when it failed. Safe to
// run on a thread of its own with options that pump no window events
// (clsComSMTP::consoleOptions(false), made on the window thread): it touches
// nothing of the window or the console's state.
std::int16_t sendTestEmail(const MailFields& fields, const std::string& address, int langKind,
                           const clsComSMTP::Options& options);

} // namespace vanta
