// One simulated projector on the TCP command port: 3007 for an old-system
// projector, 63007 for a new-system one (key challenge "$AK\r", confirmation
// "<hash>$AF\r", and the hash in front of every later command).
//
// It answers from its ProjectorState, records every byte it receives, and can be
// told to misbehave for chosen requests (silence, refusal, other bytes, a reply in
// two parts, a reply cut short, a late reply, a closed, half-closed or reset
// connection, a connection closed as soon as it is accepted). Tests run it
// in-process on an address of 127.0.0.0/8; the command-line front starts a few
// by hand.
#pragma once

#include "projsim/projector_state.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace projsim {

inline constexpr uint16_t kOldSystemPort = 3007;
inline constexpr uint16_t kNewSystemPort = 63007;

enum class FaultKind {
    Silence,   // read the request, answer nothing, keep the connection
    Refuse,    // answer the request without its CR, then ":" + letter + CR
    Reply,     // answer `bytes` instead of the normal answer (garbage, "PRV=ERRA\r", another state)
    Split,     // the answer (`bytes` when set) in two sends: the first `splitAt` bytes, then the rest `delay` later
    Cut,       // the first `splitAt` bytes of the answer (`bytes` when set), then `delay` later `then`:
               // Silence (no more bytes, the connection kept), Close or Reset
    Late,      // the normal answer after `delay`
    Close,     // close the connection without answering
    Reset,     // reset the connection (RST) without answering
    HalfClose, // answer normally, then close the sending side; later requests are read and recorded, never answered
};

struct Fault {
    FaultKind kind = FaultKind::Silence;
    std::string match;                   // request it applies to (hash removed, CR included); empty: any request
    int times = 1;                       // how many matching requests it takes; 0: all of them
    char letter = 'N';                   // Refuse
    std::string bytes;                   // Reply; Split and Cut when not empty
    std::chrono::milliseconds delay{0};  // Split, Cut, Late
    std::size_t splitAt = 1;             // Split, Cut
    FaultKind then = FaultKind::Silence; // Cut

    static Fault silence(std::string match, int times = 1) { return make(FaultKind::Silence, std::move(match), times); }
    static Fault refuse(std::string match, char letter = 'N', int times = 1)
    {
        Fault f = make(FaultKind::Refuse, std::move(match), times);
        f.letter = letter;
        return f;
    }
    static Fault reply(std::string match, std::string bytes, int times = 1)
    {
        Fault f = make(FaultKind::Reply, std::move(match), times);
        f.bytes = std::move(bytes);
        return f;
    }
    static Fault split(std::string match, std::size_t at, std::chrono::milliseconds delay, std::string bytes = {})
    {
        Fault f = make(FaultKind::Split, std::move(match), 1);
        f.splitAt = at;
        f.delay = delay;
        f.bytes = std::move(bytes);
        return f;
    }
    static Fault cut(std::string match, std::size_t at, FaultKind then, std::chrono::milliseconds delay)
    {
        Fault f = make(FaultKind::Cut, std::move(match), 1);
        f.splitAt = at;
        f.then = then;
        f.delay = delay;
        return f;
    }
    static Fault late(std::string match, std::chrono::milliseconds delay)
    {
        Fault f = make(FaultKind::Late, std::move(match), 1);
        f.delay = delay;
        return f;
    }
    static Fault close(std::string match) { return make(FaultKind::Close, std::move(match), 1); }
    static Fault reset(std::string match) { return make(FaultKind::Reset, std::move(match), 1); }
    static Fault halfClose(std::string match) { return make(FaultKind::HalfClose, std::move(match), 1); }

private:
    static Fault make(FaultKind kind, std::string match, int times)
    {
        Fault f;
        f.kind = kind;
        f.match = std::move(match);
        f.times = times;
        return f;
    }
};

class TcpProjector {
public:
    struct Options {
        std::string address; // dotted IPv4 of 127.0.0.0/8; empty: a free one is chosen
        bool newSystem = false;
        uint16_t port = 0; // 0: 3007, or 63007 for a new-system projector
    };

    explicit TcpProjector(Options options);
    ~TcpProjector();
    TcpProjector(const TcpProjector&) = delete;
    TcpProjector& operator=(const TcpProjector&) = delete;

    // Binds and starts listening; false (with a reason) when that fails.
    bool start(std::string* error = nullptr);
    void stop();

    const std::string& address() const { return options_.address; }
    uint16_t port() const { return options_.port; }
    bool newSystem() const { return options_.newSystem; }

    ProjectorState state() const;
    void editState(const std::function<void(ProjectorState&)>& edit);

    // Faults are taken in the order added: a request uses the first fault that
    // matches it and still has uses left.
    void addFault(const Fault& fault);
    void clearFaults();

    // Every connection from now on is closed as soon as it is accepted, before
    // a byte is read (counted among the connections all the same).
    void setCloseAtAccept(bool on);

    // Called on the connection's thread with every request (hash removed) before
    // it is answered. Tests move a fake clock from here.
    void setRequestHook(std::function<void(const std::string&)> hook);

    std::string received() const;              // every byte of every connection
    std::vector<std::string> requests() const; // each request as received, hash included
    std::vector<std::string> commands() const; // each request with the hash removed
    int connections() const;                   // connections accepted so far
    int maxOpenConnections() const;            // most connections open at one time
    void clearRecords();

    // Waits (real time) until `count` requests have been seen; false on time-out.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits (real time) until `count` connections have been accepted.
    bool waitForConnections(int count, std::chrono::milliseconds timeout) const;

private:
    struct Connection;

    void acceptLoop();
    void serve(int fd);
    // Joins the connection threads that have ended. Called with mutex_ held.
    void joinFinishedConnections();
    bool pauseUnlessStopped(std::chrono::milliseconds delay);
    // Answer for one request, or the fault that replaces it.
    std::string handle(const std::string& request, bool& authenticated, Fault& fault, bool& faulted);

    Options options_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    bool running_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    ProjectorState state_;
    std::deque<Fault> faults_;
    bool closeAtAccept_ = false;
    std::function<void(const std::string&)> hook_;
    std::string received_;
    std::vector<std::string> requests_;
    std::vector<std::string> commands_;
    int connections_ = 0;
    int open_ = 0;
    int maxOpen_ = 0;
    std::vector<int> openFds_;

    std::thread acceptThread_;
    std::vector<std::thread> connectionThreads_;
    std::vector<std::thread::id> finishedThreads_; // ended, not yet joined
};

// A random dotted address of 127.0.0.0/8 (never 127.0.0.x), so that tests running
// side by side rarely pick the same one. The caller binds it; a clash shows as a
// failed bind, and the caller picks again.
std::string pickLoopbackAddress();

} // namespace projsim
