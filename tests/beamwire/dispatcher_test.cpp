// Whole command runs through cmdSendRecv against simulated projectors on
// loopback addresses: the ten worker slots, the skips, the new-system probe,
// the password callbacks with their order and thread, the retries after a
// refused password and the end of the run. Fixed sleeps run on the fake clock.
#include "beamwire.h"
#include "blocks.h"
#include "command_table.h"
#include "dispatcher.h"
#include "projsim/udp_responder.h"
#include "support/netns.h"
#include "wire_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using projsim::Fault;
using namespace std::chrono_literals;

// Ends the whole test program when a run does not come back: a run that
// waits forever would otherwise only show as a ctest time-out.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!changed_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "cmdSendRecv did not return within %lld s\n",
                               static_cast<long long>(limit.count()));
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

// What the callbacks saw, in order. Callbacks are plain function addresses, so
// they reach the recorder of the running test through one pointer.
struct Recorder {
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    // Answers cbAskPassword; by default the prompt is cancelled.
    std::function<int32_t(int32_t entry, int32_t row)> ask;
    std::function<void()> atStart;
    std::array<PasswordData, BW_PASSWORD_ROWS> rowsAtEnd{};

    void note(std::string event)
    {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
};

Recorder* g_recorder = nullptr;

void onStart()
{
    g_recorder->note("start");
    if (g_recorder->atStart)
        g_recorder->atStart();
}

void onEnd()
{
    g_recorder->note("end");
    // Read back as the console does, row by row.
    for (int32_t row = 0; row < BW_PASSWORD_ROWS; ++row) {
        PasswordData& out = g_recorder->rowsAtEnd[row];
        int32_t macLength = 0;
        int32_t passwordLength = 0;
        setPasswordData(out.mac, out.password, row, &macLength, &passwordLength);
        std::memcpy(out.authHash, beamwire::blocks().passwords[row].authHash, sizeof out.authHash);
    }
}

int32_t onAsk(int32_t entry, int32_t row)
{
    g_recorder->note("ask " + std::to_string(entry) + " " + std::to_string(row));
    return g_recorder->ask ? g_recorder->ask(entry, row) : -1;
}

void onAuthError(int32_t code)
{
    g_recorder->note("auth " + std::to_string(code));
}

bool isZero(const PasswordData& row)
{
    static const PasswordData zero{};
    return std::memcmp(&row, &zero, sizeof row) == 0;
}

class DispatcherTest : public wiretest::WireTest {
protected:
    void SetUp() override
    {
        WireTest::SetUp();
        g_recorder = &recorder_;
        setCallBack(onStart, onEnd, onAsk, onAuthError);
    }

    void TearDown() override
    {
        g_recorder = nullptr;
        WireTest::TearDown();
    }

    // One whole run as the console starts it; then what every run must leave:
    // not busy, an empty password table, callbacks on this thread only.
    void run(int32_t kind, int32_t mode)
    {
        auto& list = beamwire::blocks().runList;
        list.mode = mode;
        list.next = 0;
        {
            Watchdog watchdog(60s);
            EXPECT_EQ(cmdSendRecv(0, kind), 0);
        }
        EXPECT_EQ(list.busy, 0);
        for (const PasswordData& row : beamwire::blocks().passwords)
            ASSERT_TRUE(isZero(row)) << "password table not cleared after the run";
        for (const std::thread::id id : recorder_.threads)
            EXPECT_EQ(id, std::this_thread::get_id()) << "callback off the caller's thread";
    }

    // Entry i as the console hands it over when it holds no row for it.
    void dropPasswordRow(int i) { std::memset(&beamwire::blocks().passwords[i], 0, sizeof(PasswordData)); }

    std::string macOf(int i) { return beamwire::blocks().devices.entries[i].mac; }

    // The console's prompt: stores the next typed password for the asked row.
    void typePasswords(std::deque<std::string> typed)
    {
        recorder_.ask = [this, typed](int32_t entry, int32_t row) mutable {
            if (typed.empty())
                return -1;
            getPasswordData(macOf(entry).c_str(), typed.front().c_str(), row);
            typed.pop_front();
            return 0;
        };
    }

    // An address of loopback where nothing listens: connections are refused.
    // A new-system one has a password, so the connection is tried.
    void addDeadDevice(int32_t newSystem)
    {
        addDevice(projsim::pickLoopbackAddress(), newSystem);
        storePassword(beamwire::blocks().devices.count - 1, "any");
    }

    int32_t overtextResult(int entry)
    {
        int32_t number = 0;
        int32_t result = 0;
        getDataOvertextResult(&number, &result, beamwire::blocks().runList.entries[entry].number - 1);
        return result;
    }

    std::vector<std::string> events() const { return recorder_.events; }

    Recorder recorder_;
};

// ---- Runs of a mixed fleet ------------------------------------------------------

TEST_F(DispatcherTest, EmptyRunMakesNoCallback)
{
    beamwire::blocks().runList.busy = -1;
    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_TRUE(events().empty());
}

TEST_F(DispatcherTest, StatusRunOverMixedFleet)
{
    addProjector(false).editState([](projsim::ProjectorState& s) { s.power = 1; });
    addProjector(true, "pass1").editState([](projsim::ProjectorState& s) {
        s.errorDigits = "0000010"; // lamp warning
    });
    addDeadDevice(0);
    addProjector(false);
    beamwire::blocks().lamp.number[2] = 7; // every worker clears its slot first

    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);

    EXPECT_EQ(entry(0).status, 1);
    EXPECT_EQ(entry(1).status, 0) << "the query's result overwrites the warning";
    EXPECT_EQ(entry(2).status, ST_CONNECT_FAILED);
    EXPECT_EQ(entry(3).status, 0);
    const LampLifeStatus& lamp = beamwire::blocks().lamp;
    EXPECT_EQ(lamp.number[1], 1);
    EXPECT_EQ(lamp.code[1], ST_LAMP_WARNING);
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(lamp.number[i], -1);
        EXPECT_EQ(lamp.code[i], 0);
    }
    EXPECT_EQ(events(), (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(projector(1).commands().front(), "$AK\r");
    // cbEnd sees the rows as the workers left them: the challenge's hash is there.
    EXPECT_EQ(std::string(recorder_.rowsAtEnd[1].authHash), hashOf(1));
    EXPECT_EQ(std::string(recorder_.rowsAtEnd[1].password), "pass1");
}

TEST_F(DispatcherTest, CommandRunOverMixedFleet)
{
    addProjector(false);
    addProjector(true, "pass1");
    addDeadDevice(1);

    run(CMD_POWER_ON, ISSUE_MODE_COMMAND);

    EXPECT_EQ(entry(0).status, 1);
    EXPECT_EQ(entry(1).status, 1);
    EXPECT_EQ(entry(2).status, ST_CONNECT_FAILED);
    EXPECT_EQ(projector(0).state().power, 1);
    EXPECT_EQ(projector(1).state().power, 1);
}

TEST_F(DispatcherTest, OvertextRunGivesOneResultPerProjector)
{
    setDataOvertextCmd("HELLO\r", 0);
    setDataOvertextCmd("WORLD\r", 1);
    addProjector(false);                                                               // 0: old system, nothing sent
    addProjector(true, "pass1");                                                       // 1: every line acknowledged
    addProjector(true, "pass2").addFault(Fault::reply("00&WORLD\r", "PRV=ERRB\r", 2)); // 2
    addDeadDevice(1);                                                                  // 3: no connection
    for (int i = 0; i < 4; ++i)
        entry(i).status = 5; // the sequence leaves the status as handed over

    run(CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);

    EXPECT_EQ(overtextResult(0), 0);
    EXPECT_EQ(overtextResult(1), 1);
    EXPECT_EQ(overtextResult(2), -1);
    EXPECT_EQ(overtextResult(3), -1);
    EXPECT_TRUE(projector(0).state().overtextLines.empty());
    EXPECT_EQ(projector(1).state().overtextLines, (std::vector<std::string>{"HELLO", "WORLD"}));
    EXPECT_EQ(entry(0).status, 5);
    EXPECT_EQ(entry(1).status, 5);
    EXPECT_EQ(entry(3).status, ST_CONNECT_FAILED);
}

// ---- Skips --------------------------------------------------------------------------

TEST_F(DispatcherTest, ConnectFailureIsSkippedInTheNextRun)
{
    projsim::TcpProjector& first = addProjector(false);
    const std::string lateAddress = projsim::pickLoopbackAddress();
    addDevice(lateAddress, 0);
    projsim::TcpProjector& third = addProjector(false);

    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    EXPECT_EQ(entry(1).status, ST_CONNECT_FAILED);

    // The projector comes up, but the console keeps the failure in the entry it
    // hands over: the next runs do not contact it.
    projsim::TcpProjector late({lateAddress, false, 0});
    ASSERT_TRUE(late.start());
    std::memset(entry(1).terminals, 0, sizeof entry(1).terminals);
    run(CMD_TERMINAL_LIST, ISSUE_MODE_COMMAND);
    recorder_.events.clear();
    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    late.stop();

    EXPECT_EQ(late.connections(), 0);
    EXPECT_EQ(entry(1).status, ST_CONNECT_FAILED);
    EXPECT_EQ(std::vector<int32_t>(entry(1).terminals, entry(1).terminals + 6),
              (std::vector<int32_t>{0, 3, 3, 3, 0, 1}));
    EXPECT_EQ(first.connections(), 3);
    EXPECT_EQ(third.connections(), 3);
    EXPECT_EQ(events(), (std::vector<std::string>{"start", "end"}));
}

TEST_F(DispatcherTest, AbsentTerminalIsNotContacted)
{
    // Each input command with the one mask bit it needs missing in entry 0,
    // and every terminal present in entry 1.
    struct Need {
        int32_t kind;
        int category;
        int32_t bit;
    };
    const std::array<Need, 7> needs{{{CMD_INPUT_COMPUTER1, 1, 1},
                                     {CMD_INPUT_COMPUTER2, 1, 2},
                                     {CMD_INPUT_VIDEO, 2, 1},
                                     {CMD_INPUT_SVIDEO, 2, 2},
                                     {CMD_INPUT_DIGITAL1, 3, 1},
                                     {CMD_INPUT_DIGITAL2, 3, 2},
                                     {CMD_INPUT_NETWORK, 5, 1}}};
    addProjector(false);
    addProjector(false);
    for (const Need& need : needs) {
        SCOPED_TRACE(need.kind);
        for (int i = 0; i < 2; ++i) {
            std::fill(std::begin(entry(i).terminals), std::end(entry(i).terminals), -1);
            entry(i).status = 0;
        }
        entry(0).terminals[need.category] = ~need.bit;
        projector(0).clearRecords();

        run(need.kind, ISSUE_MODE_COMMAND);

        EXPECT_EQ(entry(0).status, ST_NO_TERMINAL);
        EXPECT_EQ(projector(0).connections(), 0);
        EXPECT_NE(entry(1).status, ST_NO_TERMINAL);
        EXPECT_GE(entry(1).status, 0);
    }
}

// ---- Password callbacks -------------------------------------------------------

struct PasswordCase {
    const char* name;
    std::deque<std::string> typed; // what the prompt hands over, one per ask
    bool badKey;                   // the key request is answered wrongly
    std::vector<std::string> events;
    int32_t status;
    int connections;
};

void PrintTo(const PasswordCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasswordPathTest : public DispatcherTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordPathTest, CallbacksInOrder)
{
    const PasswordCase& c = GetParam();
    addProjector(true, "right").editState([](projsim::ProjectorState& s) { s.power = 1; });
    storePassword(0, ""); // the console holds none: it is asked for
    addProjector(false);
    if (c.badKey)
        projector(0).addFault(Fault::reply("$AK\r", "$AK123456789\r"));
    typePasswords(c.typed);

    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);

    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(entry(0).status, c.status);
    EXPECT_EQ(projector(0).connections(), c.connections);
    EXPECT_EQ(entry(1).status, 0) << "the other projector runs regardless";
}

const std::string kAsk = "ask 0 0";
const std::string kRefused = "auth 1";

INSTANTIATE_TEST_SUITE_P(
    Paths, PasswordPathTest,
    ::testing::Values(
        PasswordCase{"Asked", {"right"}, false, {"start", kAsk, "end"}, 1, 1},
        PasswordCase{"Cancelled", {}, false, {"start", kAsk, "end"}, ST_FAILED, 0},
        PasswordCase{"RefusedOnce", {"wrong", "right"}, false, {"start", kAsk, kRefused, kAsk, "end"}, 1, 2},
        PasswordCase{
            "RefusedTwice", {"w1", "w2", "right"}, false, {"start", kAsk, kRefused, kAsk, kRefused, kAsk, "end"}, 1, 3},
        PasswordCase{"RefusedThrice",
                     {"w1", "w2", "w3", "right"},
                     false,
                     {"start", kAsk, kRefused, kAsk, kRefused, kAsk, kRefused, kAsk, "end"},
                     1,
                     4},
        PasswordCase{"RefusedFourTimes",
                     {"w1", "w2", "w3", "w4", "right"},
                     false,
                     {"start", kAsk, kRefused, kAsk, kRefused, kAsk, kRefused, kAsk, "auth 2", "end"},
                     ST_FAILED,
                     4},
        PasswordCase{"CancelledAfterRefusal", {"wrong"}, false, {"start", kAsk, kRefused, kAsk, "end"}, ST_FAILED, 1},
        PasswordCase{"KeyNotObtained", {"right"}, true, {"start", kAsk, "auth 0", "end"}, ST_FAILED, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DispatcherTest, CancelledPromptFailsTheOvertextResult)
{
    setDataOvertextCmd("HELLO\r", 0);
    addProjector(true, "right");
    storePassword(0, "");
    addProjector(true, "other");

    run(CMD_OVERTEXT, ISSUE_MODE_OVERTEXT);

    EXPECT_EQ(entry(0).status, ST_FAILED);
    EXPECT_EQ(overtextResult(0), -1);
    EXPECT_EQ(projector(0).connections(), 0);
    EXPECT_EQ(overtextResult(1), 1);
}

TEST_F(DispatcherTest, UndeterminedKindFailsWithoutConnection)
{
    addProjector(false);
    entry(0).newSystem = 7; // neither kind, and not -1: no probe either
    addProjector(false);

    run(CMD_TERMINAL_LIST, ISSUE_MODE_COMMAND);

    EXPECT_EQ(entry(0).status, ST_FAILED);
    EXPECT_EQ(projector(0).connections(), 0);
    EXPECT_EQ(std::vector<int32_t>(entry(0).terminals + 1, entry(0).terminals + 6),
              (std::vector<int32_t>{3, 3, 3, 0, 1}));
    EXPECT_EQ(projector(1).connections(), 1);
}

// A projector the console holds no row for is asked about with row 200; the
// password it hands over for that row serves that projector alone, for this
// run only, and the 200 rows are neither used nor changed for it.
TEST_F(DispatcherTest, UnlistedProjectorsKeepTheirPasswordsApart)
{
    addProjector(true, "listed");
    addProjector(true, "first");
    addProjector(true, "second");
    dropPasswordRow(1);
    dropPasswordRow(2);
    const std::array<std::string, 3> typed{"", "first", "second"};
    recorder_.ask = [&](int32_t e, int32_t row) {
        getPasswordData(macOf(e).c_str(), typed[e].c_str(), row);
        return 0;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        recorder_.events.clear();
        // Handed over outside a run: not kept.
        getPasswordData(macOf(1).c_str(), "first", BW_PASSWORD_ROWS);
        storePassword(0, "listed");
        std::snprintf(beamwire::blocks().passwords[0].mac, BW_MAC_FIELD, "%s", macOf(0).c_str());

        run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);

        // Asked again in the second run: the kept passwords went with the first.
        EXPECT_EQ(events(), (std::vector<std::string>{"start", "ask 1 200", "ask 2 200", "end"}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(entry(i).status, 0) << i;
        EXPECT_EQ(std::string(recorder_.rowsAtEnd[0].password), "listed");
        EXPECT_EQ(std::string(recorder_.rowsAtEnd[0].authHash), hashOf(0));
        for (int row = 1; row < BW_PASSWORD_ROWS; ++row)
            EXPECT_TRUE(isZero(recorder_.rowsAtEnd[row])) << "row " << row << " was written";
    }
}

TEST_F(DispatcherTest, UnlistedPasswordRefusedIsAskedForAgain)
{
    addProjector(true, "right");
    dropPasswordRow(0);
    typePasswords({"wrong", "right"});

    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);

    EXPECT_EQ(events(), (std::vector<std::string>{"start", "ask 0 200", "auth 1", "ask 0 200", "end"}));
    EXPECT_EQ(entry(0).status, 0);
}

TEST_F(DispatcherTest, UnregisteredCallbacksAreSkippedSafely)
{
    setCallBack(nullptr, nullptr, nullptr, nullptr);
    addProjector(true, "right");
    storePassword(0, ""); // would need the prompt
    addProjector(true, "right");
    storePassword(1, "wrong");   // refused, then no prompt
    addProjector(true, "right"); // known password
    addProjector(false);

    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);

    EXPECT_EQ(entry(0).status, ST_FAILED);
    EXPECT_EQ(projector(0).connections(), 0);
    EXPECT_EQ(entry(1).status, ST_FAILED);
    EXPECT_EQ(projector(1).connections(), 1);
    EXPECT_EQ(entry(2).status, 0);
    EXPECT_EQ(entry(3).status, 0);
    EXPECT_TRUE(events().empty());
}

// ---- Ten slots ------------------------------------------------------------------

// Refused passwords in several slots at once: one slot retries its own entry,
// the others queue theirs, and any slot may take a queued entry. Every entry
// ends with its result and the run comes back.
TEST_F(DispatcherTest, RefusalsAmongManyEntriesAllEnd)
{
    constexpr int kEntries = 14;
    const std::vector<int> refused{0, 1, 2, 9, 12};
    for (int i = 0; i < kEntries; ++i)
        addProjector(true, "right");
    for (int i : refused)
        storePassword(i, "wrong");
    // Entry 12 never gets it right.
    recorder_.ask = [this](int32_t e, int32_t row) {
        getPasswordData(macOf(e).c_str(), e == 12 ? "still wrong" : "right", row);
        return 0;
    };

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        recorder_.events.clear();
        for (int i = 0; i < kEntries; ++i) {
            entry(i).status = 0;
            storePassword(i, std::find(refused.begin(), refused.end(), i) != refused.end() ? "wrong" : "right");
            std::snprintf(beamwire::blocks().passwords[i].mac, BW_MAC_FIELD, "%s", macOf(i).c_str());
        }

        run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);

        for (int i = 0; i < kEntries; ++i)
            EXPECT_EQ(entry(i).status, i == 12 ? ST_FAILED : 0) << i;
        const auto& ev = recorder_.events;
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "auth 1"), 4 + 3);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "auth 2"), 1);
        EXPECT_EQ(ev.front(), "start");
        EXPECT_EQ(ev.back(), "end");
    }
}

TEST_F(DispatcherTest, AtMostTenProjectorsAtOnceAndTenUsed)
{
    constexpr int kEntries = 25;
    std::mutex mutex;
    std::condition_variable changed;
    int inFlight = 0;
    int most = 0;
    bool reachedTen = false;
    // Each projector holds its power query until ten are held at once (or a
    // while has passed), so the run shows how many connections it keeps open.
    auto hold = [&](const std::string& command) {
        if (command != beamwire::commandText(0, CMD_POWER_STATUS))
            return;
        std::unique_lock lock(mutex);
        most = std::max(most, ++inFlight);
        if (inFlight >= 10)
            reachedTen = true;
        changed.notify_all();
        changed.wait_for(lock, 3s, [&] { return reachedTen; });
        --inFlight;
    };
    for (int i = 0; i < kEntries; ++i)
        addProjector(false).setRequestHook(hold);

    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);

    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(most, 10);
    }
    for (int i = 0; i < kEntries; ++i) {
        EXPECT_EQ(entry(i).status, 0) << i;
        EXPECT_EQ(projector(i).connections(), 1) << i;
    }
}

// ---- New-system probe ---------------------------------------------------------------

// Projectors of undetermined kind are probed before the start callback; the
// run then talks to each on its own port.
TEST_F(DispatcherTest, UndeterminedProjectorsAreProbedFirst)
{
    auto ns = testsupport::TestNetns::create();
    if (!ns || !ns->ip("link set lo up"))
        GTEST_SKIP() << "cannot make a network namespace (needs root and /run/netns)";
    testsupport::NetnsEntry inside(ns->path());
    ASSERT_TRUE(inside.ok());

    projsim::UdpProjector answering;
    answering.address = "127.0.0.2";
    projsim::UdpResponder responder({answering});
    ASSERT_EQ(responder.start(), "");
    projsim::TcpProjector newOne({"127.0.0.2", true, 0});
    newOne.editState([](projsim::ProjectorState& s) { s.password = "right"; });
    projsim::TcpProjector oldOne({"127.0.0.3", false, 0});
    ASSERT_TRUE(newOne.start());
    ASSERT_TRUE(oldOne.start());
    addDevice("127.0.0.2", -1);
    addDevice("127.0.0.3", -1);
    storePassword(0, "right");
    setIniInfo(0, 1);
    std::vector<int32_t> kindsAtStart;
    recorder_.atStart = [&] {
        for (int i = 0; i < 2; ++i)
            kindsAtStart.push_back(entry(i).newSystem);
    };

    run(CMD_POWER_STATUS, ISSUE_MODE_STATUS);
    newOne.stop();
    oldOne.stop();
    responder.stop();

    EXPECT_EQ(kindsAtStart, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(entry(0).status, 0);
    EXPECT_EQ(entry(1).status, 0);
    EXPECT_EQ(newOne.connections(), 1);
    EXPECT_EQ(oldOne.connections(), 1);
}

} // namespace
