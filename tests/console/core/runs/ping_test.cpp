#include "console/core/runs/ping.h"
#include "support/private_net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

using vanta::PingOutcome;

#define REQUIRE_PRIVATE_NETWORK(ran)                                                                                   \
    if (!(ran))                                                                                                        \
    GTEST_SKIP() << "no network namespace (needs root)"

// Each case in a namespace of its own: a loopback that answers, a silent
// subnet where the request leaves and nothing comes back, and an address with
// no route at all.
TEST(Ping, AnswersSilenceAndNoRoute)
{
    const bool ran = testsupport::runInPrivateNetwork([] {
        ASSERT_TRUE(testsupport::addSilentNetwork("sink7", "10.77.7.1/24"));

        EXPECT_FALSE(vanta::ChkPing("127.0.0.1"));
        EXPECT_EQ(vanta::PingEcho("127.0.0.1", vanta::kPingData), 0);
        EXPECT_EQ(vanta::PingCheck("127.0.0.1"), PingOutcome::Answered);
        // Octets with leading zeros pass the console's address check (read as
        // decimal), so a registered address may carry them.
        for (const char* text : {"127.000.000.001", "127.0.0.01"})
            EXPECT_EQ(vanta::PingCheck(text), PingOutcome::Answered) << text;

        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(vanta::ChkPing("10.77.7.50"));
        const auto waited = std::chrono::steady_clock::now() - start;
        // The one 500 ms wait, no retry (printed, not asserted).
        std::printf("silent host: %lld ms\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));

        EXPECT_TRUE(vanta::ChkPing("10.88.7.5"));
        EXPECT_EQ(vanta::PingCheck("10.88.7.5"), PingOutcome::NoAnswer);
    });
    REQUIRE_PRIVATE_NETWORK(ran);
}

TEST(Ping, TextsThatAreNotAHostGiveNoAnswerWithoutSending)
{
    for (const char* text :
         {"", "abc", "1.2.3", "1.2.3.256", "255.255.255.255", "1.2.3.4.5", " 127.0.0.1x", "127.0.0.1x", "999.0.0.1"}) {
        EXPECT_TRUE(vanta::ChkPing(text)) << text;
        EXPECT_EQ(vanta::PingEcho(text, vanta::kPingData), -1) << text;
        EXPECT_EQ(vanta::PingCheck(text), PingOutcome::BadAddress) << text;
    }
}

TEST(Ping, SeamReplacesTheAnswer)
{
    vanta::setPingForTesting([](const std::string& ip) { return ip != "10.0.0.1"; });
    EXPECT_FALSE(vanta::ChkPing("10.0.0.1"));
    EXPECT_TRUE(vanta::ChkPing("10.0.0.2"));
    vanta::setPingForTesting(nullptr);
    EXPECT_TRUE(vanta::ChkPing("not an address"));
}

} // namespace
