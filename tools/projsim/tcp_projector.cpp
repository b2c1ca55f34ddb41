/*
 * Runs one simulated projector as a TCP server. start binds a listening socket, choosing a random
 * loopback address when none is given, and starts an accept thread; that thread starts one serving
 * thread per connection. Each serving thread cuts the incoming bytes at CR into requests and
 * passes each one to handle, which records it, calls the hook, takes the first matching fault and
 * otherwise answers from the shared ProjectorState. serve then sends the answer or acts out the
 * fault. mutex_ guards all shared state, changed_ wakes the waiters and the delayed replies, and
 * stop ends all threads.
 */
#include "projsim/tcp_projector.h"

#include "platform/fd_io.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <random>

namespace projsim {
namespace {

// Length of the hexadecimal MD5 text from authHashOf, which a new-system client puts in front of
// each command except the key request.
constexpr std::size_t kHashLength = 32;
// "$AF\r" is both the tail of the confirmation request and the positive reply to it;
// kPasswordRefused answers a wrong hash or a command sent before confirmation.
constexpr const char* kConfirmTail = "$AF\r";
constexpr const char* kKeyRequest = "$AK\r";
constexpr const char* kPasswordRefused = "PRV=ERRA\r";

// A client that went away is no failure of the simulator: what it does not
// take is simply lost.
void sendAll(int fd, const std::string& bytes)
{
    (void)platform::writeAll(fd, bytes);
}

} // namespace

// The generator is static and shared, so the mutex serialises callers on different threads. The
// process id is mixed into the seed so that processes started together draw different sequences.
// The second octet lies in 1..254, so 127.0.x.x is never returned; the last octet avoids 0 and
// 255.
std::string pickLoopbackAddress()
{
    static std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::uniform_int_distribution<int> second(1, 254);
    std::uniform_int_distribution<int> third(0, 255);
    std::uniform_int_distribution<int> fourth(1, 254);
    return "127." + std::to_string(second(random)) + "." + std::to_string(third(random)) + "." +
           std::to_string(fourth(random));
}

// A port of 0 becomes the default for the system kind, for example 63007 when newSystem is set.
TcpProjector::TcpProjector(Options options) : options_(std::move(options))
{
    if (options_.port == 0)
        options_.port = options_.newSystem ? kNewSystemPort : kOldSystemPort;
}

TcpProjector::~TcpProjector()
{
    stop();
}

// With no address given, up to 64 random addresses are tried, and only EADDRINUSE leads to another
// try. A given address gets a single attempt, and any other failure returns false with the reason
// in error.
bool TcpProjector::start(std::string* error)
{
    const bool pick = options_.address.empty();
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (pick)
            options_.address = pickLoopbackAddress();
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(options_.port);
        if (::inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1) {
            if (error)
                *error = "not an IPv4 address: " + options_.address;
            return false;
        }
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            if (error)
                *error = std::string("socket: ") + std::strerror(errno);
            return false;
        }
        // SO_REUSEADDR lets a restarted simulator bind a port that still has connections in
        // TIME_WAIT.
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 64) == 0) {
            listenFd_ = fd;
            break;
        }
        const int err = errno;
        ::close(fd);
        // A fixed address, or any error other than "in use", is reported at once instead of
        // starting another try.
        if (!pick || err != EADDRINUSE) {
            if (error)
                *error = "bind " + options_.address + ":" + std::to_string(options_.port) + ": " + std::strerror(err);
            return false;
        }
    }
    // listenFd_ is still -1 here only when all 64 picked addresses were in use.
    if (listenFd_ < 0) {
        if (error)
            *error = "no free loopback address found";
        return false;
    }
    // stop writes to this eventfd to wake acceptLoop out of its poll, which has no timeout.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    stopping_ = false;
    running_ = true;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

// The order matters. Under the lock, stopping_ is set and every open socket is shut down, so each
// serving recv returns 0. notify_all cuts short any pauseUnlessStopped delay. The eventfd write
// ends acceptLoop, and joining it first means no new connection thread is added afterwards. The
// remaining threads are joined outside the lock because each one takes mutex_ as its last step.
void TcpProjector::stop()
{
    if (!running_)
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : openFds_)
            ::shutdown(fd, SHUT_RDWR);
    }
    changed_.notify_all();
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    acceptThread_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(connectionThreads_);
        // Every connection thread is joined just below, so the ids of the ended ones are no longer
        // needed.
        finishedThreads_.clear();
    }
    for (auto& t : threads)
        t.join();
    ::close(listenFd_);
    ::close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
    running_ = false;
}

ProjectorState TcpProjector::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

// edit runs while mutex_ is held, so it must not call other locking members of this object;
// std::mutex is not recursive.
void TcpProjector::editState(const std::function<void(ProjectorState&)>& edit)
{
    std::lock_guard lock(mutex_);
    edit(state_);
}

void TcpProjector::addFault(const Fault& fault)
{
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

void TcpProjector::clearFaults()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void TcpProjector::setCloseAtAccept(bool on)
{
    std::lock_guard lock(mutex_);
    closeAtAccept_ = on;
}

void TcpProjector::setRequestHook(std::function<void(const std::string&)> hook)
{
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

std::string TcpProjector::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> TcpProjector::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> TcpProjector::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

int TcpProjector::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

int TcpProjector::maxOpenConnections() const
{
    std::lock_guard lock(mutex_);
    return maxOpen_;
}

// maxOpen_ restarts at the number of connections still open rather than at zero, so those
// connections still count.
void TcpProjector::clearRecords()
{
    std::lock_guard lock(mutex_);
    received_.clear();
    requests_.clear();
    commands_.clear();
    connections_ = 0;
    maxOpen_ = open_;
}

// handle notifies changed_ after each recorded request, and the predicate is checked under the
// lock.
bool TcpProjector::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool TcpProjector::waitForConnections(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return connections_ >= count; });
}

// Returns true when the whole delay passed, and false as soon as stop sets stopping_. For example,
// a 200 ms delay with stop called at 50 ms returns false after about 50 ms, and the caller then
// closes the connection.
bool TcpProjector::pauseUnlessStopped(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, delay, [&] { return stopping_; });
}

// Any event on the eventfd ends the loop. A failed accept4 just polls again.
void TcpProjector::acceptLoop()
{
    for (;;) {
        std::array<pollfd, 2> fds{{{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard lock(mutex_);
        // A connection accepted while stop is under way is closed, so stop never has to join a
        // thread it missed.
        if (stopping_) {
            ::close(fd);
            return;
        }
        ++connections_;
        // The connection is counted before it is closed, so waitForConnections still sees it.
        if (closeAtAccept_) {
            ::close(fd);
            changed_.notify_all();
            continue;
        }
        ++open_;
        maxOpen_ = std::max(maxOpen_, open_);
        openFds_.push_back(fd);
        // Called under mutex_, as required, so ended serving threads are reaped before each new
        // one is started.
        joinFinishedConnections();
        connectionThreads_.emplace_back([this, fd] { serve(fd); });
        changed_.notify_all();
    }
}

// On a new-system projector, every request except the exact "$AK\r" carries a 32-character hash. A
// shorter request marks the hash as wrong and stays whole as its command. The hash is compared
// with the MD5 of the current key and password, read under the lock.
std::string TcpProjector::handle(const std::string& request, bool& authenticated, Fault& fault, bool& faulted)
{
    // Separate the hash a new-system projector expects in front of each command.
    std::string command = request;
    bool hashOk = true;
    if (options_.newSystem && request != kKeyRequest) {
        if (request.size() >= kHashLength) {
            const std::string hash = request.substr(0, kHashLength);
            command = request.substr(kHashLength);
            std::lock_guard lock(mutex_);
            hashOk = hash == authHashOf(state_.key, state_.password);
        } else {
            hashOk = false;
        }
    }

    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        commands_.push_back(command);
        hook = hook_;
    }
    changed_.notify_all();
    if (hook)
        hook(command);

    std::lock_guard lock(mutex_);
    faulted = false;
    // Takes the first fault whose match is empty or equals the command. A positive times is
    // counted down, and the fault is erased when it reaches zero; times 0 is never counted down,
    // so that fault applies to every match. The fault is copied before erase because erase
    // invalidates it.
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!it->match.empty() && it->match != command)
            continue;
        fault = *it;
        faulted = true;
        if (it->times > 0 && --it->times == 0)
            faults_.erase(it);
        break;
    }
    // Split and Cut with empty bytes, and also Late and HalfClose, fall through to the normal
    // answer, which serve then delivers in its faulty way. Silence, Close and Reset return their
    // empty bytes.
    const bool twoParts = faulted && (fault.kind == FaultKind::Split || fault.kind == FaultKind::Cut);
    const bool replaces = faulted && !twoParts && fault.kind != FaultKind::Late && fault.kind != FaultKind::HalfClose;
    if (twoParts && !fault.bytes.empty())
        return fault.bytes;
    if (replaces) {
        if (fault.kind == FaultKind::Refuse) {
            std::string text = command;
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            // For example, command "ABC\r" with letter 'N' gives "ABC:N\r".
            return text + ":" + fault.letter + "\r";
        }
        return fault.bytes;
    }

    if (!options_.newSystem)
        return answerRequest(state_, command);
    if (request == kKeyRequest)
        return "$AK" + state_.key + "\r";
    // Confirmation counts only for exactly hash + "$AF\r", 36 bytes. authenticated is per
    // connection and set to hashOk, so a confirmation with a wrong hash also removes an earlier
    // authentication.
    if (command == kConfirmTail && request.size() == kHashLength + 4) {
        authenticated = hashOk;
        return hashOk ? kConfirmTail : kPasswordRefused;
    }
    if (!authenticated || !hashOk)
        return kPasswordRefused;
    return answerRequest(state_, command);
}

// Reads up to 512 bytes at a time. Every byte goes into received_ before splitting, so partial
// requests show in received(). pending carries an unfinished request over to the next read, and
// each request keeps its CR.
void TcpProjector::serve(int fd)
{
    bool authenticated = false;
    bool reset = false;
    bool halfClosed = false;
    std::string pending;
    std::array<char, 512> buffer{};
    for (;;) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
            received_.append(buffer.data(), static_cast<std::size_t>(n));
        }
        pending.append(buffer.data(), static_cast<std::size_t>(n));
        bool closing = false;
        std::size_t cr;
        while (!closing && (cr = pending.find('\r')) != std::string::npos) {
            const std::string request = pending.substr(0, cr + 1);
            pending.erase(0, cr + 1);
            Fault fault;
            bool faulted = false;
            const std::string answer = handle(request, authenticated, fault, faulted);
            // After a half close, requests are still recorded and still use up faults, but their
            // answers are dropped.
            if (halfClosed)
                continue; // nothing can be sent any more
            if (!faulted) {
                sendAll(fd, answer);
                continue;
            }
            switch (fault.kind) {
            case FaultKind::Silence: break;
            case FaultKind::Refuse:
            case FaultKind::Reply: sendAll(fd, answer); break;
            case FaultKind::Late:
                if (!pauseUnlessStopped(fault.delay)) {
                    // Once closing is set, any requests still in pending are dropped without being
                    // recorded.
                    closing = true;
                    break;
                }
                sendAll(fd, answer);
                break;
            // For example, answer "ABCDEF\r" with splitAt 3 sends "ABC" now and "DEF\r" after the
            // delay. If stop interrupts the delay, the rest is never sent.
            case FaultKind::Split: {
                const std::size_t at = std::min(fault.splitAt, answer.size());
                sendAll(fd, answer.substr(0, at));
                if (!pauseUnlessStopped(fault.delay)) {
                    closing = true;
                    break;
                }
                sendAll(fd, answer.substr(at));
                break;
            }
            case FaultKind::Cut:
                sendAll(fd, answer.substr(0, std::min(fault.splitAt, answer.size())));
                if (!pauseUnlessStopped(fault.delay)) {
                    closing = true;
                    break;
                }
                // With then set to Silence, closing stays false, so the connection is kept and
                // only the first part is ever sent.
                if (fault.then == FaultKind::Reset)
                    reset = true;
                closing = fault.then == FaultKind::Reset || fault.then == FaultKind::Close;
                break;
            case FaultKind::HalfClose:
                sendAll(fd, answer);
                ::shutdown(fd, SHUT_WR);
                halfClosed = true;
                break;
            case FaultKind::Reset: reset = true; [[fallthrough]];
            case FaultKind::Close: closing = true; break;
            }
        }
        if (closing)
            break;
    }
    // A zero-time SO_LINGER makes close send RST instead of FIN. Closing under the lock means
    // stop's shutdown loop can never reach this descriptor number after it was closed and reused.
    std::lock_guard lock(mutex_);
    if (reset) {
        const linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    } else {
        ::shutdown(fd, SHUT_RDWR);
    }
    ::close(fd);
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    --open_;
    // The last step that needs the lock: the thread only returns after it.
    finishedThreads_.push_back(std::this_thread::get_id());
    changed_.notify_all();
}

// Each listed thread pushed its id as its last locked step, so once the caller holds mutex_ that
// thread no longer needs the lock, and joining it here cannot deadlock. Ids not found among
// connectionThreads_ are skipped.
void TcpProjector::joinFinishedConnections()
{
    // A thread that has ended still holds its stack until it is joined: a
    // simulator serving thousands of connections would run out of memory.
    for (const std::thread::id id : finishedThreads_) {
        const auto it = std::find_if(connectionThreads_.begin(), connectionThreads_.end(),
                                     [id](const std::thread& t) { return t.get_id() == id; });
        if (it != connectionThreads_.end()) {
            it->join();
            connectionThreads_.erase(it);
        }
    }
    finishedThreads_.clear();
}

} // namespace projsim
