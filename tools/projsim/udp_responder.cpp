/*
 * Simulates the UDP side of several projectors on kUdpPort. Each projector gets a nonblocking
 * socket bound to its own address, and all share one socket bound to the broadcast address. A
 * single thread polls these sockets together with a wake-up pipe. A datagram on a projector's own
 * socket becomes one request for that projector, and a broadcast becomes one request for each
 * projector. handle filters each request by the answer flags and by presence, asks the added
 * handlers in order and then the built-in new-system handler, applies the projector's fault, and
 * queues the replies by due time in pending_, which run sends when due. mutex_ guards only
 * requests_ and present_.
 */
#include "projsim/udp_responder.h"

#include "platform/fd_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace projsim {
namespace {

using Clock = std::chrono::steady_clock;

// The terminating NUL is not included.
Bytes bytesOf(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

// Requires the whole datagram to be exactly length bytes and to begin with marker. For example,
// marker "ISET" with length 21 accepts only 21-byte datagrams.
bool startsWith(const Bytes& bytes, const char* marker, std::size_t length)
{
    const std::size_t n = std::strlen(marker);
    return bytes.size() == length && std::equal(marker, marker + n, bytes.begin());
}

// The socket is nonblocking, so recvfrom after a poll never blocks. SO_BROADCAST allows sending to
// broadcast addresses. SO_REUSEADDR is asked for only on the shared broadcast socket.
int bindUdp(in_addr_t address, bool reuse)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    if (reuse)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kUdpPort);
    addr.sin_addr.s_addr = address;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Every projector starts present unless another projector's movesTo names it. For example,
// projector 0 with movesTo 1 gives present_ {true, false}. An index out of range is ignored.
UdpResponder::UdpResponder(std::vector<UdpProjector> projectors)
    : projectors_(std::move(projectors)), present_(projectors_.size(), true)
{
    for (const UdpProjector& p : projectors_)
        if (p.movesTo && *p.movesTo < present_.size())
            present_[*p.movesTo] = false;
}

UdpResponder::~UdpResponder()
{
    stop();
}

void UdpResponder::addHandler(Handler handler)
{
    handlers_.push_back(std::move(handler));
}

// sockets_[i] is bound for projector i, and run and handle depend on that order. Any failure calls
// stop to close what is already open and returns the reason; an empty string means success.
std::string UdpResponder::start()
{
    for (const UdpProjector& p : projectors_) {
        in_addr addr{};
        if (inet_pton(AF_INET, p.address.c_str(), &addr) != 1) {
            stop();
            return "not an IPv4 address: " + p.address;
        }
        const int fd = bindUdp(addr.s_addr, false);
        if (fd < 0) {
            stop();
            return "cannot bind " + p.address + ":30718: " + std::strerror(errno);
        }
        sockets_.push_back(fd);
    }
    // Several responders of one namespace may all listen for broadcasts.
    broadcastSocket_ = bindUdp(INADDR_BROADCAST, true);
    if (broadcastSocket_ < 0) {
        stop();
        return std::string("cannot bind 255.255.255.255:30718: ") + std::strerror(errno);
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        stop();
        return "cannot make the wake-up pipe";
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return {};
}

// exchange means only one wake byte is written. The descriptors are reset to -1, so a second call,
// such as the one from the destructor, or a call after a failed start closes nothing twice.
void UdpResponder::stop()
{
    if (running_.exchange(false)) {
        const char byte = 0;
        (void)!::write(wakeWrite_, &byte, 1);
    }
    if (thread_.joinable())
        thread_.join();
    for (int fd : sockets_)
        ::close(fd);
    sockets_.clear();
    for (int* fd : {&broadcastSocket_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

std::vector<UdpRequest> UdpResponder::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

bool UdpResponder::present(std::size_t projector) const
{
    std::lock_guard lock(mutex_);
    return projector < present_.size() && present_[projector];
}

// nullopt means the message is unknown. An empty answer means it is known but not answered, which
// is what an old-system projector gives.
std::optional<UdpAnswer> UdpResponder::newSystemHandler(const UdpProjector& projector, const UdpRequest& request)
{
    const Bytes& in = request.bytes;
    const bool isQnew = startsWith(in, "QNEW", 4);
    const bool isIreq = startsWith(in, "IREQ", 4);
    const bool isIset = startsWith(in, "ISET", 21);
    if (!isQnew && !isIreq && !isIset)
        return std::nullopt;
    UdpAnswer answer;
    if (!projector.newSystem)
        return answer; // an old-system projector does not know these messages
    if (isQnew) {
        answer.replies.push_back({bytesOf("ANEW"), {}, {}});
    } else if (isIreq) {
        Bytes reply = bytesOf("IRES");
        reply.insert(reply.end(), projector.ipBlock.begin(), projector.ipBlock.end());
        answer.replies.push_back({reply, {}, {}});
    } else if (std::equal(projector.mac.begin(), projector.mac.end(), in.begin() + 15)) {
        // ISET is addressed by MAC: only the projector it names takes it.
        answer.setsAddress = true;
        if (!projector.isakLost)
            answer.replies.push_back({bytesOf("ISAK"), {}, projector.isakFromProjector});
    }
    return answer;
}

// Adds the projector's delay to each reply. Silent drops every reply, LongReply appends one zero
// byte, and WrongMarker overwrites the first byte. NoiseFirst first sends three copies with an
// extra zero byte, noiseGap apart; for example, with delay 0 and a 10 ms gap the noise goes out at
// 0, 10 and 20 ms and the real reply at 30 ms.
std::vector<UdpReply> UdpResponder::withFault(const UdpProjector& projector, std::vector<UdpReply> replies)
{
    std::vector<UdpReply> out;
    for (UdpReply& reply : replies) {
        reply.delay += projector.delay;
        switch (projector.fault) {
        case UdpFault::None: break;
        case UdpFault::Silent: continue;
        case UdpFault::LongReply: reply.bytes.push_back(0); break;
        case UdpFault::WrongMarker:
            if (!reply.bytes.empty())
                reply.bytes[0] = 'X';
            break;
        case UdpFault::NoiseFirst: {
            Bytes noise = reply.bytes;
            noise.push_back(0);
            for (int i = 0; i < 3; ++i) {
                out.push_back({noise, reply.delay, reply.fromProjector});
                reply.delay += projector.noiseGap;
            }
            break;
        }
        }
        out.push_back(std::move(reply));
    }
    return out;
}

// handle runs only on the run thread, so pending_ and handlers_ are used without the lock. The
// move in presence happens before the replies are queued, so a later request to the old index is
// no longer heard.
void UdpResponder::handle(const UdpRequest& request)
{
    const UdpProjector& projector = projectors_[request.projector];
    if (request.broadcast ? !projector.answerBroadcast : !projector.answerDirect)
        return;
    if (!present(request.projector))
        return; // moved away, or not come yet: nothing there hears it
    std::optional<UdpAnswer> answer;
    for (const Handler& handler : handlers_) {
        answer = handler(projector, request);
        if (answer)
            break;
    }
    if (!answer)
        answer = newSystemHandler(projector, request);
    if (!answer)
        return;
    if (answer->setsAddress && projector.movesTo && *projector.movesTo < projectors_.size()) {
        std::lock_guard lock(mutex_);
        present_[request.projector] = false;
        present_[*projector.movesTo] = true;
    }
    const Clock::time_point now = Clock::now();
    for (UdpReply& reply : withFault(projector, std::move(answer->replies))) {
        const std::size_t from = reply.fromProjector.value_or(request.projector);
        // A fromProjector index with no socket is skipped.
        if (from >= sockets_.size())
            continue;
        pending_.push_back({now + reply.delay, from, request.from, std::move(reply.bytes)});
    }
    // Sends due at the same moment keep their order.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
}

// Each pass first sends every entry that is due. It then polls until the next due time, or with no
// timeout when nothing is pending. Index 0 is the wake pipe, index 1 the broadcast socket, and
// index i from 2 on is projector i - 2. An EINTR from poll just starts another pass.
void UdpResponder::run()
{
    std::vector<pollfd> fds;
    fds.push_back({wakeRead_, POLLIN, 0});
    fds.push_back({broadcastSocket_, POLLIN, 0});
    for (int fd : sockets_)
        fds.push_back({fd, POLLIN, 0});

    while (running_) {
        const Clock::time_point now = Clock::now();
        while (!pending_.empty() && pending_.front().due <= now) {
            const Pending& p = pending_.front();
            ::sendto(sockets_[p.from], p.bytes.data(), p.bytes.size(), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&p.to), sizeof p.to);
            pending_.erase(pending_.begin());
        }
        const int timeoutMs = pending_.empty() ? -1 : platform::msUntil(pending_.front().due);
        for (pollfd& pfd : fds)
            pfd.revents = 0;
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            std::array<uint8_t, 2048> buffer{};
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n =
                ::recvfrom(fds[i].fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            // A failed read, for example EAGAIN on a nonblocking socket, is skipped.
            if (n < 0)
                continue;
            const Bytes bytes(buffer.begin(), buffer.begin() + n);
            std::vector<UdpRequest> heard;
            if (i == 1) {
                for (std::size_t p = 0; p < projectors_.size(); ++p)
                    heard.push_back({p, bytes, from, true});
            } else {
                heard.push_back({i - 2, bytes, from, false});
            }
            for (const UdpRequest& request : heard) {
                {
                    // Each request is recorded before it is handled, so requests() also lists
                    // requests that get no answer.
                    std::lock_guard lock(mutex_);
                    requests_.push_back(request);
                }
                handle(request);
            }
        }
    }
}

} // namespace projsim
