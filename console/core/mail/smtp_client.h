// The console's SMTP client: one plain SMTP exchange on port 25 for the mail
// settings dialog's test mail. No authentication, no encryption, no MIME: the
// header and the body go out as ISO-2022-JP bytes.
#pragma once

#include "platform/clock.h"
#include "platform/unique_fd.h"

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vanta {

// Index of the last byte before the first zero byte; the last index when the
// buffer holds no zero byte; -1 when the first byte is zero or the buffer is
// empty.
int SearchBuffEnd(std::span<const unsigned char> buffer);

// Half-width katakana (U+FF61..U+FF9F) replaced by their full-width forms, a
// following voiced or semi-voiced sound mark joined to the kana it belongs
// to. The mail converter does this before the JIS step, as ISO-2022-JP has no
// room for half-width kana.
std::string foldHalfWidthKana(std::string_view utf8);

// A UTF-8 text as the ISO-2022-JP bytes of a mail: half-width kana folded,
// converted to CP932 (a character CP932 cannot carry becomes "?", as the
// system's code-page conversion did), then to JIS. Ends in single-byte mode.
std::string toMailJis(std::string_view utf8);

class clsComSMTP {
public:
    struct Options {
        // MailSendTimeout: the longest wait for each reply, in seconds.
        int timeoutSeconds = 10;
        // Source of the fixed pause and of the date in the header.
        platform::Clock* clock = nullptr;
        // Lets pending window events run while a reply is awaited.
        std::function<void()> pumpEvents;
        // The time-zone text of the Date line (GetTimezoneStr).
        std::function<std::string()> timezone;
        // Asked on the exchange's own thread after each step (a reply awaited,
        // the pause): true ends the exchange there. Nothing more is sent, the
        // connection is closed and SendEmail returns -1. Each step in flight
        // keeps its whole time-out.
        std::function<bool()> stopRequested;
    };

    // The console's own settings: MailSendTimeout, the core's clock and
    // Beamwire's GetTimezoneStr, and the main window's event pump unless the
    // mail is sent away from the window thread (made on the window thread).
    static Options consoleOptions(bool pumpWindowEvents = true);

    // The console's own client, with consoleOptions().
    clsComSMTP();
    explicit clsComSMTP(Options options);
    ~clsComSMTP();
    clsComSMTP(const clsComSMTP&) = delete;
    clsComSMTP& operator=(const clsComSMTP&) = delete;

    // 0 when the server closed the exchange with 221, or when there is no
    // recipient (nothing is sent); -1 on any failure. `unused` is accepted
    // and ignored. `rcptCommands` is one or more "rcpt to: <address>" CR LF
    // lines, `toLine` one "To:" header line ending in CR LF.
    int SendEmail(const std::string& server, const std::string& senderName, const std::string& senderAddress,
                  const std::string& unused, const std::string& subject, const std::string& body,
                  const std::string& rcptCommands, const std::string& toLine);

private:
    using Deadline = std::chrono::steady_clock::time_point;

    int WaitReply(std::string_view code);
    int waitReplyUntil(std::string_view code, Deadline deadline);
    bool connectUntil(const std::string& server, Deadline deadline);
    bool sendText(std::string_view bytes);
    void receiveAvailable(std::chrono::milliseconds wait);
    void closeControl();
    std::string dateText();

    Options options_;
    platform::UniqueFd sock_;
    bool peerClosed_ = false;
    // The server's latest reply line, emptied by each look of WaitReply.
    std::string ReplyText;
    // Received bytes of a reply line not yet complete.
    std::string received_;
};

} // namespace vanta
