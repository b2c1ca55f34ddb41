// A projector that never accepts a connection: a listener on its address
// whose accept queue is already full, so Linux drops every further handshake
// and a client's connect waits until its own time-out. Works on loopback
// addresses, without root.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class DeafListener {
public:
    DeafListener(const std::string& address, std::uint16_t port)
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1)
            return;
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 0) != 0)
            return;
        // Fill the queue until a handshake hangs: from then on every one does.
        for (int i = 0; i < 8; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(fd);
            pollfd pfd{fd, POLLOUT, 0};
            if (::poll(&pfd, 1, 200) == 0) {
                deaf_ = true;
                break;
            }
        }
    }
    ~DeafListener()
    {
        for (const int fd : fillers_)
            ::close(fd);
        if (listener_ >= 0)
            ::close(listener_);
    }
    DeafListener(const DeafListener&) = delete;
    DeafListener& operator=(const DeafListener&) = delete;

    // True when a connect to it can no longer complete.
    bool deaf() const { return deaf_; }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    bool deaf_ = false;
};

} // namespace testsupport
