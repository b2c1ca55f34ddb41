// Starts a few simulated projectors by hand, for trying the console or the
// library against something that answers. Addresses must lie in 127.0.0.0/8.
//
//   projsim [--udp] old:127.0.0.2 new:127.0.0.3:secret
//
// Each argument is one projector: "old:ADDRESS" listens on TCP 3007,
// "new:ADDRESS:PASSWORD" on TCP 63007 with the key challenge. With --udp the
// projectors also answer on UDP 30718 (new-system projectors answer the
// new-system probe "QNEW"). Every TCP request is printed as it arrives. Ctrl+C
// ends the simulator. Run it inside a network namespace of its own.
#include "projsim/tcp_projector.h"
#include "projsim/udp_responder.h"

#include <arpa/inet.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set only by the signal handler; volatile sig_atomic_t is the type a handler may write and main
// may poll.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

bool isLoopback(const std::string& address)
{
    in_addr addr{};
    return ::inet_pton(AF_INET, address.c_str(), &addr) == 1 && (ntohl(addr.s_addr) >> 24) == 127;
}

// Makes a request readable on one line: CR shows as "\r", other control bytes and DEL as \xNN (ESC
// gives \x1B), and bytes from 0x80 pass unchanged.
std::string printable(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int usage()
{
    std::cerr << "usage: projsim [--udp] old:ADDRESS | new:ADDRESS:PASSWORD ...\n"
                 "  ADDRESS is an IPv4 address of 127.0.0.0/8\n";
    // Exit status 2 marks bad arguments; a projector or responder that fails to start exits with
    // 1.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    std::vector<std::unique_ptr<projsim::TcpProjector>> projectors;
    bool udp = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--udp") {
            udp = true;
            continue;
        }
        projsim::TcpProjector::Options options;
        std::string password;
        if (arg.rfind("old:", 0) == 0) {
            options.address = arg.substr(4);
        } else if (arg.rfind("new:", 0) == 0) {
            const std::string rest = arg.substr(4);
            const auto colon = rest.find(':');
            options.address = rest.substr(0, colon);
            if (colon != std::string::npos)
                password = rest.substr(colon + 1);
            options.newSystem = true;
        } else {
            return usage();
        }
        if (!isLoopback(options.address)) {
            std::cerr << "projsim: " << options.address << " is not a loopback address\n";
            return 2;
        }
        auto projector = std::make_unique<projsim::TcpProjector>(options);
        // Set for every projector; old-system projectors get the empty string.
        projector->editState([&](projsim::ProjectorState& s) { s.password = password; });
        // The label shows the port the projector reports, so each printed request names its
        // projector.
        const std::string label = options.address + ":" + std::to_string(projector->port());
        projector->setRequestHook(
            [label](const std::string& request) { std::cout << label << " <- " << printable(request) << std::endl; });
        std::string error;
        if (!projector->start(&error)) {
            std::cerr << "projsim: " << error << "\n";
            return 1;
        }
        std::cout << "projsim: " << (options.newSystem ? "new-system" : "old-system") << " projector on " << label
                  << std::endl;
        projectors.push_back(std::move(projector));
    }
    // Arguments that were all "--udp" started no projector.
    if (projectors.empty())
        return usage();

    std::unique_ptr<projsim::UdpResponder> responder;
    if (udp) {
        std::vector<projsim::UdpProjector> udpProjectors;
        for (std::size_t i = 0; i < projectors.size(); ++i) {
            projsim::UdpProjector u;
            u.address = projectors[i]->address();
            u.newSystem = projectors[i]->newSystem();
            // The last MAC byte is the projector's position in the arguments, so the first is
            // 00-11-22-33-44-00.
            u.mac = {0x00, 0x11, 0x22, 0x33, 0x44, static_cast<uint8_t>(i)};
            udpProjectors.push_back(u);
        }
        responder = std::make_unique<projsim::UdpResponder>(std::move(udpProjectors));
        const std::string error = responder->start();
        if (!error.empty()) {
            std::cerr << "projsim: " << error << "\n";
            return 1;
        }
        std::cout << "projsim: answering UDP 30718" << std::endl;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // pause returns after each handled signal, and the loop checks the flag again.
    while (!g_stop)
        ::pause();
    if (responder)
        responder->stop();
    for (auto& p : projectors)
        p->stop();
    return 0;
}
