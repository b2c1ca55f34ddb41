// The theft alert mail: one SMTP dialogue per recipient over plain TCP to port
// 25 of the configured server, header and body in ISO-2022-JP.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <string>

namespace watchpost {

struct MailContext {
    // Source of the 500 ms pause before "data" and of the Date line's local
    // time. Waits for replies are real kernel waits.
    platform::Clock* clock = &platform::systemClock();
    // Seconds east of UTC in force now (daylight saving included).
    std::function<long()> zoneOffset;
    int langKind = 1; // 0 Japanese, otherwise English
    std::uint16_t port = 25;
};

// Writes the local zone's offset text (platform/time_zone.h) into `out` (16
// bytes: sign, four digits, zero bytes). Returns 0.
int GetTimezoneStr(char* out);

// "Mon, 25 Dec 2006 14:30:05 +0900": English names whatever the locale.
std::string mailDateText(const platform::WallTime& local, long offsetSeconds);

struct TheftMail {
    std::string displayName;
    std::string body;
    std::string recipientCommand; // "rcpt to: <address>\r\n" without brackets
    std::string toLine;           // "To:<address>\r\n"
};

// The language-dependent texts of one alert (UTF-8).
TheftMail composeTheftMail(int langKind, const std::string& recipient, const std::string& group,
                           const std::string& name, const std::string& mac, const std::string& ip);

// "From: ..., Date: ..., To:..., Subject: ... \r\n\r\n" (UTF-8).
std::string buildHeaderBlock(const std::string& displayName, const std::string& sender, const std::string& dateText,
                             const std::string& toLine, const std::string& subject);

// Sends the alert for one projector to one recipient. 0 when the server took
// it (221 after quit), -1 on any failure.
int sendTheftMail(const MailContext& context, const std::string& server, const std::string& sender,
                  const std::string& subject, const std::string& recipient, int timeoutSeconds,
                  const std::string& group, const std::string& name, const std::string& mac, const std::string& ip);

// The SMTP dialogue itself. Refuses (-1, no connection) an empty server and
// control characters in server, sender, subject or recipient; name
// resolution, connection and every reply are each bounded by the time-out; a
// connection the server closes ends the wait at once.
int sendMailSmtp(const MailContext& context, const std::string& server, const std::string& displayName,
                 const std::string& sender, const std::string& subject, const std::string& body,
                 const std::string& recipient, const std::string& recipientCommand, const std::string& toLine,
                 int timeoutSeconds);

} // namespace watchpost
