/*
 * Builds and sends the theft alert over SMTP. sendTheftMail picks the texts with composeTheftMail
 * and hands them to sendMailSmtp. That function refuses bad fields, builds the header with
 * buildHeaderBlock and mailDateText, and converts header and body to ISO-2022-JP. It then resolves
 * the server, connects and runs HELO, mail from, rcpt to, data and quit, each waiting for its
 * reply code through awaitReply. The socket is non-blocking, so each step is bounded by a deadline
 * from one time-out and the steady clock; any failure returns -1 at once, and UniqueFd closes the
 * socket on every path.
 */
#include "watch/watchpost/alert_mail.h"

#include "platform/codepage.h"
#include "platform/fd_io.h"
#include "platform/product.h"
#include "platform/time_zone.h"
#include "platform/unique_fd.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace watchpost {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// English names so the Date header does not follow the locale; mailDateText uses weekday 0 as
// Sunday and month 1 as January.
constexpr std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Texts {
    const char* displayName;
    const char* firstLine;
    const char* groupLabel;
    const char* nameLabel;
    const char* macLabel;
    const char* ipLabel;
};

// composeTheftMail picks this set only for langKind 0; any other value gives the English set.
constexpr Texts kJapanese{platform::kMailDisplayNameJa.c_str(),
                          "プロジェクタを確認してください",
                          "グループ名",
                          "プロジェクタ名",
                          "MAC アドレス",
                          "IP アドレス"};
constexpr Texts kEnglish{platform::kMailDisplayNameEn.c_str(),
                         "Please check the projector.",
                         "Group name",
                         "Projector name",
                         "MAC address",
                         "IP address"};

// Name resolution has no time-out of its own: it runs on a helper thread that
// we stop waiting for when the time is up (the thread then ends on its own).
std::optional<in_addr> resolveHost(const std::string& host, std::chrono::seconds timeout)
{
    in_addr address{};
    // An IPv4 literal needs no lookup and returns at once, without a thread.
    if (::inet_pton(AF_INET, host.c_str(), &address) == 1)
        return address;

    struct State {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<in_addr> result;
    };
    // State is held through shared ownership: when the wait below times out and returns, the
    // detached thread still keeps it alive, so its later writes land in live memory.
    auto state = std::make_shared<State>();
    std::thread([state, host] {
        addrinfo hints{};
        // Only IPv4 is asked for, matching the AF_INET socket; the first address in the list is
        // used.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        std::optional<in_addr> found;
        if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) == 0 && list != nullptr) {
            found = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr;
            ::freeaddrinfo(list);
        }
        std::lock_guard lock(state->mutex);
        state->result = found;
        state->finished = true;
        state->done.notify_all();
    }).detach();
    std::unique_lock lock(state->mutex);
    // The predicate covers spurious wakeups and a notify sent before the wait began: with finished
    // already true the wait returns at once. On time-out the lookup's result is ignored.
    if (!state->done.wait_for(lock, timeout, [&] { return state->finished; }))
        return std::nullopt;
    return state->result;
}

bool connectBounded(int fd, in_addr address, std::uint16_t port, std::chrono::seconds timeout)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr = address;
    // On the non-blocking socket connect usually reports EINPROGRESS; 0 means it finished at once.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    const auto deadline = SteadyClock::now() + timeout;
    for (;;) {
        pollfd pfd{fd, POLLOUT, 0};
        // The wait is recomputed from the deadline on each pass, so a poll cut short by a signal
        // does not stretch the total time.
        const int ready = ::poll(&pfd, 1, platform::msUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // Writability only says the attempt ended; SO_ERROR tells a made connection from a refused
        // one.
        int error = 0;
        socklen_t length = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
}

bool sendAll(int fd, const std::string& data, std::chrono::seconds timeout)
{
    return platform::writeAll(fd, data, SteadyClock::now() + timeout);
}

// Reads reply chunks until one begins with `code`. Chunks that begin
// otherwise are passed over; a closed connection or the time-out fails.
bool awaitReply(int fd, const char* code, std::chrono::seconds timeout)
{
    const auto deadline = SteadyClock::now() + timeout;
    // At most 1023 bytes are read into the 1024-byte buffer, so it always ends in a zero byte.
    std::array<char, 1024> buffer{};
    for (;;) {
        const int left = platform::msUntil(deadline);
        if (left <= 0)
            return false;
        pollfd pfd{fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, left);
        if (ready < 0 && errno != EINTR)
            return false;
        // A poll that timed out or was interrupted loops back, and the deadline check at the top
        // ends the wait.
        if (ready <= 0)
            continue;
        buffer.fill(0);
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size() - 1, 0);
        if (n == 0)
            return false; // the server closed the connection: no reply will come
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        // Only the first three bytes of a chunk count. Waiting for "250", a chunk "220-…" is
        // passed over and a following "250 OK" succeeds; a chunk under 3 bytes is passed over too.
        if (n >= 3 && std::memcmp(buffer.data(), code, 3) == 0)
            return true;
    }
}

// UTF-8 -> CP932 -> ISO-2022-JP, as the mail goes out; a character CP932
// cannot carry goes out as "?", as in the console's own mail.
std::string toJis(const std::string& utf8)
{
    return platform::sjisToJis(platform::utf8ToCp932Lenient(utf8));
}

} // namespace

int GetTimezoneStr(char* out)
{
    // Always returns 0; the text format is that of platform::writeLocalUtcOffset.
    platform::writeLocalUtcOffset(out);
    return 0;
}

std::string mailDateText(const platform::WallTime& local, long offsetSeconds)
{
    // A weekday outside 0–6 or a month outside 1–12 falls back to index 0, Sun or Jan, so the
    // arrays are never read out of range.
    const auto weekday = static_cast<std::size_t>(local.weekday >= 0 && local.weekday < 7 ? local.weekday : 0);
    const auto month = static_cast<std::size_t>(local.month >= 1 && local.month <= 12 ? local.month - 1 : 0);
    std::array<char, 64> text{};
    // The zone part comes from platform::utcOffsetText of offsetSeconds.
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d %s", kWeekdays[weekday], local.day,
                  kMonths[month], local.year, local.hour, local.minute, local.second,
                  platform::utcOffsetText(offsetSeconds).c_str());
    return text.data();
}

TheftMail composeTheftMail(int langKind, const std::string& recipient, const std::string& group,
                           const std::string& name, const std::string& mac, const std::string& ip)
{
    const Texts& t = langKind == 0 ? kJapanese : kEnglish;
    TheftMail mail;
    mail.displayName = t.displayName;
    // Every line ends in CRLF; the group and name lines are indented by one space, the MAC and IP
    // lines by three.
    mail.body = std::string(t.firstLine) + "\r\n " + t.groupLabel + " : " + group + "\r\n " + t.nameLabel + " : " +
                name + "\r\n   " + t.macLabel + " : " + mac + "\r\n   " + t.ipLabel + " : " + ip + "\r\n";
    // The recipient goes in without angle brackets here, while toLine wraps it in them.
    mail.recipientCommand = "rcpt to: " + recipient + "\r\n";
    mail.toLine = "To:<" + recipient + ">\r\n";
    return mail;
}

std::string buildHeaderBlock(const std::string& displayName, const std::string& sender, const std::string& dateText,
                             const std::string& toLine, const std::string& subject)
{
    // The space after the subject and the empty line close the header block; sendMailSmtp sends
    // the body right after it.
    return "From: \"" + displayName + "\" <" + sender + ">\r\n" + "Date: " + dateText + "\r\n" + toLine +
           "Subject: " + subject + " \r\n\r\n";
}

int sendTheftMail(const MailContext& context, const std::string& server, const std::string& sender,
                  const std::string& subject, const std::string& recipient, int timeoutSeconds,
                  const std::string& group, const std::string& name, const std::string& mac, const std::string& ip)
{
    // Only langKind is taken from the context here; the whole context still goes on to
    // sendMailSmtp.
    const TheftMail mail = composeTheftMail(context.langKind, recipient, group, name, mac, ip);
    return sendMailSmtp(context, server, mail.displayName, sender, subject, mail.body, recipient, mail.recipientCommand,
                        mail.toLine, timeoutSeconds);
}

int sendMailSmtp(const MailContext& context, const std::string& server, const std::string& displayName,
                 const std::string& sender, const std::string& subject, const std::string& body,
                 const std::string& recipient, const std::string& recipientCommand, const std::string& toLine,
                 int timeoutSeconds)
{
    // All refusals happen before a socket is created, so a rejected field opens no connection.
    if (server.empty())
        return -1;
    // A line end smuggled into a field would add SMTP commands or headers.
    for (const std::string* field : {&server, &sender, &subject, &recipient}) {
        if (platform::hasControlChar(*field))
            return -1;
    }
    platform::Clock& clock = *context.clock;
    // An empty zoneOffset falls back to the system's offset in force now.
    const long offset = context.zoneOffset ? context.zoneOffset() : platform::localUtcOffset();
    const std::string senderCommand = "mail from: <" + sender + ">\r\n";
    const std::string header =
        buildHeaderBlock(displayName, sender, mailDateText(clock.localNow(), offset), toLine, subject);
    // Conversion happens before connecting, so the dialogue only sends bytes already prepared.
    const std::string jisHeader = toJis(header);
    const std::string jisBody = toJis(body);

    // A time-out of zero or less becomes one second instead of failing every wait at once.
    const std::chrono::seconds timeout(timeoutSeconds > 0 ? timeoutSeconds : 1);
    // Non-blocking from creation; connectBounded and awaitReply depend on this to keep to their
    // deadlines.
    const platform::UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return -1;
    // Resolution and connection each get the full time-out; on failure UniqueFd closes the socket
    // as the function returns.
    const auto address = resolveHost(server, timeout);
    if (!address || !connectBounded(socket.get(), *address, context.port, timeout))
        return -1;

    const int fd = socket.get();
    // The server speaks first with 220; nothing is sent before it.
    if (!awaitReply(fd, "220", timeout))
        return -1;
    // HELO carries the server's name as given, not a name of this host.
    if (!sendAll(fd, "HELO " + server + "\r\n", timeout) || !awaitReply(fd, "250", timeout))
        return -1;
    if (!sendAll(fd, senderCommand, timeout) || !awaitReply(fd, "250", timeout))
        return -1;
    if (!sendAll(fd, recipientCommand, timeout) || !awaitReply(fd, "250", timeout))
        return -1;
    // The pause runs on context.clock, between the accepted recipient and the data command.
    clock.sleepFor(500ms);
    if (!sendAll(fd, "data\r\n", timeout) || !awaitReply(fd, "354", timeout))
        return -1;
    // Header and body go out back to back with no reply between them; 354 has already invited the
    // whole message.
    if (!sendAll(fd, jisHeader, timeout) || !sendAll(fd, jisBody, timeout))
        return -1;
    // CRLF, dot, CRLF ends the message, and 250 means the server took it.
    if (!sendAll(fd, "\r\n.\r\n", timeout) || !awaitReply(fd, "250", timeout))
        return -1;
    // Success also needs 221 after quit: a server that closes after taking the message still makes
    // this return -1.
    if (!sendAll(fd, "quit\r\n", timeout) || !awaitReply(fd, "221", timeout))
        return -1;
    return 0;
}

} // namespace watchpost
