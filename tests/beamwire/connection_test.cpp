// The TCP connection, the single send and receive of an exchange, and the
// password challenge, against the projector simulator. A few cases here wait in
// real time, because the connect and receive time-outs are kernel waits.
#include "command_table.h"
#include "connection.h"
#include "support/private_net.h"
#include "wire_fixture.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

namespace wiretest {
namespace {

using projsim::Fault;
using namespace std::chrono_literals;

// Cases print as their names rather than as bytes.
template <class Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The cases hold a connection as its plain descriptor, -1 for none.
int connectEntry(int32_t deviceIndex, int32_t entryIndex)
{
    return beamwire::ClientThrd(deviceIndex, entryIndex).release();
}

void closeSock(int sock)
{
    beamwire::closeConnection(platform::UniqueFd(sock));
}

// ---- Password challenge ----------------------------------------------------

class ChallengeTest : public WireTest {
protected:
    // Connects to entry 0 and runs the challenge; the connection stays open for
    // the test to use.
    int32_t challenge(beamwire::WorkerSlot& slot)
    {
        slot.entryIndex = 0;
        slot.xportIndex = 0;
        sock_ = connectEntry(0, 0);
        EXPECT_GE(sock_, 0);
        return beamwire::authProjector(slot, sock_);
    }

    void TearDown() override
    {
        closeSock(sock_);
        WireTest::TearDown();
    }

    int sock_ = -1;
};

TEST_F(ChallengeTest, AcceptedHashPrefixesEveryLaterCommand)
{
    projsim::TcpProjector& p = addProjector(true, "Secret-32");
    beamwire::WorkerSlot slot;
    slot.authTries = 1;
    ASSERT_EQ(challenge(slot), 0);
    EXPECT_EQ(slot.authTries, 1);
    EXPECT_EQ(slot.keyFailed, 0);

    const std::string hash = hashOf(0);
    EXPECT_EQ(std::string(beamwire::blocks().passwords[0].authHash), hash);
    // the key is gone from the entry once the hash is made
    EXPECT_EQ(std::string(entry(0).answer, sizeof entry(0).answer), std::string(10, '\0'));

    EXPECT_EQ(beamwire::sendRecvCmd(0, CMD_POWER_STATUS, 0, sock_, 10, nullptr, 0), 0);
    EXPECT_EQ(p.received(), "$AK\r" + hash + "$AF\r" + hash + "00vP\r");
}

TEST_F(ChallengeTest, RefusedPasswordIsEmptiedAndCounted)
{
    addProjector(true, "right");
    storePassword(0, "wrong");
    beamwire::WorkerSlot slot;
    slot.authTries = 1;
    EXPECT_EQ(challenge(slot), ST_FAILED); // "PRV=ERRA\r"
    EXPECT_EQ(slot.authTries, -1);
    EXPECT_EQ(slot.refusedNow, 1);
    EXPECT_EQ(slot.keyFailed, 0);
    EXPECT_EQ(beamwire::blocks().passwords[0].password[0], '\0');
    EXPECT_EQ(entry(0).status, ST_FAILED);
}

TEST_F(ChallengeTest, EachFurtherRefusalCountsOneMore)
{
    addProjector(true, "right");
    for (int32_t tries : {-1, -2, -3}) {
        storePassword(0, "wrong");
        beamwire::WorkerSlot slot;
        slot.authTries = tries;
        EXPECT_NE(challenge(slot), 0);
        EXPECT_EQ(slot.authTries, tries - 1);
        closeSock(sock_);
        sock_ = -1;
    }
}

struct KeyReplyCase {
    const char* name;
    Fault fault;
};

class KeyReplyTest : public ChallengeTest, public ::testing::WithParamInterface<KeyReplyCase> {};

TEST_P(KeyReplyTest, KeyNotObtainedSendsNoConfirmation)
{
    projsim::TcpProjector& p = addProjector(true, "pw");
    p.addFault(GetParam().fault);
    beamwire::WorkerSlot slot;
    slot.authTries = 1;
    EXPECT_NE(challenge(slot), 0);
    EXPECT_EQ(slot.keyFailed, -1);
    EXPECT_EQ(entry(0).status, ST_FAILED);
    EXPECT_EQ(p.received(), "$AK\r");
    EXPECT_STREQ(beamwire::blocks().passwords[0].password, "pw");
}

INSTANTIATE_TEST_SUITE_P(Replies, KeyReplyTest,
                         ::testing::Values(KeyReplyCase{"ThirteenCharacters", Fault::reply("$AK\r", "$AKK3y9Ab7QX\r")},
                                           KeyReplyCase{"ElevenCharacters", Fault::reply("$AK\r", "$AKK3y9Ab7\r")},
                                           KeyReplyCase{"ConnectionClosed", Fault::close("$AK\r")}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ChallengeTest, PasswordOfAnotherProjectorIsNeverUsed)
{
    // Device 1 has no row of its own; row 0 belongs to another projector.
    addProjector(true, "pw");
    projsim::TcpProjector& p = addProjector(true, "");
    std::memset(&beamwire::blocks().passwords[1], 0, sizeof(PasswordData));
    beamwire::WorkerSlot slot;
    slot.authTries = 1;
    slot.entryIndex = 1;
    sock_ = connectEntry(1, 1);
    ASSERT_GE(sock_, 0);
    EXPECT_NE(beamwire::authProjector(slot, sock_), 0);
    const std::string confirm = p.requests().at(1);
    EXPECT_EQ(confirm, "$AF\r"); // no hash at all rather than another row's
    EXPECT_STREQ(beamwire::blocks().passwords[0].password, "pw");
    EXPECT_STREQ(beamwire::blocks().passwords[0].authHash, "");
}

// The confirmation's outcomes against a password the projector would take. Only
// a reply refuses the password; a confirmation that brings no reply byte at all
// (silence, a closed or a reset connection) has said nothing about it, and the
// password stays stored for the next run.
struct ConfirmationCase {
    const char* name;
    std::optional<Fault> fault{}; // none: the projector's own answer
    int32_t result = -1;
    bool kept = true;
    bool accepted = false;
    std::chrono::milliseconds atLeast{0}; // real time: the confirmation waits 6 s
};

class ConfirmationTest : public ChallengeTest, public ::testing::WithParamInterface<ConfirmationCase> {};

TEST_P(ConfirmationTest, OnlyAReplyRefusesThePassword)
{
    const auto& c = GetParam();
    projsim::TcpProjector& p = addProjector(true, "pw");
    if (c.fault)
        p.addFault(*c.fault);
    beamwire::WorkerSlot slot;
    slot.authTries = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(challenge(slot), c.result);
    EXPECT_GE(std::chrono::steady_clock::now() - start, c.atLeast);
    EXPECT_EQ(slot.keyFailed, 0);
    if (c.accepted) {
        EXPECT_EQ(slot.authTries, 1);
        EXPECT_EQ(slot.refusedNow, 0);
        EXPECT_STREQ(beamwire::blocks().passwords[0].password, "pw");
        // Nothing of the acceptance is left over to be taken for the next reply.
        p.editState([](projsim::ProjectorState& s) { s.power = 1; });
        EXPECT_EQ(beamwire::sendRecvCmd(0, CMD_POWER_STATUS, 0, sock_, 10, nullptr, 0), 1);
    } else if (c.kept) {
        EXPECT_EQ(slot.authTries, 1);
        EXPECT_EQ(slot.refusedNow, 0);
        EXPECT_EQ(entry(0).status, ST_FAILED);
        EXPECT_STREQ(beamwire::blocks().passwords[0].password, "pw");
    } else {
        EXPECT_EQ(slot.authTries, -1);
        EXPECT_EQ(slot.refusedNow, 1);
        EXPECT_EQ(beamwire::blocks().passwords[0].password[0], '\0');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConfirmationTest,
    ::testing::Values(
        ConfirmationCase{.name = "Silence", .fault = Fault::silence("$AF\r"), .result = -3, .atLeast = 5900ms},
        ConfirmationCase{.name = "Closed", .fault = Fault::close("$AF\r")},
        ConfirmationCase{.name = "Reset", .fault = Fault::reset("$AF\r")},
        ConfirmationCase{.name = "WrongReply", .fault = Fault::reply("$AF\r", "$AX\r"), .kept = false},
        ConfirmationCase{
            .name = "ErrorReply", .fault = Fault::reply("$AF\r", "PRV=ERRA\r"), .result = ST_FAILED, .kept = false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A reply that comes in two segments, or stops after its beginning. Whether the
// library reads the first segment alone or both together, the verdict is the
// same: what began as the acceptance is read on until it is whole, refused only
// when it turns out to be something else, and no verdict when the connection
// ends or the wait runs out before it is whole.
constexpr auto kGap = 300ms;

INSTANTIATE_TEST_SUITE_P(
    SplitReplies, ConfirmationTest,
    ::testing::Values(
        ConfirmationCase{.name = "Whole", .result = 0, .accepted = true},
        ConfirmationCase{.name = "SplitAfter3", .fault = Fault::split("$AF\r", 3, kGap), .result = 0, .accepted = true},
        ConfirmationCase{.name = "SplitAfter2", .fault = Fault::split("$AF\r", 2, kGap), .result = 0, .accepted = true},
        ConfirmationCase{.name = "BeginningThenReset",
                         .fault = Fault::cut("$AF\r", 2, projsim::FaultKind::Reset, kGap)},
        ConfirmationCase{.name = "BeginningThenClose",
                         .fault = Fault::cut("$AF\r", 2, projsim::FaultKind::Close, kGap)},
        ConfirmationCase{.name = "BeginningThenSilence",
                         .fault = Fault::cut("$AF\r", 2, projsim::FaultKind::Silence, kGap),
                         .result = -3,
                         .atLeast = 5900ms},
        ConfirmationCase{.name = "WrongReplySplit", .fault = Fault::split("$AF\r", 2, kGap, "$AX\r"), .kept = false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- Exchange ------------------------------------------------------------------

TEST_F(WireTest, OldSystemCommandsGoWithoutHashAndKeyRequestAlwaysWithout)
{
    projsim::TcpProjector& p = addProjector(false);
    beamwire::blocks().passwords[0].authHash[0] = 'A'; // must not be sent to an old projector
    const int sock = connectEntry(0, 0);
    ASSERT_GE(sock, 0);
    EXPECT_EQ(cmdSend(0, CMD_POWER_STATUS, sock, 0, 0), 5);
    EXPECT_EQ(cmdSend(0, CMD_AUTH_KEY, sock, 0, 0), 4);
    ASSERT_TRUE(p.waitForRequests(2, 5s));
    EXPECT_EQ(p.received(), "00vP\r$AK\r");
    closeSock(sock);
}

TEST_F(WireTest, UndeterminedSystemKindSendsOnlyTheKeyRequest)
{
    projsim::TcpProjector& p = addProjector(false);
    const int sock = connectEntry(0, 0);
    ASSERT_GE(sock, 0);
    entry(0).newSystem = -1;
    EXPECT_EQ(cmdSend(0, CMD_POWER_STATUS, sock, 0, 0), -1);
    EXPECT_EQ(beamwire::sendRecvCmd(0, CMD_POWER_STATUS, 0, sock, 10, nullptr, 0), ST_SENDRECV_ERROR);
    EXPECT_EQ(cmdSend(0, CMD_AUTH_KEY, sock, 0, 0), 4);
    ASSERT_TRUE(p.waitForRequests(1, 5s));
    EXPECT_EQ(p.received(), "$AK\r");
    closeSock(sock);
}

TEST_F(WireTest, OvertextLineIsHashThenAmpersandThenLine)
{
    projsim::TcpProjector& p = addProjector(true, "pw");
    std::snprintf(beamwire::blocks().passwords[0].authHash, BW_AUTH_HASH_FIELD, "%s", std::string(32, 'F').c_str());
    setDataOvertextCmd("HELLO WORLD\r", 4);
    const int sock = connectEntry(0, 0);
    ASSERT_GE(sock, 0);
    EXPECT_EQ(cmdSend(0, CMD_OVERTEXT, sock, 0, 4), 32 + 3 + 12);
    ASSERT_TRUE(p.waitForRequests(1, 5s));
    EXPECT_EQ(p.received(), std::string(32, 'F') + "00&HELLO WORLD\r");
    closeSock(sock);
}

TEST_F(WireTest, FailedSendIsASendReceiveError)
{
    addProjector(false);
    int32_t refusal = 99;
    EXPECT_EQ(beamwire::sendRecvCmd(0, CMD_POWER_STATUS, 0, -1, 10, &refusal, 0), ST_SENDRECV_ERROR);
    EXPECT_EQ(refusal, REFUSAL_NONE);
}

struct TerminalFailureCase {
    const char* name;
    Fault fault;
};

class TerminalListFailureTest : public WireTest, public ::testing::WithParamInterface<TerminalFailureCase> {};

TEST_P(TerminalListFailureTest, LeavesTheDefaultMasks)
{
    projsim::TcpProjector& p = addProjector(true, "pw");
    p.addFault(GetParam().fault);
    for (int32_t& t : entry(0).terminals)
        t = 0;
    runWorker(0, CMD_TERMINAL_LIST, ISSUE_MODE_COMMAND);
    EXPECT_EQ(std::vector<int32_t>(entry(0).terminals, entry(0).terminals + 6),
              (std::vector<int32_t>{0, 3, 3, 3, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Failures, TerminalListFailureTest,
                         ::testing::Values(TerminalFailureCase{"Refused", Fault::refuse("00xS\r", 'N')},
                                           // diagnosed and asked once more, unreadable both times
                                           TerminalFailureCase{"Garbage", Fault::reply("00xS\r", "00xS 61\r", 0)},
                                           TerminalFailureCase{"PasswordRefused", Fault::reply("00xS\r", "PRV=ERRA\r")},
                                           TerminalFailureCase{"ChallengeRefused", Fault::reply("$AF\r", "PRV=ERRA\r")},
                                           TerminalFailureCase{"ConnectionReset", Fault::reset("00xS\r")}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WireTest, TerminalListSendFailureLeavesTheDefaultMasks)
{
    addProjector(false);
    for (int32_t& t : entry(0).terminals)
        t = 0;
    EXPECT_EQ(beamwire::sendRecvCmd(0, CMD_TERMINAL_LIST, 0, -1, 10, nullptr, 0), ST_SENDRECV_ERROR);
    EXPECT_EQ(std::vector<int32_t>(entry(0).terminals, entry(0).terminals + 6),
              (std::vector<int32_t>{0, 3, 3, 3, 0, 1}));
}

// Real time: a terminal list that is never answered (6 s with time-out 1).
TEST_F(WireTest, TerminalListTimeOutLeavesTheDefaultMasks)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    addDevice("127.0.0.1", 0);
    for (int32_t& t : entry(0).terminals)
        t = 0;
    int32_t refusal = 0;
    EXPECT_EQ(cmdRecv(0, CMD_TERMINAL_LIST, fds[0], "", entry(0).answer, 1, 0, &refusal, 0), -3);
    EXPECT_EQ(refusal, REFUSAL_NO_REPLY);
    EXPECT_EQ(std::vector<int32_t>(entry(0).terminals, entry(0).terminals + 6),
              (std::vector<int32_t>{0, 3, 3, 3, 0, 1}));
    ::close(fds[0]);
    ::close(fds[1]);
}

// Real time: a power query waits 10 s for its reply.
struct LateReplyCase {
    const char* name;
    std::chrono::milliseconds delay;
    int32_t result;
};

class LateReplyTest : public WireTest, public ::testing::WithParamInterface<LateReplyCase> {};

TEST_P(LateReplyTest, PowerQueryWaitsTenSeconds)
{
    const auto& c = GetParam();
    projsim::TcpProjector& p = addProjector(false);
    p.editState([](projsim::ProjectorState& s) { s.power = 1; });
    p.addFault(Fault::late("00vP\r", c.delay));
    const int sock = connectEntry(0, 0);
    ASSERT_GE(sock, 0);
    int32_t refusal = 0;
    EXPECT_EQ(beamwire::sendRecvCmd(0, CMD_POWER_STATUS, 0, sock, 10, &refusal, 0), c.result);
    EXPECT_EQ(refusal, c.result == -3 ? REFUSAL_NO_REPLY : REFUSAL_NONE);
    closeSock(sock);
}

INSTANTIATE_TEST_SUITE_P(RealTime, LateReplyTest,
                         ::testing::Values(LateReplyCase{"After9s", 9000ms, 1}, LateReplyCase{"After11s", 11000ms, -3}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WireTest, ClosedPeerIsNoReplyAndFailedSendIsReported)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    addDevice("127.0.0.1", 0);
    // A closed peer makes the socket readable at once; the empty receive is no
    // reply at all, not an empty one to judge, and no time-out either: a
    // receive error.
    ::close(fds[1]);
    testing::internal::CaptureStdout();
    int32_t refusal = REFUSAL_NO_REPLY;
    EXPECT_EQ(cmdRecv(0, CMD_POWER_ON, fds[0], "00!\r", entry(0).answer, 10, 0, &refusal, 0), -1);
    EXPECT_EQ(refusal, REFUSAL_NONE);
    const int bad = ::dup(fds[0]);
    ::close(bad);
    EXPECT_EQ(cmdSend(0, CMD_POWER_ON, bad, 0, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "コマンド応答受信エラー\nコマンド送信エラー\n");
    ::close(fds[0]);
}

// ---- Connection ----------------------------------------------------------------

TEST_F(WireTest, ConnectsToThePortOfTheSystemKind)
{
    projsim::TcpProjector& oldOne = addProjector(false);
    projsim::TcpProjector& newOne = addProjector(true, "pw");
    EXPECT_EQ(oldOne.port(), 3007);
    EXPECT_EQ(newOne.port(), 63007);
    for (int i = 0; i < 2; ++i) {
        const int sock = connectEntry(i, i);
        EXPECT_GE(sock, 0);
        closeSock(sock);
    }
    EXPECT_TRUE(oldOne.waitForConnections(1, 5s));
    EXPECT_TRUE(newOne.waitForConnections(1, 5s));

    // The same address as an old-system projector: nothing listens on 3007 there.
    entry(1).newSystem = 0;
    EXPECT_EQ(connectEntry(1, 1), -1);
}

TEST_F(WireTest, ConnectionFailureIsRecordedInTheEntry)
{
    projsim::TcpProjector& p = addProjector(false);
    p.stop();
    entry(0).terminals[1] = 0;
    testing::internal::CaptureStdout();
    runWorker(0, CMD_TERMINAL_LIST, ISSUE_MODE_COMMAND);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(entry(0).status, ST_CONNECT_FAILED);
    EXPECT_EQ(entry(0).terminals[1], 3);
    EXPECT_EQ(out.rfind("ClientThrd():connect error. IP=" + p.address() + " Port=3007 Error state=", 0), 0u) << out;
}

class SpecialAddressTest : public WireTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpecialAddressTest, IsAConnectionFailure)
{
    addDevice(GetParam(), 0);
    std::string out;
    int connections = -1;
    int32_t client = 0;
    const bool isolated = testsupport::runInPrivateNetwork([&] {
        // A listener on every address would take a connect to 0.0.0.0 as one to
        // this machine.
        projsim::TcpProjector any({"0.0.0.0", false, 0});
        if (!any.start())
            return;
        testing::internal::CaptureStdout();
        client = connectEntry(0, 0);
        out = testing::internal::GetCapturedStdout();
        any.stop();
        connections = any.connections();
    });
    if (!isolated)
        GTEST_SKIP() << "needs a network namespace of its own (run as root, as the suite does)";
    EXPECT_EQ(client, -1);
    EXPECT_EQ(connections, 0);
    EXPECT_NE(out.find(std::string("ClientThrd():connect error. IP=") + GetParam() + " Port=3007"), std::string::npos)
        << out;

    setDataOvertextCmd("X\r", 0);
    runWorker(0, CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);
    int32_t number = 0, result = 0;
    getDataOvertextResult(&number, &result, 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(entry(0).status, ST_CONNECT_FAILED);
}

INSTANTIATE_TEST_SUITE_P(Addresses, SpecialAddressTest, ::testing::Values("0.0.0.0", "255.255.255.255"),
                         [](const auto& testInfo) { return std::string(testInfo.index == 0 ? "Any" : "Broadcast"); });

// Real time (15 s). A projector that never answers the connection request: the
// SYNs leave on a veth pair whose far end drops them (a late accept() would not
// delay a Linux connect).
TEST_F(WireTest, UnansweredConnectGivesUpAfterFifteenSeconds)
{
    addDevice("10.253.0.7", 0);
    int32_t client = 0;
    std::chrono::steady_clock::duration took{};
    const bool isolated = testsupport::runInPrivateNetwork([&] {
        if (!testsupport::addSilentNetwork("bwdrop0", "10.253.0.1/24"))
            return;
        const auto start = std::chrono::steady_clock::now();
        client = connectEntry(0, 0);
        took = std::chrono::steady_clock::now() - start;
    });
    if (!isolated)
        GTEST_SKIP() << "needs a network namespace of its own (run as root, as the suite does)";
    EXPECT_EQ(client, -1);
    EXPECT_GE(took, 14900ms);
    EXPECT_LT(took, 20s);
}

// ---- Overtext line store -------------------------------------------------------

struct LineCase {
    const char* name;
    std::string text;
    std::string stored;
};

class OvertextLineTest : public ::testing::TestWithParam<LineCase> {
protected:
    void SetUp() override { beamwire::resetBlocksForTesting(); }
    void TearDown() override { beamwire::resetBlocksForTesting(); }
};

TEST_P(OvertextLineTest, StoresUpToTheFirstLineEnd)
{
    const auto& c = GetParam();
    auto& line = beamwire::blocks().overtextLines[2];
    line.fill('Z');
    setDataOvertextCmd(c.text.c_str(), 2);
    EXPECT_EQ(std::string(line.data()), c.stored);
    EXPECT_EQ(line.back(), '\0');
    EXPECT_EQ(beamwire::blocks().overtextLastLine, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OvertextLineTest,
    ::testing::Values(LineCase{"Plain", "HELLO\r", "HELLO\r"}, LineCase{"SecondCommandCut", "HI\r00!\r", "HI\r"},
                      LineCase{"LineFeedEnds", "HI\n00!\r", "HI"}, LineCase{"CrLf", "HI\r\n", "HI\r"},
                      LineCase{"Full35", std::string(34, 'a') + "\r", std::string(34, 'a') + "\r"},
                      LineCase{"Forty", std::string(40, 'b'), std::string(35, 'b')}, LineCase{"Empty", "", ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace wiretest
