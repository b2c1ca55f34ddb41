// Starts a few simulated projectors by hand, for trying the console or the
// library against something that answers. Addresses must lie in 127.0.0.0/8.
//
//   projsim old:127.0.0.2 new:127.0.0.3:secret
//
// Each argument is one projector: "old:ADDRESS" listens on TCP 3007,
// "new:ADDRESS:PASSWORD" on TCP 63007 with the key challenge. Every request is
// printed as it arrives. Ctrl+C ends the simulator.
#include "projsim/tcp_projector.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    std::cerr << "usage: projsim old:ADDRESS | new:ADDRESS:PASSWORD ...\n"
                 "  ADDRESS is an IPv4 address of 127.0.0.0/8\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    std::vector<std::unique_ptr<projsim::TcpProjector>> projectors;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
        projector->editState([&](projsim::ProjectorState& s) { s.password = password; });
        const std::string label = options.address + ":" + std::to_string(projector->port());
        projector->setRequestHook([label](const std::string& request) {
            std::cout << label << " <- " << printable(request) << std::endl;
        });
        std::string error;
        if (!projector->start(&error)) {
            std::cerr << "projsim: " << error << "\n";
            return 1;
        }
        std::cout << "projsim: " << (options.newSystem ? "new-system" : "old-system")
                  << " projector on " << label << std::endl;
        projectors.push_back(std::move(projector));
    }
    // The UDP side of a projector (discovery and the new-system probe) joins here
    // once it exists: start its responder for the same address beside the TCP one.

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop)
        ::pause();
    for (auto& p : projectors)
        p->stop();
    return 0;
}
