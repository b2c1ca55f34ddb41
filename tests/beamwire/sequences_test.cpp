// The run-mode sequences against the projector simulator: the bytes each mode
// puts on the wire, set-and-verify, refusal retries, diagnosis, the lamp warning,
// the readiness gate and the Overtext lines. Fixed sleeps run on the fake clock;
// the sleep totals show that each path waited exactly its fixed waits.
#include "connection.h"
#include "sequences.h"
#include "support/netns.h"
#include "wire_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>

namespace wiretest {
namespace {

using projsim::Fault;

constexpr int32_t kPreSequence = 50;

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

struct MainPath {
    const char* name;
    int32_t mode;
    int32_t kind;
    std::vector<std::string> commands; // as the projector sees them, hash removed
    int32_t status;
    long long sleptMs;
};

const std::vector<MainPath> kMainPaths = {
    {"PowerOn", ISSUE_MODE_COMMAND, CMD_POWER_ON, {"00!\r", "00vP\r"}, 1, 50 + 2500 + 10000},
    {"PowerOff", ISSUE_MODE_COMMAND, CMD_POWER_OFF, {"00\"\r", "00vP\r"}, 0, 50 + 2500 + 5000},
    {"MuteOn", ISSUE_MODE_COMMAND, CMD_MUTE_ON, {"00xSTATE\r", "00MUTE1\r", "00MUTE\r"}, 0, 50 + 2500 + 5000},
    {"MuteOff", ISSUE_MODE_COMMAND, CMD_MUTE_OFF, {"00xSTATE\r", "00MUTE0\r", "00MUTE\r"}, 1, 50 + 2500 + 5000},
    {"InputVideo", ISSUE_MODE_COMMAND, CMD_INPUT_VIDEO, {"00_v1\r", "00vI\r"}, 2, 50 + 2500 + 5000},
    {"InputNetwork", ISSUE_MODE_COMMAND, CMD_INPUT_NETWORK, {"00_n1\r", "00vI\r"}, 6, 50 + 2500 + 5000},
    {"InputQueryAsCommand",
     ISSUE_MODE_COMMAND,
     CMD_INPUT_STATUS,
     {"00xSTATE\r", "00vI\r", "00vI\r"},
     0,
     50 + 2500 + 5000},
    {"TerminalList", ISSUE_MODE_COMMAND, CMD_TERMINAL_LIST, {"00xS\r"}, 0, 50},
    {"LampTimeAsCommand", ISSUE_MODE_COMMAND, CMD_LAMP_TIME, {"00vLE\r"}, 0, 50},
    {"PowerStatus", ISSUE_MODE_STATUS, CMD_POWER_STATUS, {"00Ep0\r", "00vP\r"}, 0, 50},
    {"MuteStatus", ISSUE_MODE_STATUS, CMD_MUTE_STATUS, {"00xSTATE\r", "00Ep0\r", "00MUTE\r"}, 1, 50},
    {"InputStatus", ISSUE_MODE_STATUS, CMD_INPUT_STATUS, {"00xSTATE\r", "00Ep0\r", "00vI\r"}, 0, 50},
    {"LampTime", ISSUE_MODE_STATUS, CMD_LAMP_TIME, {"00Ep0\r", "00vLE\r"}, 0, 50},
};

class MainPathTest : public WireTest, public ::testing::WithParamInterface<std::tuple<MainPath, bool>> {};

TEST_P(MainPathTest, SendsExactlyTheseBytesAndEndsWithTheStatus)
{
    const auto& [path, newSystem] = GetParam();
    projsim::TcpProjector& p = addProjector(newSystem, newSystem ? "pass word" : "");

    runWorker(0, path.kind, path.mode);

    std::vector<std::string> expected;
    if (newSystem) {
        const std::string hash = hashOf(0);
        expected.push_back("$AK\r");
        expected.push_back(hash + "$AF\r");
        for (const auto& c : path.commands)
            expected.push_back(hash + c);
    } else {
        expected = path.commands;
    }
    EXPECT_EQ(p.requests(), expected);
    std::string bytes;
    for (const auto& r : expected)
        bytes += r;
    EXPECT_EQ(p.received(), bytes);
    EXPECT_EQ(entry(0).status, path.status);
    EXPECT_EQ(clock_.sleptMs(), path.sleptMs);
    EXPECT_EQ(p.connections(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, MainPathTest, ::testing::Combine(::testing::ValuesIn(kMainPaths), ::testing::Bool()),
                         [](const auto& testInfo) {
                             return std::string(std::get<0>(testInfo.param).name) +
                                    (std::get<1>(testInfo.param) ? "_NewSystem" : "_OldSystem");
                         });

TEST_F(WireTest, TerminalListAndLampTimeLandInTheEntry)
{
    addProjector(false);
    projector(0).editState([](projsim::ProjectorState& s) { s.terminals = " 11 12 21 31 51"; });
    runWorker(0, CMD_TERMINAL_LIST, ISSUE_MODE_COMMAND);
    EXPECT_EQ(std::vector<int32_t>(entry(0).terminals, entry(0).terminals + 6),
              (std::vector<int32_t>{0, 3, 1, 1, 0, 1}));

    projector(0).editState([](projsim::ProjectorState& s) { s.lampTime = "004321"; });
    runWorker(0, CMD_LAMP_TIME, ISSUE_MODE_STATUS);
    EXPECT_EQ(std::string(entry(0).answer, 6), "004321");
}

// A lamp-time reply may carry NUL bytes in front of the hours: every byte that
// came over the wire counts, so the hours after the padding land in the entry.
TEST_F(WireTest, LampTimeAfterNulPaddingLandsInTheEntry)
{
    struct PaddedCase {
        std::string reply;
        std::string answer; // the entry's answer afterwards, up to its first NUL
    };
    const PaddedCase cases[] = {
        {std::string("00vLE\0\0"
                     "4321\r",
                     12),
         "4321"},
        {std::string("00vLE\0"
                     "54321\r",
                     12),
         "54321"},
        {std::string("00vLE\0\0\0\0\0\0\r", 12), "OLD"}, // nothing but padding: kept
    };
    addProjector(false);
    for (const PaddedCase& c : cases) {
        projector(0).clearFaults();
        projector(0).addFault(Fault::reply("00vLE\r", c.reply));
        std::memset(entry(0).answer, 0, sizeof entry(0).answer);
        std::strcpy(entry(0).answer, "OLD");
        runWorker(0, CMD_LAMP_TIME, ISSUE_MODE_STATUS);
        EXPECT_EQ(std::string(entry(0).answer, ::strnlen(entry(0).answer, sizeof entry(0).answer)), c.answer);
        EXPECT_EQ(entry(0).status, 0);
    }
}

TEST_F(WireTest, EveryWorkerClearsItsLampSlotFirst)
{
    addProjector(false);
    beamwire::blocks().lamp.number[0] = 7;
    beamwire::blocks().lamp.code[0] = ST_LAMP_WARNING;
    runWorker(0, CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(beamwire::blocks().lamp.number[0], -1);
    EXPECT_EQ(beamwire::blocks().lamp.code[0], 0);
}

// ---- Status sequence: error status and lamp warning --------------------------

struct ErrorStatusCase {
    const char* name;
    std::string digits;
    int32_t status;
    bool lampWarning;
};

class ErrorStatusTest : public WireTest, public ::testing::WithParamInterface<ErrorStatusCase> {};

TEST_P(ErrorStatusTest, DecidesWhetherTheQueryIsAsked)
{
    const auto& c = GetParam();
    addProjector(false);
    beamwire::blocks().runList.entries[0].number = 12;
    projector(0).editState([&](projsim::ProjectorState& s) {
        s.errorDigits = c.digits;
        s.input = "v2";
    });
    beamwire::blocks().lamp.number[0] = 5; // the worker resets the slot first

    runWorker(0, CMD_INPUT_STATUS, ISSUE_MODE_STATUS);

    EXPECT_EQ(entry(0).status, c.status);
    const auto& lamp = beamwire::blocks().lamp;
    EXPECT_EQ(lamp.number[0], c.lampWarning ? 11 : -1);
    EXPECT_EQ(lamp.code[0], c.lampWarning ? ST_LAMP_WARNING : 0);
    const bool asked = projector(0).commands().back() == "00vI\r";
    EXPECT_EQ(asked, c.status != ST_FAILED);
}

INSTANTIATE_TEST_SUITE_P(Digits, ErrorStatusTest,
                         ::testing::Values(
                             // the input number overwrites the warning in the status
                             ErrorStatusCase{"LampWarning", "0000010", 3, true},
                             ErrorStatusCase{"NoError", "0000000", 3, false},
                             ErrorStatusCase{"Error", "0004000", ST_FAILED, false},
                             ErrorStatusCase{"ErrorOutranksWarning", "0004010", ST_FAILED, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WireTest, UnreadableErrorStatusIsAskedOnceMore)
{
    addProjector(false);
    projector(0).addFault(Fault::reply("00Ep0\r", "garbage\r"));
    runWorker(0, CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(projector(0).commands(), (std::vector<std::string>{"00Ep0\r", "00Ep0\r", "00vP\r"}));
    EXPECT_EQ(entry(0).status, 0);
    EXPECT_EQ(clock_.sleptMs(), kPreSequence + 1000);

    projector(0).clearRecords();
    projector(0).addFault(Fault::reply("00Ep0\r", "garbage\r", 2));
    runWorker(0, CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(projector(0).commands(), (std::vector<std::string>{"00Ep0\r", "00Ep0\r"}));
    EXPECT_EQ(entry(0).status, ST_SENDRECV_ERROR);
}

TEST_F(WireTest, MuteQueryRefusedWithNIsRetriedElevenTimes)
{
    addProjector(false);
    projector(0).addFault(Fault::refuse("00MUTE\r", 'N', 11));
    runWorker(0, CMD_MUTE_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(0).status, 1);
    EXPECT_EQ(clock_.sleptMs(), kPreSequence + 11 * 400);

    projector(0).clearRecords();
    projector(0).addFault(Fault::refuse("00MUTE\r", 'N', 12));
    runWorker(0, CMD_MUTE_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(0).status, ST_FAILED);
    EXPECT_EQ(projector(0).commands().size(), 2u + 12u);
}

TEST_F(WireTest, PowerQueryRefusalIsNotRetried)
{
    addProjector(false);
    projector(0).addFault(Fault::refuse("00vP\r", 'N'));
    runWorker(0, CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(0).status, ST_FAILED);
    EXPECT_EQ(projector(0).commands().size(), 2u);
}

TEST_F(WireTest, GarbledRepliesDecodeToTheUnknownValues)
{
    addProjector(false);
    projector(0).addFault(Fault::reply("00vP\r", "\x01\xff\xfe zz\r"));
    runWorker(0, CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(0).status, 5);

    projector(0).addFault(Fault::reply("00vI\r", "00vIq9\r"));
    runWorker(0, CMD_INPUT_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(0).status, 7);
}

TEST_F(WireTest, ReplyInTwoPartsIsJudgedByItsFirstPart)
{
    addProjector(false);
    projector(0).editState([](projsim::ProjectorState& s) { s.power = 1; });
    projector(0).addFault(Fault::split("00vP\r", 3, std::chrono::milliseconds(300)));
    runWorker(0, CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(0).status, 5); // "00v" is no power state
}

TEST_F(WireTest, ProjectorThatResetsTheConnectionEndsWithSendReceiveError)
{
    // The second send goes to a reset connection: without MSG_NOSIGNAL it would
    // end the whole process.
    addProjector(false);
    projector(0).addFault(Fault::reset("00Ep0\r"));
    runWorker(0, CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(0).status, ST_SENDRECV_ERROR);
}

TEST_F(WireTest, PasswordRefusedOnALaterCommandEmptiesThePassword)
{
    addProjector(true, "secret");
    projector(0).addFault(Fault::reply("00vP\r", "PRV=ERRA\r"));
    runWorker(0, CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(0).status, ST_FAILED);
    EXPECT_EQ(beamwire::blocks().passwords[0].password[0], '\0');
}

// ---- A projector that closes its side -------------------------------------

// These run in a network namespace of their own. The projector's side takes a
// second of the fake clock per request it reads, so a run that kept asking a
// silent connection would still come to an end, with the count to show it.
class OwnNetWireTest : public WireTest {
protected:
    void SetUp() override
    {
        WireTest::SetUp();
        ns_ = testsupport::TestNetns::create();
        if (!ns_ || !ns_->ip("link set lo up"))
            GTEST_SKIP() << "cannot make a network namespace (needs root and /run/netns)";
        entry_ = std::make_unique<testsupport::NetnsEntry>(ns_->path());
        if (!entry_->ok())
            GTEST_SKIP() << "cannot enter the test namespace";
    }
    void TearDown() override
    {
        WireTest::TearDown();
        entry_.reset();
        ns_.reset();
    }

    projsim::TcpProjector& addSlowProjector(bool newSystem, const std::string& password = "")
    {
        projsim::TcpProjector& p = addProjector(newSystem, password);
        p.setRequestHook([this](const std::string&) { clock_.advance(std::chrono::seconds(1)); });
        return p;
    }

    std::unique_ptr<testsupport::TestNetns> ns_;
    std::unique_ptr<testsupport::NetnsEntry> entry_;
};

// A run whose projector closes its side of the connection after answering
// `answeredLast`; what a case leaves out is an old-system projector.
struct HalfCloseCase {
    const char* name = "";
    bool newSystem = false;
    int32_t mode = ISSUE_MODE_STATUS;
    int32_t kind = CMD_POWER_STATUS;
    std::string answeredLast{};          // the request after whose answer the projector closes its side
    std::vector<std::string> commands{}; // all the projector reads, hash removed
    int32_t status = 0;
    long long sleptMs = 0;
};

class HalfCloseTest : public OwnNetWireTest, public ::testing::WithParamInterface<HalfCloseCase> {};

// Once the projector has closed its side every receive is a receive error
// (-1), which the sequences handle as they handle any: the state check after a
// set command ends at its first unreadable poll instead of asking again for a
// minute, the diagnosis and the one repetition follow, and the run ends with
// the status those steps give. A closed confirmation is no verdict on the
// password, which stays stored.
TEST_P(HalfCloseTest, RunEndsWithoutAskingAClosedConnectionForAMinute)
{
    const HalfCloseCase& c = GetParam();
    projsim::TcpProjector& p = addSlowProjector(c.newSystem, c.newSystem ? "pw" : "");
    p.addFault(Fault::halfClose(c.answeredLast));

    runWorker(0, c.kind, c.mode);

    // The last request may still be on its way to the projector's reader.
    p.waitForRequests(c.commands.size(), std::chrono::seconds(5));
    EXPECT_EQ(p.commands(), c.commands);
    EXPECT_EQ(entry(0).status, c.status);
    EXPECT_EQ(clock_.sleptMs(), c.sleptMs);
    if (c.newSystem) {
        EXPECT_STREQ(beamwire::blocks().passwords[0].password, "pw");
    }
}

const HalfCloseCase kHalfCloseCases[] = {
    // Poll, diagnosis (two power queries), the command once more, its diagnosis.
    {.name = "AfterPowerOn",
     .mode = ISSUE_MODE_COMMAND,
     .kind = CMD_POWER_ON,
     .answeredLast = "00!\r",
     .commands = {"00!\r", "00vP\r", "00vP\r", "00vP\r", "00!\r", "00vP\r", "00vP\r"},
     .status = ST_SENDRECV_ERROR,
     .sleptMs = 50 + 2500 + 1000 + 1000},
    // Poll, diagnosis, then the unreadable mute reply's second try fails.
    {.name = "AfterMuteOn",
     .newSystem = true,
     .mode = ISSUE_MODE_COMMAND,
     .kind = CMD_MUTE_ON,
     .answeredLast = "00MUTE1\r",
     .commands = {"$AK\r", "$AF\r", "00xSTATE\r", "00MUTE1\r", "00MUTE\r", "00vP\r", "00vP\r", "00MUTE1\r"},
     .status = ST_FAILED,
     .sleptMs = 50 + 2500 + 1000},
    // The query's second -1 reads as not ready.
    {.name = "AfterTheErrorStatus",
     .answeredLast = "00Ep0\r",
     .commands = {"00Ep0\r", "00vP\r", "00vP\r"},
     .status = ST_NOT_READY,
     .sleptMs = 50 + 1000},
    {.name = "AfterTheKey",
     .newSystem = true,
     .answeredLast = "$AK\r",
     .commands = {"$AK\r", "$AF\r"},
     .status = ST_FAILED},
};

INSTANTIATE_TEST_SUITE_P(Points, HalfCloseTest, ::testing::ValuesIn(kHalfCloseCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ClosedAtAcceptCase {
    const char* name;
    int32_t kind;
};

class ClosedAtAcceptTest : public OwnNetWireTest, public ::testing::WithParamInterface<ClosedAtAcceptCase> {};

// A projector that accepts the connection and closes it at once: the error
// status query's receive fails (-1), and the query asked again a second later
// cannot even be sent (-12): a send or receive error, which the console
// answers with its ping check, not a refused command.
TEST_P(ClosedAtAcceptTest, StatusRunEndsWithSendReceiveError)
{
    projsim::TcpProjector& p = addProjector(false);
    p.setCloseAtAccept(true);
    beamwire::blocks().runList.mode = ISSUE_MODE_STATUS;
    platform::UniqueFd sock = beamwire::ClientThrd(0, 0);
    ASSERT_TRUE(sock.valid());
    // Closed before the first request goes out.
    ASSERT_TRUE(p.waitForConnections(1, std::chrono::seconds(5)));
    beamwire::WorkerSlot slot;
    slot.kind = GetParam().kind;

    testing::internal::CaptureStdout();
    beamwire::execErrChkSeq(slot, sock.get());
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(entry(0).status, ST_SENDRECV_ERROR);
    EXPECT_EQ(clock_.sleptMs(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Queries, ClosedAtAcceptTest,
                         ::testing::Values(ClosedAtAcceptCase{"PowerStatus", CMD_POWER_STATUS},
                                           ClosedAtAcceptCase{"LampTime", CMD_LAMP_TIME}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Time that moves only by the sleeps asked for, plus a millisecond for each
// look at it, so that a loop that never sleeps still comes to an end.
class PacingClock final : public platform::Clock {
public:
    SteadyTime steadyNow() override
    {
        ++looks_;
        nowMs_ += 1;
        return SteadyTime(std::chrono::milliseconds(nowMs_));
    }
    void sleepFor(std::chrono::milliseconds duration) override
    {
        sleeps_.push_back(duration.count());
        nowMs_ += duration.count();
    }
    platform::WallTime localNow() override { return {}; }

    int looks_ = 0;
    long long nowMs_ = 0;
    std::vector<long long> sleeps_;
};

// A receive that fails with the connection still there (a datagram socket
// whose every query is refused by the host) keeps the state poll from reading
// any state: it is asked again until the minute is up, each time after a
// pause, never at once.
TEST_F(OwnNetWireTest, StatePollAfterAReceiveErrorWaitsBeforeAskingAgain)
{
    addDevice("127.0.0.1", 0);
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in nobody{};
    nobody.sin_family = AF_INET;
    nobody.sin_port = htons(projsim::kOldSystemPort);
    nobody.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(sock, reinterpret_cast<const sockaddr*>(&nobody), sizeof nobody), 0);
    PacingClock pacing;
    beamwire::setClockForTesting(&pacing);
    entry(0).status = 7;

    int32_t retries = 0;
    testing::internal::CaptureStdout();
    const int32_t result = beamwire::chkCmdStateAfterSet(0, CMD_POWER_ON, 0, 1, retries, sock);
    testing::internal::GetCapturedStdout();
    beamwire::setClockForTesting(&clock_);
    ::close(sock);

    EXPECT_EQ(result, beamwire::kStateNotSeen);
    EXPECT_EQ(entry(0).status, 7);
    ASSERT_FALSE(pacing.sleeps_.empty());
    EXPECT_EQ(pacing.sleeps_.front(), 2500);
    const long long pauses = std::count(pacing.sleeps_.begin(), pacing.sleeps_.end(), 400);
    EXPECT_EQ(pauses + 1, static_cast<long long>(pacing.sleeps_.size()));
    // The start time, then one look after each poll: every poll but the last
    // was followed by a pause.
    EXPECT_EQ(pacing.looks_, pauses + 2);
    EXPECT_GE(pauses, 140);
}

// ---- Readiness gate --------------------------------------------------------

struct GateCase {
    const char* name;
    std::vector<std::string> readiness; // replies to "00xSTATE\r", in order
    int32_t status;                     // after a mute-on command
    bool muteSent;
    long long sleptMs;
};

class ReadinessGateTest : public WireTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ReadinessGateTest, MuteOnlyWhenReady)
{
    const auto& c = GetParam();
    addProjector(false);
    for (const auto& r : c.readiness)
        projector(0).addFault(Fault::reply("00xSTATE\r", r));

    runWorker(0, CMD_MUTE_ON, ISSUE_MODE_COMMAND);

    EXPECT_EQ(entry(0).status, c.status);
    const auto cmds = projector(0).commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "00MUTE1\r"), c.muteSent ? 1 : 0);
    EXPECT_EQ(clock_.sleptMs(), c.sleptMs);
}

INSTANTIATE_TEST_SUITE_P(
    States, ReadinessGateTest,
    ::testing::Values(GateCase{"NotReadyTwice", {"00xSTATE1\r", "00xSTATE1\r"}, ST_NOT_READY, false, 50 + 1000},
                      GateCase{"ReadyAtSecondLook", {"00xSTATE3\r", "00xSTATE2\r"}, 0, true, 50 + 1000 + 2500 + 5000},
                      GateCase{"UnknownThenReady", {"00xSTATE9\r"}, 0, true, 50 + 1000 + 2500 + 5000},
                      GateCase{"Refused", {"00xSTATE:N\r"}, ST_FAILED, false, 50},
                      GateCase{"RefusedAtSecondLook", {"00xSTATE0\r", "00xSTATE:X\r"}, ST_FAILED, false, 50 + 1000}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- Command sequence: set and verify, refusals, diagnosis --------------------

TEST_F(WireTest, PowerOffRefusedFiveTimesIsSentAgainAfter400ms)
{
    addProjector(false);
    projector(0).addFault(Fault::refuse("00\"\r", 'N', 5));
    runWorker(0, CMD_POWER_OFF, ISSUE_MODE_COMMAND);
    const auto cmds = projector(0).commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "00\"\r"), 6);
    EXPECT_EQ(entry(0).status, 0);
    EXPECT_EQ(clock_.sleptMs(), 50 + 5 * 400 + 2500 + 5000);
}

struct RefusalCase {
    const char* name;
    int32_t kind;
    std::string command;
    int refusals;
    char letter;
    int32_t status;
    int sends;
};

class CommandRefusalTest : public WireTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CommandRefusalTest, OnlyPowerCommandsRetryAnNRefusal)
{
    const auto& c = GetParam();
    addProjector(false);
    projector(0).addFault(Fault::refuse(c.command, c.letter, c.refusals));
    runWorker(0, c.kind, ISSUE_MODE_COMMAND);
    const auto cmds = projector(0).commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), c.command), c.sends);
    EXPECT_EQ(entry(0).status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Refusals, CommandRefusalTest,
                         ::testing::Values(RefusalCase{"PowerOnElevenN", CMD_POWER_ON, "00!\r", 11, 'N', 1, 12},
                                           RefusalCase{"PowerOnTwelveN", CMD_POWER_ON, "00!\r", 12, 'N', ST_FAILED, 12},
                                           RefusalCase{"PowerOnOtherLetter", CMD_POWER_ON, "00!\r", 1, 'E', ST_FAILED,
                                                       1},
                                           RefusalCase{"InputN", CMD_INPUT_VIDEO, "00_v1\r", 1, 'N', ST_FAILED, 1},
                                           // Only as much as the echo is read: "00MUTE1:" shows no "N", so the
                                           // refusal counts as another letter and fails at once.
                                           RefusalCase{"MuteOnN", CMD_MUTE_ON, "00MUTE1\r", 1, 'N', ST_FAILED, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WireTest, PowerOnRefusalsOfTheStateQueryAreRetriedTenTimes)
{
    addProjector(false);
    projector(0).addFault(Fault::refuse("00vP\r", 'N', 10));
    runWorker(0, CMD_POWER_ON, ISSUE_MODE_COMMAND);
    EXPECT_EQ(entry(0).status, 1);
    EXPECT_EQ(clock_.sleptMs(), 50 + 2500 + 10 * 400 + 10000);

    projector(0).clearRecords();
    projector(0).addFault(Fault::refuse("00vP\r", 'N', 11));
    runWorker(0, CMD_POWER_ON, ISSUE_MODE_COMMAND);
    EXPECT_EQ(entry(0).status, ST_FAILED);
}

TEST_F(WireTest, PowerOffStateQueryRefusalFails)
{
    addProjector(false);
    projector(0).addFault(Fault::refuse("00vP\r", 'N'));
    runWorker(0, CMD_POWER_OFF, ISSUE_MODE_COMMAND);
    EXPECT_EQ(entry(0).status, ST_FAILED);
}

TEST_F(WireTest, StateNotReachedAtFirstLookIsSetOnceMore)
{
    addProjector(false);
    projector(0).addFault(Fault::reply("00vP\r", "00vP0\r"));
    runWorker(0, CMD_POWER_ON, ISSUE_MODE_COMMAND);
    EXPECT_EQ(projector(0).commands(), (std::vector<std::string>{"00!\r", "00vP\r", "00!\r", "00vP\r"}));
    EXPECT_EQ(entry(0).status, 1);
    // no settle time after the second look
    EXPECT_EQ(clock_.sleptMs(), 50 + 2500 + 1000 + 2500);
}

struct SecondLookCase {
    const char* name;
    std::string errorDigits;
    int32_t status;
};

class StateNeverReachedTest : public WireTest, public ::testing::WithParamInterface<SecondLookCase> {};

TEST_P(StateNeverReachedTest, ErrorStatusDecides)
{
    const auto& c = GetParam();
    addProjector(false);
    projector(0).editState([&](projsim::ProjectorState& s) { s.errorDigits = c.errorDigits; });
    projector(0).addFault(Fault::reply("00vP\r", "00vP0\r", 2));
    runWorker(0, CMD_POWER_ON, ISSUE_MODE_COMMAND);
    EXPECT_EQ(projector(0).commands(), (std::vector<std::string>{"00!\r", "00vP\r", "00!\r", "00vP\r", "00Ep0\r"}));
    EXPECT_EQ(entry(0).status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Errors, StateNeverReachedTest,
                         ::testing::Values(SecondLookCase{"NoError", "0000000", ST_NOT_READY},
                                           SecondLookCase{"Error", "0000800", ST_FAILED},
                                           SecondLookCase{"LampWarning", "0000010", ST_FAILED}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(WireTest, UnreadableEchoIsDiagnosedAndSentOnceMore)
{
    addProjector(false);
    // The projector ignores the first power-on (garbage instead of the echo).
    projector(0).addFault(Fault::reply("00!\r", "??\r"));
    runWorker(0, CMD_POWER_ON, ISSUE_MODE_COMMAND);
    EXPECT_EQ(projector(0).commands(), (std::vector<std::string>{"00!\r", "00vP\r", "00Ep0\r", "00!\r", "00vP\r"}));
    EXPECT_EQ(entry(0).status, 1);
}

TEST_F(WireTest, DiagnosisSendsTheCommandAtMostOnceMore)
{
    addProjector(false);
    projector(0).addFault(Fault::reply("00!\r", "??\r", 0));
    runWorker(0, CMD_POWER_ON, ISSUE_MODE_COMMAND);
    EXPECT_EQ(projector(0).commands(),
              (std::vector<std::string>{"00!\r", "00vP\r", "00Ep0\r", "00!\r", "00vP\r", "00Ep0\r"}));
    EXPECT_EQ(entry(0).status, ST_NOT_READY);
}

TEST_F(WireTest, DiagnosisOfAProjectorThatIsOnTriesAgainAfterASecond)
{
    addProjector(false);
    projector(0).editState([](projsim::ProjectorState& s) { s.power = 1; });
    projector(0).addFault(Fault::reply("00\"\r", "??\r"));
    runWorker(0, CMD_POWER_OFF, ISSUE_MODE_COMMAND);
    EXPECT_EQ(projector(0).commands(), (std::vector<std::string>{"00\"\r", "00vP\r", "00\"\r", "00vP\r"}));
    EXPECT_EQ(entry(0).status, 0);
    EXPECT_EQ(clock_.sleptMs(), 50 + 1000 + 2500 + 5000);
}

TEST_F(WireTest, DiagnosisWithAnUnknownPowerStateAsksTwice)
{
    addProjector(false);
    projector(0).addFault(Fault::reply("00!\r", "??\r", 0));
    projector(0).addFault(Fault::reply("00vP\r", "00vP7\r", 0));
    runWorker(0, CMD_POWER_ON, ISSUE_MODE_COMMAND);
    EXPECT_EQ(projector(0).commands(),
              (std::vector<std::string>{"00!\r", "00vP\r", "00vP\r", "00!\r", "00vP\r", "00vP\r"}));
    EXPECT_EQ(entry(0).status, ST_SENDRECV_ERROR);
}

TEST_F(WireTest, UnreadableMuteEchoIsRepeatedOnce)
{
    addProjector(false);
    projector(0).addFault(Fault::reply("00MUTE1\r", "00MUTEx\r", 0));
    runWorker(0, CMD_MUTE_ON, ISSUE_MODE_COMMAND);
    const auto cmds = projector(0).commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "00MUTE1\r"), 2);
    EXPECT_EQ(entry(0).status, ST_FAILED);
    EXPECT_EQ(clock_.sleptMs(), 50 + 1000);
}

// ---- Overtext ----------------------------------------------------------------

class OvertextTest : public WireTest {
protected:
    void SetUp() override
    {
        WireTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            const std::string text = "LINE" + std::to_string(i) + "\r";
            setDataOvertextCmd(text.c_str(), i);
        }
    }

    int32_t result(int slot)
    {
        int32_t number = 0;
        int32_t value = 0;
        getDataOvertextResult(&number, &value, slot);
        EXPECT_EQ(number, slot + 1);
        return value;
    }
};

TEST_F(OvertextTest, EveryLineAcknowledged)
{
    addProjector(true, "pw");
    runWorker(0, CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);
    const std::string h = hashOf(0);
    EXPECT_EQ(projector(0).requests(),
              (std::vector<std::string>{"$AK\r", h + "$AF\r", h + "00xSTATE\r", h + "00&LINE0\r", h + "00&LINE1\r",
                                        h + "00&LINE2\r"}));
    EXPECT_EQ(result(0), 1);
    EXPECT_EQ(entry(0).status, 0);
}

TEST_F(OvertextTest, LineRefusedOnceIsSentAgain)
{
    addProjector(true, "pw");
    projector(0).addFault(Fault::reply("00&LINE1\r", "00&9\r"));
    runWorker(0, CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);
    EXPECT_EQ(projector(0).state().overtextLines, (std::vector<std::string>{"LINE0", "LINE1", "LINE2"}));
    EXPECT_EQ(projector(0).commands().size(), 2u + 1u + 4u);
    EXPECT_EQ(result(0), 1);
}

TEST_F(OvertextTest, LineRefusedTwiceStopsTheMessage)
{
    addProjector(true, "pw");
    projector(0).addFault(Fault::reply("00&LINE1\r", "PRV=ERRB\r", 2));
    runWorker(0, CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);
    const auto cmds = projector(0).commands();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "00&LINE1\r"), 2);
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "00&LINE2\r"), 0);
    EXPECT_EQ(result(0), -1);
    EXPECT_EQ(entry(0).status, 0); // the outcome is the Overtext result alone
}

TEST_F(OvertextTest, OnlyLinesUpToTheLastIndexAreSent)
{
    setDataOvertextCmd("FIRST\r", 0);
    setDataOvertextCmd("SECOND\r", 1); // index 2 keeps its text but is no longer sent
    addProjector(true, "pw");
    runWorker(0, CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);
    EXPECT_EQ(projector(0).state().overtextLines, (std::vector<std::string>{"FIRST", "SECOND"}));
}

TEST_F(OvertextTest, NotReadyProjectorShowsNothing)
{
    addProjector(true, "pw");
    projector(0).editState([](projsim::ProjectorState& s) { s.readiness = 0; });
    runWorker(0, CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);
    EXPECT_TRUE(projector(0).state().overtextLines.empty());
    EXPECT_EQ(result(0), -1);
    EXPECT_EQ(entry(0).status, ST_NOT_READY);
}

TEST_F(OvertextTest, OldSystemProjectorGetsNothing)
{
    addProjector(false);
    runWorker(0, CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);
    EXPECT_EQ(projector(0).received(), "");
    EXPECT_EQ(result(0), 0);
}

TEST_F(OvertextTest, RefusedPasswordMeansNoLines)
{
    addProjector(true, "right");
    storePassword(0, "wrong");
    runWorker(0, CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);
    EXPECT_EQ(projector(0).commands(), (std::vector<std::string>{"$AK\r", "$AF\r"}));
    EXPECT_EQ(result(0), -1);
}

} // namespace
} // namespace wiretest
