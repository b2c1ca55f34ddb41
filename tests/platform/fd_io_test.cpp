/*
 * Tests writeAll and msUntil. writeAll writes a whole string to a descriptor, with an optional
 * steady-clock deadline. It returns false when the peer has gone, without a SIGPIPE ending the
 * test process. It also returns false when the descriptor stays full. msUntil turns a deadline
 * into milliseconds, giving 0 for a deadline that has passed and clamping far ones to INT_MAX.
 */
#include "platform/fd_io.h"
#include "platform/unique_fd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

using namespace std::chrono_literals;

// Reads until read returns 0 or fails, so the write end must already be closed or this blocks.
std::string readAvailable(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

TEST(WriteAll, APipeIsWrittenWhole)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    platform::UniqueFd readEnd(fds[0]);
    platform::UniqueFd writeEnd(fds[1]);
    // 3000 bytes fit in the pipe's buffer, so the write finishes before anything reads.
    const std::string text(3000, 'p');
    EXPECT_TRUE(platform::writeAll(writeEnd.get(), text));
    // Closing the write end gives readAvailable its end of file.
    writeEnd.reset();
    EXPECT_EQ(readAvailable(readEnd.get()), text);
}

TEST(WriteAll, APeerThatWentAwayIsAFailureNotASignal)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    platform::UniqueFd ours(fds[0]);
    ::close(fds[1]);
    EXPECT_FALSE(platform::writeAll(ours.get(), "quit\r\n"));
    EXPECT_FALSE(platform::writeAll(ours.get(), "quit\r\n", std::chrono::steady_clock::now() + 1s));
}

TEST(WriteAll, AFullSocketFailsOnceItsDeadlineHasPassed)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
    platform::UniqueFd ours(fds[0]);
    platform::UniqueFd peer(fds[1]);
    const std::string block(1 << 16, 'x');
    // Sends on the non-blocking socket until the kernel buffer is full and send fails.
    while (::send(ours.get(), block.data(), block.size(), MSG_NOSIGNAL) > 0) {}
    ASSERT_EQ(errno, EAGAIN);
    // A full socket gives false both without a deadline and with one that has already passed.
    EXPECT_FALSE(platform::writeAll(ours.get(), "more"));
    EXPECT_FALSE(platform::writeAll(ours.get(), "more", std::chrono::steady_clock::now() - 1ms));
}

TEST(MsUntil, PassedDeadlinesAndFarOnes)
{
    const auto now = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::msUntil(now - 1s), 0);
    EXPECT_EQ(platform::msUntil(now), 0);
    // A hundred years in milliseconds does not fit in an int, so the result is clamped.
    EXPECT_EQ(platform::msUntil(now + std::chrono::hours(24 * 365 * 100)), INT_MAX);
}

} // namespace
