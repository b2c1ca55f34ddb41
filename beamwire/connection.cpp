// TCP connection, command exchange and password challenge of one worker.
#include "connection.h"

#include "blocks.h"
#include "command_table.h"
#include "hashgate/hashgate.h"
#include "platform/fd_io.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h> // explicit_bzero
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace beamwire {
namespace {

// A sent line is at most 79 characters; the longest the library builds is
// 32 + 3 + 35 = 70.
constexpr size_t kSendBuffer = 80;
// One receive reads at most 184 bytes, so the reply always stays terminated.
constexpr size_t kRecvBuffer = 188;
constexpr size_t kRecvMax = 184;
constexpr int kMinWaitSec = 6;
constexpr size_t kKeyLength = 8;
constexpr size_t kPasswordMax = 32;

bool isNewSystem(const IssueEntry& entry)
{
    return entry.newSystem == 1;
}

// Appends text to a fixed buffer, cut so that it stays terminated.
template <size_t N> void append(std::array<char, N>& buffer, size_t& used, const char* text, size_t maxChars)
{
    const size_t length = std::min(::strnlen(text, maxChars), N - 1 - used);
    std::memcpy(buffer.data() + used, text, length);
    used += length;
}

// Hash text of the entry's password row (empty when the entry has none).
const char* authHashOf(int32_t entryIndex)
{
    const PasswordData* row = passwordRowFor(entryIndex);
    return row ? row->authHash : "";
}

// Waits for events on the socket with a real (kernel) time-out; signals do not
// shorten the wait. The returned events, 0 on time-out, -1 on a wait error.
int waitFor(int sock, short events, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd pfd{sock, events, 0};
        const int n = ::poll(&pfd, 1, platform::msUntil(deadline));
        if (n > 0 && (pfd.revents & POLLNVAL)) {
            errno = EBADF;
            return -1;
        }
        if (n > 0)
            return pfd.revents;
        if (n == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

// Waits for a non-blocking connect to finish. 0 connected, else an errno value.
int waitConnected(int sock, int timeoutMs)
{
    const int ready = waitFor(sock, POLLOUT, timeoutMs);
    if (ready == 0)
        return ETIMEDOUT;
    if (ready < 0)
        return errno;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

// One wait of at most timeoutMs and one receive of at most `room` bytes into
// `into`, adding what came to `got`. Reply when bytes came; otherwise how it
// ended, with the diagnostic line and the refusal kind of that end.
ReceiveEnd receiveOnce(int sock, char* into, size_t room, int timeoutMs, size_t& got, int32_t* refusal)
{
    const int ready = waitFor(sock, POLLIN, timeoutMs);
    if (ready == 0) {
        std::fputs("コマンド応答受信タイムアウト\n", stdout);
        if (refusal)
            *refusal = REFUSAL_NO_REPLY;
        return ReceiveEnd::TimedOut;
    }
    if (ready < 0) {
        std::fputs("コマンド応答受信エラー\n", stdout);
        if (refusal)
            *refusal = REFUSAL_NO_REPLY;
        return ReceiveEnd::Failed;
    }
    const ssize_t n = ::recv(sock, into, room, 0);
    if (n > 0) {
        got += static_cast<size_t>(n);
        return ReceiveEnd::Reply;
    }
    // A receive error, or the projector closed its side without a reply: a
    // receive error either way. It is not a time-out: the status runs tell a
    // connection that failed under way (and ping the projector) from a
    // projector that did not answer in time.
    if (refusal)
        *refusal = REFUSAL_NONE;
    if (n < 0)
        return ReceiveEnd::Failed;
    std::fputs("コマンド応答受信エラー\n", stdout);
    return ReceiveEnd::Closed;
}

// cmdRecv, also telling how the receive ended.
int32_t receiveReply(int32_t cmdSet, int32_t kind, int sock, const char* expected, char* answer, int32_t timeoutSec,
                     int32_t entryIndex, int32_t* refusal, int32_t lineIndex, ReceiveEnd* end)
{
    int waitSec = kMinWaitSec;
    if (timeoutSec != 1 && isQuery(kind))
        waitSec = std::max<int>(timeoutSec, kMinWaitSec);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSec);

    std::array<char, kRecvBuffer> reply{};
    const size_t expectedLength = expected ? ::strnlen(expected, kRecvMax) : 0;
    const size_t want =
        (expectedLength == 0 || kind == CMD_POWER_OFF || kind == CMD_POWER_ON) ? kRecvMax : expectedLength;
    size_t got = 0;
    ReceiveEnd how = receiveOnce(sock, reply.data(), want, waitSec * 1000, got, refusal);
    // A reply that so far is only the beginning of one still on its way (the
    // password's acceptance arriving in pieces) is read on within the same
    // wait. Cut off before it is whole, by a close, a reset or the end of the
    // wait, it ends as that: no reply to judge.
    while (how == ReceiveEnd::Reply && cmdSet == 0 && got < want && replyUnfinished(kind, reply.data(), got))
        how = receiveOnce(sock, reply.data() + got, want - got, platform::msUntil(deadline), got, refusal);

    int32_t result = how == ReceiveEnd::TimedOut ? -3 : -1;
    if (how == ReceiveEnd::Reply && cmdSet != 0)
        result = static_cast<int32_t>(got);
    else if (how == ReceiveEnd::Reply)
        result = judgeReply(kind, expected ? expected : "", reply.data(), got, answer, entryIndex, refusal, lineIndex);

    if (kind == CMD_TERMINAL_LIST && result < 0) {
        // Also after a time-out or a refused password: the defaults allow every
        // input command instead of leaving masks that name no terminal.
        setDefaultTerminals(entryIndex);
    }
    if (end)
        *end = how;
    return result;
}

} // namespace

platform::UniqueFd ClientThrd(int32_t deviceIndex, int32_t entryIndex)
{
    const XportEntry* dev = device(deviceIndex);
    const IssueEntry* entry = runEntry(entryIndex);
    const uint16_t port = entry && isNewSystem(*entry) ? kNewSystemPort : kOldSystemPort;
    const char* ipText = "";
    char ipCopy[BW_IP_TEXT_FIELD] = {};
    if (dev) {
        std::memcpy(ipCopy, dev->ipText, ::strnlen(dev->ipText, BW_IP_TEXT_FIELD - 1));
        ipText = ipCopy;
    }

    platform::UniqueFd sock(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!sock.valid()) {
        std::printf("ClientThrd():socket error. Error state=%d\n", errno);
        return platform::UniqueFd();
    }

    int error = 0;
    if (!dev || !entry) {
        error = EINVAL;
    } else if (dev->ip == htonl(INADDR_ANY) || dev->ip == htonl(INADDR_BROADCAST)) {
        // Linux would take 0.0.0.0 for this machine itself, and a broadcast address
        // names no projector: neither is a projector's address.
        error = EADDRNOTAVAIL;
    } else {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = dev->ip;
        if (::connect(sock.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            error = errno == EINPROGRESS ? waitConnected(sock.get(), kConnectTimeoutMs) : errno;
        }
    }
    if (error == 0) {
        const int flags = ::fcntl(sock.get(), F_GETFL);
        if (flags < 0 || ::fcntl(sock.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
            error = errno;
    }
    if (error != 0) {
        std::printf("ClientThrd():connect error. IP=%s Port=%d Error state=%d\n", ipText, static_cast<int>(port),
                    error);
        closeConnection(std::move(sock));
        return platform::UniqueFd();
    }
    return sock;
}

void closeConnection(platform::UniqueFd sock)
{
    if (sock.valid())
        ::shutdown(sock.get(), SHUT_RDWR);
}

int32_t sendRecvCmd(int32_t cmdSet, int32_t kind, int32_t entryIndex, int sock, int32_t timeoutSec, int32_t* refusal,
                    int32_t lineIndex, ReceiveEnd* end)
{
    if (refusal)
        *refusal = REFUSAL_NONE;
    if (end)
        *end = ReceiveEnd::NotSent;
    IssueEntry* entry = runEntry(entryIndex);
    if (!entry || cmdSend(cmdSet, kind, sock, entryIndex, lineIndex) < 0) {
        // A terminal list that was never asked for leaves the defaults, which allow
        // every input command, rather than whatever the entry held.
        if (kind == CMD_TERMINAL_LIST)
            setDefaultTerminals(entryIndex);
        return ST_SENDRECV_ERROR;
    }
    return receiveReply(cmdSet, kind, sock, expectedReply(cmdSet, kind), entry->answer, timeoutSec, entryIndex, refusal,
                        lineIndex, end);
}

int32_t makeAuthHash(int32_t entryIndex)
{
    IssueEntry* entry = runEntry(entryIndex);
    if (!entry)
        return 0;
    // key (8) + password (at most 32) + terminator
    std::array<char, kKeyLength + kPasswordMax + 1> text{};
    std::memcpy(text.data(), entry->answer, ::strnlen(entry->answer, kKeyLength));
    explicit_bzero(entry->answer, sizeof entry->answer);
    PasswordData* row = passwordRowFor(entryIndex);
    if (row) {
        const size_t keyLength = ::strnlen(text.data(), kKeyLength);
        std::memcpy(text.data() + keyLength, row->password, ::strnlen(row->password, kPasswordMax));
        std::memset(row->authHash, 0, sizeof row->authHash);
        makeMD5(row->authHash, text.data());
    }
    explicit_bzero(text.data(), text.size());
    return 0;
}

int32_t authProjector(WorkerSlot& slot, int sock)
{
    const int32_t e = slot.entryIndex;
    IssueEntry* entry = runEntry(e);
    if (!entry)
        return -1;
    slot.refusedNow = 0;

    int32_t result = sendRecvCmd(slot.cmdSet, CMD_AUTH_KEY, e, sock, 10, nullptr, 0);
    if (result != 0) {
        slot.keyFailed = -1;
        entry->status = ST_FAILED;
        return result;
    }

    makeAuthHash(e);

    ReceiveEnd end = ReceiveEnd::Reply;
    result = sendRecvCmd(slot.cmdSet, CMD_AUTH_CONFIRM, e, sock, 10, nullptr, 0, &end);
    if (result == 0) {
        slot.authTries = 1;
        slot.keyFailed = 0;
        return 0;
    }
    if (end != ReceiveEnd::Reply) {
        // No verdict: the confirmation could not be sent (the connection was
        // reset under it), or the projector stayed silent, closed the
        // connection or reset it without a byte of reply, or before the
        // acceptance it had begun was whole. The password may well be right,
        // so it stays stored (the run's end would otherwise write the emptied
        // one to the password file). Only a reply refuses it.
        entry->status = ST_FAILED;
        return result;
    }
    if (PasswordData* row = passwordRowFor(e))
        explicit_bzero(row->password, sizeof row->password);
    if (slot.authTries == 1)
        slot.authTries = 0;
    --slot.authTries;
    slot.keyFailed = 0;
    slot.refusedNow = 1;
    return result;
}

} // namespace beamwire

using namespace beamwire;

extern "C" {

BEAMWIRE_API int32_t cmdSend(int32_t cmdSet, int32_t kind, int32_t sock, int32_t entryIndex, int32_t lineIndex)
{
    const IssueEntry* entry = runEntry(entryIndex);
    if (!entry)
        return -1;
    std::array<char, kSendBuffer> line{};
    size_t used = 0;
    bool build = true;
    if (kind == CMD_OVERTEXT) {
        if (lineIndex < 0 || lineIndex >= BW_OVERTEXT_LINES)
            return -1;
        append(line, used, authHashOf(entryIndex), BW_AUTH_HASH_FIELD - 1);
        append(line, used, "00&", 3);
        append(line, used, blocks().overtextLines[lineIndex].data(), BW_OVERTEXT_LINE_MAX);
    } else if (kind == CMD_AUTH_CONFIRM) {
        append(line, used, authHashOf(entryIndex), BW_AUTH_HASH_FIELD - 1);
        append(line, used, "$AF\r", 4);
    } else if (entry->newSystem == 1) {
        if (kind != CMD_AUTH_KEY)
            append(line, used, authHashOf(entryIndex), BW_AUTH_HASH_FIELD - 1);
        append(line, used, commandText(cmdSet, kind), BW_CMD_FIELD - 1);
    } else if (entry->newSystem == 0 || kind == CMD_AUTH_KEY) {
        append(line, used, commandText(cmdSet, kind), BW_CMD_FIELD - 1);
    } else {
        build = false; // system kind not known: no port, no form of the command
    }

    ssize_t sent = -1;
    if (build)
        sent = ::send(sock, line.data(), used, MSG_NOSIGNAL);
    // The line may hold the authentication hash: leave nothing of it on the stack.
    explicit_bzero(line.data(), line.size());
    if (!build)
        return -1;
    if (sent < 0 || static_cast<size_t>(sent) < used) {
        std::fputs("コマンド送信エラー\n", stdout);
        return -1;
    }
    return static_cast<int32_t>(used);
}

BEAMWIRE_API int32_t cmdRecv(int32_t cmdSet, int32_t kind, int32_t sock, const char* expected, char* answer,
                             int32_t timeoutSec, int32_t entryIndex, int32_t* refusal, int32_t lineIndex)
{
    return receiveReply(cmdSet, kind, sock, expected, answer, timeoutSec, entryIndex, refusal, lineIndex, nullptr);
}

} // extern "C"
