// Run-mode sequences. Every step is one send and one receive (sendRecvCmd);
// between them stand fixed sleeps and bounded retries, so every path ends with a
// definite status within the connection's time-outs.
#include "sequences.h"

#include "blocks.h"
#include "bw_clock.h"
#include "command_table.h"
#include "connection.h"

#include <chrono>
#include <functional>

namespace beamwire {
namespace {

using std::chrono::milliseconds;

constexpr int32_t kQueryTimeout = 10; // queries wait 10 s, set commands 6 s
constexpr int32_t kPollTimeout = 1;   // state polls wait 6 s
constexpr int32_t kReady = 2;         // "00xSTATE2"
constexpr int32_t kErrNone = 0;
constexpr int32_t kErrLampWarning = 1;
constexpr int32_t kErrError = 2;
constexpr int kRefusalRetriesSend = 11;
constexpr int kRefusalRetriesPoll = 10;
constexpr auto kStatePollLimit = std::chrono::seconds(60);
// Between two state polls whose replies could not be read: the pause of a
// refusal retry, so a projector that answers at once with something else is
// not asked thousands of times a second for a whole minute. A projector that
// has closed its side ends the polling at once: no state can come any more.
constexpr int kUnreadablePollPauseMs = 400;

void sleepMs(int ms)
{
    clock().sleepFor(milliseconds(ms));
}

struct Reply {
    int32_t result = 0;
    int32_t refusal = REFUSAL_NONE;
    ReceiveEnd end = ReceiveEnd::Reply;
    bool peerClosed() const { return end == ReceiveEnd::Closed; } // no reply can come any more
    bool refused() const { return refusal == REFUSAL_N || refusal == REFUSAL_OTHER; }
    bool refusedWithN() const { return refusal == REFUSAL_N; }
};

// One worker's exchanges with its projector, and the writes to its entry.
class Exchange {
public:
    Exchange(int32_t cmdSet, int32_t entryIndex, int sock) : cmdSet_(cmdSet), entryIndex_(entryIndex), sock_(sock) {}

    int32_t cmdSet() const { return cmdSet_; }
    int32_t entryIndex() const { return entryIndex_; }

    Reply ask(int32_t kind, int32_t timeout = kQueryTimeout, int32_t line = 0)
    {
        Reply reply;
        reply.result = sendRecvCmd(cmdSet_, kind, entryIndex_, sock_, timeout, &reply.refusal, line, &reply.end);
        return reply;
    }

    // Asks again after each refusal that `retryable` accepts, 400 ms apart, at
    // most maxRetries times; returns the last reply.
    Reply askRetryingRefusals(int32_t kind, int32_t timeout, int maxRetries,
                              const std::function<bool(const Reply&)>& retryable)
    {
        Reply reply = ask(kind, timeout);
        for (int retries = 0; reply.refused() && retryable(reply) && retries < maxRetries; ++retries) {
            sleepMs(400);
            reply = ask(kind, timeout);
        }
        return reply;
    }

    // Without a refusal pointer: a refusal reads as the -1 it gives.
    int32_t askPlain(int32_t kind) { return ask(kind).result; }

    void setStatus(int32_t status)
    {
        if (IssueEntry* entry = runEntry(entryIndex_))
            entry->status = status;
    }

    int32_t fail()
    {
        setStatus(ST_FAILED);
        return ST_FAILED;
    }

private:
    int32_t cmdSet_;
    int32_t entryIndex_;
    int sock_;
};

// Adds one to the run's retry counter: ST_FAILED from the second call on.
int32_t countRetry(int32_t& retryCount)
{
    ++retryCount;
    return retryCount > 1 ? ST_FAILED : 0;
}

// countRetry, its result as the status, and -16 unless it gave ST_FAILED.
int32_t retryOrFail(Exchange& ex, int32_t& retryCount, int32_t reportOtherwise)
{
    const int32_t r = countRetry(retryCount);
    ex.setStatus(r);
    return r == ST_FAILED ? ST_FAILED : reportOtherwise;
}

// countRetry without touching the status (it was just written), then the report.
int32_t retryKeepingStatus(int32_t& retryCount, int32_t reportOtherwise)
{
    return countRetry(retryCount) == ST_FAILED ? ST_FAILED : reportOtherwise;
}

bool isPowerCommand(int32_t kind)
{
    return kind == CMD_POWER_OFF || kind == CMD_POWER_ON;
}

bool isMuteCommand(int32_t kind)
{
    return kind == CMD_MUTE_ON || kind == CMD_MUTE_OFF || kind == CMD_MUTE_STATUS;
}

// Modes 0 and 1 ask for readiness only before the mute commands and the input query.
bool needsReadiness(int32_t kind)
{
    return isMuteCommand(kind) || kind == CMD_INPUT_STATUS;
}

enum class Gate { Pass, Failed, NotReady };

Gate readinessGate(Exchange& ex)
{
    const Reply first = ex.ask(CMD_XSTATE);
    if (first.result == -3 || first.refused()) {
        ex.fail();
        return Gate::Failed;
    }
    if (first.result == kReady)
        return Gate::Pass;
    sleepMs(1000);
    const int32_t second = ex.askPlain(CMD_XSTATE);
    if (second == -3 || second == -1) {
        ex.fail();
        return Gate::Failed;
    }
    if (second == kReady)
        return Gate::Pass;
    ex.setStatus(ST_NOT_READY);
    return Gate::NotReady;
}

// Sends a command again after refusals: only power on and off are retried, and
// only after an "N" refusal.
Reply sendCommand(Exchange& ex, int32_t kind)
{
    return ex.askRetryingRefusals(kind, kQueryTimeout, kRefusalRetriesSend,
                                  [kind](const Reply& r) { return isPowerCommand(kind) && r.refusedWithN(); });
}

void recordLampWarning(Exchange& ex)
{
    ex.setStatus(ST_LAMP_WARNING);
    IssueEntry* entry = runEntry(ex.entryIndex());
    if (!entry)
        return;
    LampLifeStatus& lamp = blocks().lamp;
    lamp.number[ex.entryIndex()] = entry->number - 1;
    lamp.code[ex.entryIndex()] = ST_LAMP_WARNING;
}

} // namespace

void setOvertextResult(int32_t entryIndex, int32_t result)
{
    const IssueEntry* entry = runEntry(entryIndex);
    if (!entry)
        return;
    const int32_t slot = entry->number - 1;
    if (slot < 0 || slot >= BW_RESULT_SLOTS)
        return;
    blocks().overtextResult.number[slot] = entry->number;
    blocks().overtextResult.result[slot] = result;
}

int32_t chkCmdStateAfterSet(int32_t cmdSet, int32_t kind, int32_t entryIndex, int32_t target, int32_t& retryCount,
                            int sock)
{
    const auto start = clock().steadyNow();
    int32_t query = 0;
    if (statusQueryKind(cmdSet, kind, &query) != 0)
        return -1; // no status query: nothing to verify
    Exchange ex(cmdSet, entryIndex, sock);

    // Refusals of a state query are retried for the mute query, and for the power
    // query after power on (a projector warming up refuses it for a while).
    const auto pollRetryable = [&](const Reply& r) {
        return r.refusedWithN() && (query == CMD_MUTE_STATUS || (kind == CMD_POWER_ON && query == CMD_POWER_STATUS));
    };

    sleepMs(2500);
    for (;;) {
        const Reply poll = ex.askRetryingRefusals(query, kPollTimeout, kRefusalRetriesPoll, pollRetryable);
        if (poll.result == -3 || poll.refused())
            return ex.fail();
        if (poll.result == -1) {
            if (poll.peerClosed() || clock().steadyNow() - start > kStatePollLimit)
                return kStateNotSeen;
            sleepMs(kUnreadablePollPauseMs);
            continue;
        }
        if (poll.result == target) {
            sleepMs(kind == CMD_POWER_ON ? 10000 : 5000);
            ex.setStatus(poll.result);
            return 0;
        }
        break;
    }

    // Not there yet: send the command once more and look again.
    sleepMs(1000);
    const Reply again = sendCommand(ex, kind);
    if (again.result == -3 || again.refused())
        return ex.fail();
    if (again.result == -1)
        return retryOrFail(ex, retryCount, kStateNotSeen);

    sleepMs(2500);
    const Reply check = ex.askRetryingRefusals(query, kQueryTimeout, kRefusalRetriesSend, pollRetryable);
    if (check.result == -3 || check.refused())
        return ex.fail();
    if (check.result == -1)
        return retryOrFail(ex, retryCount, kStateNotSeen);
    if (check.result == target) {
        ex.setStatus(check.result);
        return 0;
    }

    // Still not there: the error status tells a fault from a projector that is busy.
    const Reply error = ex.ask(CMD_ERROR_STATUS);
    if (error.result == -3 || error.refused() || error.result == kErrError || error.result == kErrLampWarning)
        return ex.fail();
    if (error.result == kErrNone) {
        ex.setStatus(ST_NOT_READY);
        return 0;
    }
    return retryOrFail(ex, retryCount, kStateNotSeen);
}

int32_t diagnoseFailure(int32_t cmdSet, int32_t /*kind*/, int32_t entryIndex, int32_t& retryCount, int sock)
{
    Exchange ex(cmdSet, entryIndex, sock);
    const Reply power = ex.ask(CMD_POWER_STATUS);
    if (power.result == -3 || power.refused())
        return ex.fail();
    if (power.result == 1) {
        sleepMs(1000);
        return retryOrFail(ex, retryCount, kTryAgain);
    }
    if (power.result == 0) {
        const Reply error = ex.ask(CMD_ERROR_STATUS);
        if (error.result == -3 || error.refused())
            return ex.fail();
        if (error.result == kErrError) {
            ex.setStatus(ST_FAILED);
            return retryKeepingStatus(retryCount, kTryAgain);
        }
        if (error.result == kErrNone) {
            ex.setStatus(ST_NOT_READY);
            return retryKeepingStatus(retryCount, kTryAgain);
        }
        return retryOrFail(ex, retryCount, kTryAgain);
    }
    sleepMs(1000);
    const Reply again = ex.ask(CMD_POWER_STATUS);
    if (again.result == -3 || again.refused())
        return ex.fail();
    if (again.result == 0 || again.result == 1)
        return retryOrFail(ex, retryCount, kTryAgain);
    ex.setStatus(ST_SENDRECV_ERROR);
    return retryKeepingStatus(retryCount, kTryAgain);
}

int32_t execCmdSeq(const WorkerSlot& slot, int sock)
{
    const int32_t kind = slot.kind;
    Exchange ex(slot.cmdSet, slot.entryIndex, sock);
    if (needsReadiness(kind) && readinessGate(ex) != Gate::Pass)
        return 0;

    int32_t retryCount = 0;
    for (;;) {
        const Reply sent = sendCommand(ex, kind);
        if (sent.result == -3 || sent.refused())
            return ex.fail();
        if (kind == CMD_TERMINAL_LIST && sent.refusal == REFUSAL_NO_REPLY)
            return ex.fail();
        if (sent.result != -1) {
            if (kind == CMD_TERMINAL_LIST)
                return 0; // the masks are the result
            if (chkCmdStateAfterSet(slot.cmdSet, kind, slot.entryIndex, sent.result, retryCount, sock) != kStateNotSeen)
                return 0;
        } else if (isMuteCommand(kind)) {
            // An unrecognised mute reply: try once more after a second.
            const int32_t r = countRetry(retryCount);
            ex.setStatus(r);
            if (r == ST_FAILED)
                return 0;
            sleepMs(1000);
            continue;
        }
        if (diagnoseFailure(slot.cmdSet, kind, slot.entryIndex, retryCount, sock) != kTryAgain)
            return 0;
    }
}

int32_t execErrChkSeq(const WorkerSlot& slot, int sock)
{
    const int32_t kind = slot.kind;
    Exchange ex(slot.cmdSet, slot.entryIndex, sock);
    if (needsReadiness(kind) && readinessGate(ex) != Gate::Pass)
        return 0;

    const Reply error = ex.ask(CMD_ERROR_STATUS);
    if (error.result == -3 || error.refused() || error.result == kErrError)
        return ex.fail();
    if (error.result == kErrLampWarning) {
        recordLampWarning(ex);
    } else if (error.result == -1) {
        sleepMs(1000);
        const Reply again = ex.ask(CMD_ERROR_STATUS);
        if (again.result == -3 || again.refused() || again.result == kErrError)
            return ex.fail();
        if (again.result == kErrLampWarning)
            recordLampWarning(ex);
        if (again.result == -1 || again.result == ST_SENDRECV_ERROR) {
            ex.setStatus(ST_SENDRECV_ERROR);
            return 0;
        }
    }

    // Only the mute query is asked again after an "N" refusal.
    const auto retryable = [kind](const Reply& r) { return kind == CMD_MUTE_STATUS && r.refusedWithN(); };
    const Reply answer = ex.askRetryingRefusals(kind, kQueryTimeout, kRefusalRetriesSend, retryable);
    if (answer.result == -3 || answer.refused())
        return ex.fail();
    if (answer.result != -1 && answer.result != ST_SENDRECV_ERROR) {
        ex.setStatus(answer.result);
        return 0;
    }
    sleepMs(1000);
    const Reply again = ex.askRetryingRefusals(kind, kQueryTimeout, kRefusalRetriesSend, retryable);
    if (again.result == -3 || again.refused())
        return ex.fail();
    ex.setStatus(again.result == -1 ? ST_NOT_READY : again.result);
    return 0;
}

int32_t execOvertextSeq(const WorkerSlot& slot, int sock)
{
    Exchange ex(slot.cmdSet, slot.entryIndex, sock);
    if (readinessGate(ex) != Gate::Pass) {
        setOvertextResult(slot.entryIndex, -1);
        return 0;
    }
    const int32_t last = blocks().overtextLastLine;
    for (int32_t line = 0; line <= last && line < BW_OVERTEXT_LINES; ++line) {
        const Reply sent = ex.ask(CMD_OVERTEXT, kQueryTimeout, line);
        if (sent.result == -3) {
            ex.fail();
            setOvertextResult(slot.entryIndex, -1);
            return 0;
        }
        if (sent.result == 0)
            continue;
        // One more try for this line; a second failure ends the message.
        if (ex.ask(CMD_OVERTEXT, kQueryTimeout, line).result != 0) {
            setOvertextResult(slot.entryIndex, -1);
            return 0;
        }
    }
    setOvertextResult(slot.entryIndex, 1);
    return 0;
}

} // namespace beamwire
