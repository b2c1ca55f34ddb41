/*
 * Sends a whole buffer to a descriptor and bounds its waits. msUntil turns a steady-clock deadline
 * into a poll timeout, and writeAll uses it whenever a non-blocking descriptor has no room yet.
 */
#include "platform/fd_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform {

int msUntil(SteadyTime deadline)
{
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= SteadyTime::duration::zero())
        return 0;
    // Rounds up, so 1.2 ms left gives 2 and poll never returns before the deadline.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

bool writeAll(int fd, std::string_view bytes, std::optional<SteadyTime> deadline)
{
    // Starts with send so that MSG_NOSIGNAL applies. The first ENOTSOCK switches the rest of this
    // call to write.
    bool socket = true;
    while (!bytes.empty()) {
        const ssize_t n =
            socket ? ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) : ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0)
            return false;
        if (errno == ENOTSOCK && socket) {
            socket = false;
            continue;
        }
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && deadline) {
            const int left = msUntil(*deadline);
            if (left == 0)
                return false;
            pollfd pfd{fd, POLLOUT, 0};
            if (::poll(&pfd, 1, left) < 0 && errno != EINTR)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace platform
