// The UDP side of the projector simulator: answers the datagrams that the
// console's library sends to port 30718, each reply sent from the simulated
// projector's own address.
//
// One responder serves a set of simulated projectors that live in the same
// network namespace. Each projector has a socket bound to its address on port
// 30718 for direct requests; one shared socket bound to 255.255.255.255:30718
// hears the broadcasts, which every projector of the responder answers.
//
// Messages are handled by a chain of handlers. The new-system messages (QNEW,
// IREQ, ISET) are built in; other families (the network module's probes and
// configuration records) are added with addHandler. Expected requests and
// replies are literal bytes: nothing here comes from the library.
//
// A projector may move when it takes an address set-up: another simulated
// projector of the same responder (its new address, same MAC) plays it from
// then on, as a real one answers from its new address once it has taken it.
#pragma once

#include <netinet/in.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace projsim {

using Bytes = std::vector<uint8_t>;

inline constexpr uint16_t kUdpPort = 30718;

// How a simulated projector misbehaves on UDP.
enum class UdpFault {
    None,
    Silent,      // hears everything, answers nothing
    LongReply,   // every answer carries one byte more
    WrongMarker, // every answer has the right length but a garbled marker
    NoiseFirst,  // before each answer, three wrong datagrams spaced noiseGap apart
};

struct UdpProjector {
    std::string address;          // dotted IPv4 address it answers from
    bool newSystem = true;        // answers QNEW, IREQ and ISET
    std::array<uint8_t, 6> mac{}; // its MAC address
    // Address block of its IRES answer: address, gateway, host-bit count of
    // the mask, DHCP flag, automatic-address flag.
    std::array<uint8_t, 11> ipBlock{};
    bool answerBroadcast = true; // answers requests sent to 255.255.255.255
    bool answerDirect = true;    // answers requests sent to its address
    UdpFault fault = UdpFault::None;
    std::chrono::milliseconds delay{0};      // before every answer
    std::chrono::milliseconds noiseGap{600}; // spacing of NoiseFirst's datagrams
    // The ISAK comes from another projector of the same responder (a
    // stranger acknowledging on its behalf), by index; unset: its own address.
    std::optional<std::size_t> isakFromProjector;
    // It takes an ISET naming it but its ISAK is lost on the way.
    bool isakLost = false;
    // Where it goes once it takes an address set-up (an ISET naming its MAC,
    // a configuration record written, an "IP-SETUP" naming its MAC): another
    // projector of the same responder, by index, which answers in its place
    // from then on while this one falls silent. A projector that some other
    // moves to is silent until then. Unset: it stays where it is.
    std::optional<std::size_t> movesTo;
};

// One request as the responder saw it.
struct UdpRequest {
    std::size_t projector = 0; // index of the projector that received it
    Bytes bytes;
    sockaddr_in from{};
    bool broadcast = false; // heard on the broadcast socket
};

// One answer: bytes, sent after a delay from the projector's own address (or
// from another simulated address of the same responder, by index).
struct UdpReply {
    Bytes bytes;
    std::chrono::milliseconds delay{0};
    std::optional<std::size_t> fromProjector;
};

// What a handler made of one request: the answers, and whether the request
// set the projector's address (it moves then, when it has somewhere to go).
struct UdpAnswer {
    std::vector<UdpReply> replies;
    bool setsAddress = false;
};

class UdpResponder {
public:
    // The answer to one request, or nullopt when this handler does not know it.
    using Handler = std::function<std::optional<UdpAnswer>(const UdpProjector&, const UdpRequest&)>;

    explicit UdpResponder(std::vector<UdpProjector> projectors);
    ~UdpResponder();
    UdpResponder(const UdpResponder&) = delete;
    UdpResponder& operator=(const UdpResponder&) = delete;

    // Handlers are asked in the order added, before the built-in one.
    void addHandler(Handler handler);

    // Binds the sockets (in the calling thread's network namespace) and starts
    // answering. Empty on success, otherwise what failed.
    std::string start();
    void stop();

    // Every request heard so far, in order.
    std::vector<UdpRequest> requests() const;

    // True while the projector answers: false once it has moved away, and
    // for a projector that one moves to until it has come.
    bool present(std::size_t projector) const;

    const std::vector<UdpProjector>& projectors() const { return projectors_; }

    // The built-in handler of QNEW/ANEW, IREQ/IRES and ISET/ISAK.
    static std::optional<UdpAnswer> newSystemHandler(const UdpProjector& projector, const UdpRequest& request);

    // Applies a projector's fault to the replies a handler produced.
    static std::vector<UdpReply> withFault(const UdpProjector& projector, std::vector<UdpReply> replies);

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::size_t from;
        sockaddr_in to;
        Bytes bytes;
    };

    void run();
    void handle(const UdpRequest& request);

    std::vector<UdpProjector> projectors_;
    std::vector<Handler> handlers_;
    std::vector<int> sockets_; // one per projector
    int broadcastSocket_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
    std::atomic<bool> running_{false};
    mutable std::mutex mutex_;
    std::vector<UdpRequest> requests_;
    std::vector<bool> present_; // guarded by mutex_
    std::vector<Pending> pending_;
};

} // namespace projsim
