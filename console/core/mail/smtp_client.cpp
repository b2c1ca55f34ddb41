#include "console/core/mail/smtp_client.h"

#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/ui/ui_services.h"
#include "platform/codepage.h"
#include "platform/fd_io.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vanta {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSmtpPort = "25";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEndOfData = "\r\n.\r\n";
// The pause after the recipient commands: replies to further recipients come
// in meanwhile and are not looked at.
constexpr auto kAfterRecipientsPause = 500ms;
// How long one look at the socket lasts before the window events get a turn.
constexpr auto kPollSlice = 20ms;
// Bytes kept of a reply line still waiting for its line end. Only its code at
// the start is ever read; a server that streams without line ends must not
// make the console hold everything it sends until the time-out.
constexpr std::size_t kMaxPendingReply = 1024;

// The main window carries one TCP control for mail, so one exchange at a time.
bool controlInUse = false;

constexpr std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Full-width forms of U+FF61..U+FF9F.
constexpr std::array<char16_t, 63> kFullWidthKana{
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
constexpr char32_t kHalfKanaFirst = 0xFF61;
constexpr char32_t kHalfKanaLast = 0xFF9F;
constexpr char32_t kHalfVoicedMark = 0xFF9E;
constexpr char32_t kHalfSemiVoicedMark = 0xFF9F;
constexpr char32_t kHalfU = 0xFF73;
constexpr char32_t kFullVu = 0x30F4;

// Code point of a three-byte sequence at text[i], or 0 when it is not one.
char32_t threeByteCodePoint(std::string_view text, std::size_t i)
{
    if (platform::utf8SequenceLength(text, i) != 3)
        return 0;
    return (char32_t(static_cast<unsigned char>(text[i]) & 0x0F) << 12) |
           (char32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
           char32_t(static_cast<unsigned char>(text[i + 2]) & 0x3F);
}

void appendUtf8(std::string& out, char32_t cp)
{
    // Only used for BMP kana.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

bool takesVoicedMark(char32_t half)
{
    return (half >= 0xFF76 && half <= 0xFF84) || (half >= 0xFF8A && half <= 0xFF8E) || half == kHalfU;
}

bool takesSemiVoicedMark(char32_t half)
{
    return half >= 0xFF8A && half <= 0xFF8E;
}

bool isLineOf(std::string_view line)
{
    return !line.empty() && !platform::hasControlChar(line);
}

// The recipient commands are one or more lines, each ending in CR LF, with no
// other control character; the To line is exactly one such line. Anything
// else could smuggle further commands or header lines into the exchange.
bool wellFormedLines(std::string_view text, bool justOne)
{
    std::size_t lines = 0;
    while (!text.empty()) {
        const auto end = text.find(kLineEnd);
        if (end == std::string_view::npos || !isLineOf(text.substr(0, end)))
            return false;
        text.remove_prefix(end + kLineEnd.size());
        ++lines;
    }
    return lines == 1 || (!justOne && lines > 1);
}

} // namespace

int SearchBuffEnd(std::span<const unsigned char> buffer)
{
    if (buffer.empty())
        return -1;
    for (std::size_t i = 0; i < buffer.size(); ++i)
        if (buffer[i] == 0)
            return static_cast<int>(i) - 1;
    return static_cast<int>(buffer.size()) - 1;
}

std::string foldHalfWidthKana(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = threeByteCodePoint(utf8, i);
        if (cp < kHalfKanaFirst || cp > kHalfKanaLast) {
            const std::size_t n = platform::utf8SequenceLength(utf8, i);
            out.append(utf8.substr(i, n));
            i += n;
            continue;
        }
        char32_t full = kFullWidthKana[cp - kHalfKanaFirst];
        i += 3;
        const char32_t next = i < utf8.size() ? threeByteCodePoint(utf8, i) : 0;
        if (next == kHalfVoicedMark && takesVoicedMark(cp)) {
            full = cp == kHalfU ? kFullVu : full + 1;
            i += 3;
        } else if (next == kHalfSemiVoicedMark && takesSemiVoicedMark(cp)) {
            full += 2;
            i += 3;
        }
        appendUtf8(out, full);
    }
    return out;
}

std::string toMailJis(std::string_view utf8)
{
    std::string sjis = platform::utf8ToCp932Lenient(foldHalfWidthKana(utf8));
    // The converted text ends at its first zero byte, as the mail converter
    // writes it into a zero-filled buffer.
    sjis.push_back('\0');
    const int end = SearchBuffEnd(std::span(reinterpret_cast<const unsigned char*>(sjis.data()), sjis.size()));
    sjis.resize(static_cast<std::size_t>(end + 1));
    return platform::sjisToJis(sjis);
}

clsComSMTP::Options clsComSMTP::consoleOptions(bool pumpWindowEvents)
{
    clsComSMTP::Options o;
    o.timeoutSeconds = settings().MailSendTimeout;
    o.clock = &clock();
    if (pumpWindowEvents)
        o.pumpEvents = [] { mainWindow().processPendingEvents(); };
    o.timezone = [] {
        std::array<char, BW_TIMEZONE_FIELD> zone{};
        if (beamwireApi().GetTimezoneStr)
            beamwireApi().GetTimezoneStr(zone.data());
        zone.back() = '\0';
        return std::string(zone.data());
    };
    return o;
}

clsComSMTP::clsComSMTP() : clsComSMTP(consoleOptions())
{
}

clsComSMTP::clsComSMTP(Options options) : options_(std::move(options))
{
    if (!options_.clock)
        options_.clock = &clock();
}

clsComSMTP::~clsComSMTP()
{
    closeControl();
}

std::string clsComSMTP::dateText()
{
    const platform::WallTime now = options_.clock->localNow();
    const std::string zone = options_.timezone ? options_.timezone().substr(0, 5) : std::string();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %s", kWeekdays.at(now.weekday % 7), now.day,
                  kMonths.at((now.month + 11) % 12), now.year, now.hour, now.minute, now.second, zone.c_str());
    return buf;
}

void clsComSMTP::closeControl()
{
    if (sock_.valid()) {
        sock_.reset();
        controlInUse = false;
    }
}

bool clsComSMTP::connectUntil(const std::string& server, Deadline deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(server.c_str(), kSmtpPort, &hints, &found) != 0 || !found)
        return false;
    sockaddr_in addr{};
    std::memcpy(&addr, found->ai_addr, sizeof addr);
    ::freeaddrinfo(found);

    sock_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!sock_.valid())
        return false;
    controlInUse = true;
    peerClosed_ = false;

    // A connect that cannot complete is bounded by the reply time-out: the
    // greeting must arrive within it anyway.
    if (::connect(sock_.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINPROGRESS)
            return false;
        for (;;) {
            const int left = platform::msUntil(deadline);
            if (left <= 0)
                return false;
            pollfd pfd{sock_.get(), POLLOUT, 0};
            const int ready = ::poll(&pfd, 1, std::min(left, static_cast<int>(kPollSlice.count())));
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready > 0)
                break;
            if (options_.pumpEvents)
                options_.pumpEvents();
        }
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(sock_.get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
            return false;
    }
    return true;
}

bool clsComSMTP::sendText(std::string_view bytes)
{
    // The texts are small; a server that stops reading is given the reply
    // time-out to take them in.
    return platform::writeAll(sock_.get(), bytes,
                              std::chrono::steady_clock::now() + std::chrono::seconds(options_.timeoutSeconds));
}

void clsComSMTP::receiveAvailable(std::chrono::milliseconds wait)
{
    pollfd pfd{sock_.get(), POLLIN, 0};
    if (peerClosed_ || ::poll(&pfd, 1, static_cast<int>(wait.count())) <= 0)
        return;
    std::array<char, 4096> buf;
    const ssize_t n = ::recv(sock_.get(), buf.data(), buf.size(), 0);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        peerClosed_ = true;
        return;
    }
    if (n < 0)
        return;
    // Each arrival replaces the reply text with the latest reply line it
    // completes. The network may split a reply or run several together (the
    // replies to further recipients with the reply to "data"); going by whole
    // lines reads the most recent reply either way.
    received_.append(buf.data(), static_cast<std::size_t>(n));
    const auto lastEnd = received_.rfind('\n');
    if (lastEnd == std::string::npos) {
        if (received_.size() > kMaxPendingReply)
            received_.resize(kMaxPendingReply);
        return;
    }
    std::string complete = received_.substr(0, lastEnd);
    received_.erase(0, lastEnd + 1);
    if (received_.size() > kMaxPendingReply)
        received_.resize(kMaxPendingReply);
    if (!complete.empty() && complete.back() == '\r')
        complete.pop_back();
    const auto lineStart = complete.rfind('\n');
    ReplyText = lineStart == std::string::npos ? complete : complete.substr(lineStart + 1);
}

int clsComSMTP::WaitReply(std::string_view code)
{
    return waitReplyUntil(code, std::chrono::steady_clock::now() + std::chrono::seconds(options_.timeoutSeconds));
}

int clsComSMTP::waitReplyUntil(std::string_view code, Deadline deadline)
{
    for (;;) {
        const bool match = ReplyText.size() >= code.size() && ReplyText.compare(0, code.size(), code) == 0;
        ReplyText.clear();
        if (match)
            return 0;
        if (options_.pumpEvents)
            options_.pumpEvents();
        const int left = platform::msUntil(deadline);
        // A server that hung up can send nothing more.
        if (left <= 0 || peerClosed_) {
            ReplyText.clear();
            return -1;
        }
        receiveAvailable(std::min(std::chrono::milliseconds(left), std::chrono::milliseconds(kPollSlice)));
    }
}

int clsComSMTP::SendEmail(const std::string& server, const std::string& senderName, const std::string& senderAddress,
                          const std::string& /*unused*/, const std::string& subject, const std::string& body,
                          const std::string& rcptCommands, const std::string& toLine)
{
    if (server.empty())
        return -1;
    if (rcptCommands.empty() || toLine.empty())
        return 0;
    if (controlInUse || sock_.valid())
        return -1;
    // No field may carry a line break or other control character into a
    // command or header line.
    for (const std::string* field : {&server, &senderName, &senderAddress, &subject})
        if (platform::hasControlChar(*field))
            return -1;
    if (!wellFormedLines(rcptCommands, false) || !wellFormedLines(toLine, true))
        return -1;

    const std::string mailCommand = "mail from: <" + senderAddress + ">\r\n";
    const std::string fromLine = senderName.empty() ? "From:  <" + senderAddress + ">\r\n"
                                                    : "From: \"" + senderName + "\" <" + senderAddress + ">\r\n";
    const std::string header = fromLine + "Date: " + dateText() + "\r\n" + toLine + "Subject: " + subject + " \r\n\r\n";

    const auto fail = [this] {
        closeControl();
        return -1;
    };
    // Between two steps: the caller may have called the exchange off.
    const auto stopped = [this] { return options_.stopRequested && options_.stopRequested(); };

    const Deadline greetingDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(options_.timeoutSeconds);
    ReplyText.clear();
    received_.clear();
    if (!connectUntil(server, greetingDeadline) || waitReplyUntil("220", greetingDeadline) != 0 || stopped())
        return fail();
    if (!sendText("HELO " + server + "\r\n") || WaitReply("250") != 0 || stopped())
        return fail();
    if (!sendText(mailCommand) || WaitReply("250") != 0 || stopped())
        return fail();
    if (!sendText(rcptCommands) || WaitReply("250") != 0 || stopped())
        return fail();
    options_.clock->sleepFor(kAfterRecipientsPause);
    if (stopped() || !sendText("data\r\n") || WaitReply("354") != 0 || stopped())
        return fail();
    if (!sendText(toMailJis(header)))
        return fail();
    // An empty body converts to nothing, and nothing cannot be sent.
    const std::string jisBody = toMailJis(body);
    if (jisBody.empty() || !sendText(jisBody))
        return fail();
    if (!sendText(kEndOfData) || WaitReply("250") != 0 || stopped())
        return fail();
    if (!sendText("quit\r\n") || WaitReply("221") != 0)
        return fail();
    closeControl();
    return 0;
}

} // namespace vanta
