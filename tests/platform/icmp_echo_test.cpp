/*
 * Tests sendEcho, which sends one ICMP echo to a dotted IPv4 text and reports Reply, Timeout,
 * Unreachable, LocalError or BadAddress. Most cases run once for each socket kind: Any, Datagram
 * and Raw. Each network case runs its body through runInPrivateNetwork and is skipped when that
 * returns false. Inside, each body first sets ping_group_range so that datagram sockets are
 * allowed, then adds silent subnets or routes as it needs. Other cases forbid datagram sockets, or
 * also drop CAP_NET_RAW, to show the default kind falling back to a raw socket and the plain local
 * error when neither kind can open.
 */
#include "platform/icmp_echo.h"
#include "support/private_net.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::EchoSocketKind;
using platform::EchoStatus;
using testsupport::ip;
using testsupport::runInPrivateNetwork;

// Who may open ICMP datagram sockets, for this thread's network namespace.
bool setPingGroupRange(const std::string& range)
{
    // A failed open or write shows up in the stream state that is returned. "0 2147483647" admits
    // every group; "1 0", with its low end above its high end, admits none.
    std::ofstream out("/proc/sys/net/ipv4/ping_group_range");
    out << range << '\n';
    out.flush();
    return static_cast<bool>(out);
}

// Drops CAP_NET_RAW from the calling thread only (capabilities are per thread).
bool dropNetRawForThisThread()
{
    // Version 3 of the capability interface uses two 32-bit data words, hence the array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // CAP_NET_RAW / 32 picks the data word and CAP_NET_RAW % 32 the bit within it.
    data[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
    // Clearing the permitted bit as well means the thread cannot raise the capability again.
    data[CAP_NET_RAW / 32].permitted &= ~(1u << (CAP_NET_RAW % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

// Used after runInPrivateNetwork returns, because an ASSERT inside the lambda leaves only the
// lambda, and a skip must come from the test body itself.
#define REQUIRE_PRIVATE_NETWORK(ran)                                                                                   \
    if (!(ran))                                                                                                        \
    GTEST_SKIP() << "no network namespace (needs root)"

class IcmpEchoKinds : public ::testing::TestWithParam<EchoSocketKind> {};

TEST_P(IcmpEchoKinds, LoopbackAnswersWithOurPayload)
{
    const bool ran = runInPrivateNetwork([] {
        ASSERT_TRUE(setPingGroupRange("0 2147483647"));
        // 500 ms is plenty for loopback; anything but Reply means the reply was lost or not
        // matched.
        const auto result = platform::sendEcho("127.0.0.1", "PingCheck", 500ms, GetParam());
        EXPECT_EQ(result.status, EchoStatus::Reply);
        // Empty and odd-length payloads too (checksum of the odd tail byte).
        EXPECT_EQ(platform::sendEcho("127.0.0.1", "", 500ms, GetParam()).status, EchoStatus::Reply);
        EXPECT_EQ(platform::sendEcho("127.0.0.1", "abc", 500ms, GetParam()).status, EchoStatus::Reply);
    });
    REQUIRE_PRIVATE_NETWORK(ran);
}

// A silent subnet swallows everything routed to it: the request goes out
// and nothing ever comes back.
TEST_P(IcmpEchoKinds, SilentHostTimesOut)
{
    const bool ran = runInPrivateNetwork([] {
        ASSERT_TRUE(setPingGroupRange("0 2147483647"));
        ASSERT_TRUE(testsupport::addSilentNetwork("sink0", "10.77.0.1/24"));
        const auto start = std::chrono::steady_clock::now();
        const auto result = platform::sendEcho("10.77.0.50", "PingCheck", 300ms, GetParam());
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.status, EchoStatus::Timeout);
        // The call waits out its full 300 ms timeout and returns well before 3 s.
        EXPECT_GE(waited, 300ms);
        EXPECT_LT(waited, 3s);
    });
    REQUIRE_PRIVATE_NETWORK(ran);
}

// With no route at all the kernel refuses the send: that is a definite
// "unreachable", never mistaken for a local failure.
TEST_P(IcmpEchoKinds, NoRouteIsUnreachableAtOnce)
{
    const bool ran = runInPrivateNetwork([] {
        ASSERT_TRUE(setPingGroupRange("0 2147483647"));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(platform::sendEcho("10.88.0.5", "PingCheck", 2000ms, GetParam()).status, EchoStatus::Unreachable);
        ASSERT_EQ(ip({"route", "add", "blackhole", "10.89.0.0/16"}), 0);
        EXPECT_EQ(platform::sendEcho("10.89.0.5", "PingCheck", 2000ms, GetParam()).status, EchoStatus::Unreachable);
        ASSERT_EQ(ip({"route", "add", "unreachable", "10.90.0.0/16"}), 0);
        EXPECT_EQ(platform::sendEcho("10.90.0.5", "PingCheck", 2000ms, GetParam()).status, EchoStatus::Unreachable);
        // The three calls together take under a second although each allows 2000 ms, so none of
        // them waited for a timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    });
    REQUIRE_PRIVATE_NETWORK(ran);
}

// Many echoes at once to different loopback addresses: every raw socket sees
// every reply, so each must pick out its own by source, id, sequence, payload.
TEST_P(IcmpEchoKinds, ParallelEchoesEachGetTheirOwnReply)
{
    const bool ran = runInPrivateNetwork([] {
        ASSERT_TRUE(setPingGroupRange("0 2147483647"));
        std::atomic<int> replies{0};
        std::vector<std::thread> threads;
        for (int i = 1; i <= 10; ++i) {
            threads.emplace_back([i, &replies] {
                const std::string address = "127.0.0." + std::to_string(i);
                const std::string payload = "payload-" + std::to_string(i);
                for (int k = 0; k < 5; ++k) {
                    if (platform::sendEcho(address, payload, 1000ms, GetParam()).status == EchoStatus::Reply)
                        ++replies;
                }
            });
        }
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(replies.load(), 50);
    });
    REQUIRE_PRIVATE_NETWORK(ran);
}

INSTANTIATE_TEST_SUITE_P(Sockets, IcmpEchoKinds,
                         ::testing::Values(EchoSocketKind::Any, EchoSocketKind::Datagram, EchoSocketKind::Raw),
                         [](const auto& testInfo) {
                             switch (testInfo.param) {
                             case EchoSocketKind::Any: return std::string("Any");
                             case EchoSocketKind::Datagram: return std::string("Datagram");
                             case EchoSocketKind::Raw: return std::string("Raw");
                             }
                             // Reached only for a value outside the three named kinds.
                             return std::string("Unknown");
                         });

TEST(IcmpEcho, RawFallbackWhenDatagramSocketsAreNotAllowed)
{
    const bool ran = runInPrivateNetwork([] {
        // With datagram sockets forbidden, the Datagram kind alone fails as LocalError, while the
        // default kind still gets a Reply through a raw socket.
        ASSERT_TRUE(setPingGroupRange("1 0")); // nobody may open ICMP datagram sockets
        EXPECT_EQ(platform::sendEcho("127.0.0.1", "PingCheck", 500ms, EchoSocketKind::Datagram).status,
                  EchoStatus::LocalError);
        EXPECT_EQ(platform::sendEcho("127.0.0.1", "PingCheck", 500ms).status, EchoStatus::Reply);
    });
    REQUIRE_PRIVATE_NETWORK(ran);
}

TEST(IcmpEcho, NoSocketAtAllIsALocalErrorNotATimeout)
{
    const bool ran = runInPrivateNetwork([] {
        ASSERT_TRUE(setPingGroupRange("1 0"));
        // Without CAP_NET_RAW the raw fallback fails too, and the result comes back well inside
        // the 2000 ms timeout.
        ASSERT_TRUE(dropNetRawForThisThread());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(platform::sendEcho("127.0.0.1", "PingCheck", 2000ms).status, EchoStatus::LocalError);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    });
    REQUIRE_PRIVATE_NETWORK(ran);
}

TEST(IcmpEcho, AddressTextsThatAreNotAHost)
{
    // Rejected: empty and non-numeric texts, too few or too many octets, an octet over 255 or with
    // four digits, an empty octet, signs, hex, a trailing blank, the broadcast address and IPv6.
    for (const char* text : {"", "abc", "1.2.3", "256.1.1.1", "1.2.3.4 ", "255.255.255.255", "::1", "1.2.3.0256",
                             "1..2.3", "1.2.3.4.5", "+1.2.3.4", "1.2.3.-4", "0x7f.0.0.1", "255.255.255.0255"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::sendEcho(text, "PingCheck", 100ms).status, EchoStatus::BadAddress);
    }
    // The length includes the NUL and the "x" after it, so text after a NUL is not ignored.
    EXPECT_EQ(platform::sendEcho(std::string_view("127.0.0.1\0x", 11), "PingCheck", 100ms).status,
              EchoStatus::BadAddress);
}

// The console admits octets with leading zeros and reads them as decimal
// ("010" is ten), so the echo must reach that host, never an octal reading.
TEST(IcmpEcho, OctetsWithLeadingZerosAreDecimal)
{
    const bool ran = runInPrivateNetwork([] {
        ASSERT_TRUE(setPingGroupRange("0 2147483647"));
        ASSERT_TRUE(testsupport::addSilentNetwork("sink0", "10.77.0.10/24"));
        for (const char* text : {"10.77.0.010", "010.077.000.010", "127.000.000.001"}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(platform::sendEcho(text, "PingCheck", 500ms).status, EchoStatus::Reply);
        }
        // 10.77.0.8 (the octal reading of 010) is silent.
        EXPECT_EQ(platform::sendEcho("10.77.0.8", "PingCheck", 100ms).status, EchoStatus::Timeout);
    });
    REQUIRE_PRIVATE_NETWORK(ran);
}

} // namespace
