// The command run dispatcher and the worker frame around the sequences.
//
// cmdSendRecv runs on the caller's thread: all four callbacks are made there.
// Each worker gets the address of its slot record, works on a copy and writes
// the copy back when it ends, `state` last (an atomic store with release
// order), so the dispatcher, which reads `state` with acquire order and joins
// the thread before it looks at anything else, always sees a whole record.
#include "dispatcher.h"

#include "blocks.h"
#include "command_table.h"
#include "settings.h"

#include <string.h> // explicit_bzero

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace beamwire {
namespace {

constexpr int32_t kSlotFree = 0;
constexpr int32_t kSlotTaken = 1;
constexpr int32_t kSlotParked = 2;

// How long the dispatcher waits on a busy slot before it looks at the next one.
constexpr std::chrono::milliseconds kSlotPoll{1};

constexpr int32_t kMaxAuthTries = 4;

// Run events, one per slot: created signalled with the first run and kept for
// the library's lifetime.
std::array<RunEvent, kWorkerSlots>& runEvents()
{
    static std::array<RunEvent, kWorkerSlots> events;
    return events;
}

// A worker that has written its record back says so here, so the dispatcher's
// 1 ms poll of a busy slot ends at once instead of running out: a freed slot
// is reused without the latency of a full sweep over the ten slots.
class WorkerEnded {
public:
    void post()
    {
        {
            std::lock_guard lock(mutex_);
            ++generation_;
        }
        changed_.notify_all();
    }

    uint64_t generation()
    {
        std::lock_guard lock(mutex_);
        return generation_;
    }

    // Waits at most `limit` for a notice newer than `seen`.
    void waitNewer(uint64_t seen, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return generation_ != seen; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t generation_ = 0;
};

WorkerEnded& workerEnded()
{
    static WorkerEnded ended;
    return ended;
}

int32_t loadState(WorkerSlot& slot)
{
    return std::atomic_ref<int32_t>(slot.state).load(std::memory_order_acquire);
}

void storeState(WorkerSlot& slot, int32_t state)
{
    std::atomic_ref<int32_t>(slot.state).store(state, std::memory_order_release);
}

bool sameMac(const char* a, const char* b)
{
    return std::strncmp(a, b, kMacChars) == 0;
}

// Passwords the console hands over for row 200 (a projector it holds no row
// for). They are kept for one run only, each used for the projector of its own
// MAC and for no other, and never written into the 200 table rows.
class UnlistedPasswords {
public:
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }

    // Wipes every kept password and refuses new ones until the next run.
    void close()
    {
        std::lock_guard lock(mutex_);
        explicit_bzero(rows_.data(), sizeof rows_);
        used_ = 0;
        open_ = false;
    }

    void store(const PasswordData& row)
    {
        std::lock_guard lock(mutex_);
        if (!open_ || row.mac[0] == '\0')
            return;
        PasswordData* kept = findLocked(row.mac);
        if (!kept) {
            if (used_ == static_cast<int>(rows_.size()))
                return;
            kept = &rows_[used_++];
        }
        *kept = row;
    }

    PasswordData* find(const char* mac)
    {
        std::lock_guard lock(mutex_);
        return findLocked(mac);
    }

private:
    PasswordData* findLocked(const char* mac)
    {
        if (!mac || mac[0] == '\0')
            return nullptr;
        for (int i = 0; i < used_; ++i) {
            if (sameMac(rows_[i].mac, mac))
                return &rows_[i];
        }
        return nullptr;
    }

    std::mutex mutex_;
    // One row per device at most; rows never move, so a worker may keep the
    // address of its row while the console stores another projector's.
    std::array<PasswordData, BW_MAX_DEVICES> rows_{};
    int used_ = 0;
    bool open_ = false;
};

UnlistedPasswords& unlistedPasswords()
{
    static UnlistedPasswords store;
    return store;
}

void storeUnlisted(const PasswordData& row)
{
    unlistedPasswords().store(row);
}

PasswordData* findUnlisted(const char* mac)
{
    return unlistedPasswords().find(mac);
}

// What an entry keeps when no worker talks to its projector after all: an
// Overtext run records the failure, a terminal list the masks that allow every
// input.
void recordNotRun(int32_t kind, int32_t entryIndex)
{
    if (kind == CMD_OVERTEXT)
        setOvertextResult(entryIndex, -1);
    if (kind == CMD_TERMINAL_LIST)
        setDefaultTerminals(entryIndex);
}

// First-in first-out queue of records whose password was refused and that wait
// for another try; each entry is in it at most once.
class RetryQueue {
public:
    bool empty() const { return size_ == 0; }

    void push(const WorkerSlot& record)
    {
        if (size_ == static_cast<int>(records_.size()))
            return; // cannot happen: an entry waits here at most once
        records_[(head_ + size_) % records_.size()] = record;
        ++size_;
    }

    WorkerSlot pop()
    {
        const WorkerSlot record = records_[head_];
        head_ = (head_ + 1) % static_cast<int>(records_.size());
        --size_;
        return record;
    }

private:
    std::array<WorkerSlot, BW_MAX_DEVICES> records_{};
    int head_ = 0;
    int size_ = 0;
};

// One call of cmdSendRecv from the start callback to the end callback.
class CommandRun {
public:
    CommandRun(int32_t cmdSet, int32_t kind, int32_t count)
        : cmdSet_(cmdSet), kind_(kind), count_(count), list_(blocks().runList)
    {
        // Entries before `next` are not part of this run; they count as done
        // so that the end test can hold.
        list_.next = std::clamp<int32_t>(list_.next, 0, count_);
        done_ = list_.next;
        for (WorkerSlot& slot : slots_) {
            slot = WorkerSlot{};
            slot.cmdSet = cmdSet_;
            slot.kind = kind_;
        }
    }

    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    ~CommandRun() { joinAll(); }

    void run()
    {
        for (;;) {
            if (skipNext())
                continue;
            const int s = takeFreeSlot();
            if (s < 0)
                break; // every slot parked: nothing is left to wait for
            if (threads_[s].joinable())
                threads_[s].join();
            const int choice = takeStock(s);
            if (list_.next >= count_ && done_ >= count_)
                break;
            dispatch(s, choice);
        }
        for (RunEvent& event : runEvents())
            event.wait();
        joinAll();
    }

private:
    // Skips the entry at `next` when no worker is to talk to it: a projector
    // whose connection failed in an earlier run, or an input command for a
    // terminal the projector lacks. True when an entry was skipped.
    bool skipNext()
    {
        if (list_.next >= count_)
            return false;
        const int32_t e = list_.next;
        IssueEntry& entry = list_.entries[e];
        if (entry.status == ST_CONNECT_FAILED) {
            if (kind_ == CMD_TERMINAL_LIST)
                setDefaultTerminals(e);
        } else if (kind_ >= CMD_INPUT_COMPUTER1 && kind_ <= CMD_INPUT_NETWORK &&
                   !terminalPresent(kind_, entry.terminals)) {
            entry.status = ST_NO_TERMINAL;
        } else {
            return false;
        }
        ++done_;
        ++list_.next;
        return true;
    }

    // Tests slots 0 to 9 in order and takes the first free one. When none is
    // free it waits up to 1 ms (less when a worker ends meanwhile) and tests
    // them again, so a slot is reused as soon as its worker has ended. -1 when
    // every slot is parked.
    int takeFreeSlot()
    {
        WorkerEnded& ended = workerEnded();
        for (;;) {
            const uint64_t seen = ended.generation();
            bool anyRunning = false;
            for (int s = 0; s < kWorkerSlots; ++s) {
                const int32_t state = loadState(slots_[s]);
                if (state == kSlotFree) {
                    storeState(slots_[s], kSlotTaken);
                    return s;
                }
                anyRunning = anyRunning || state == kSlotTaken;
            }
            if (!anyRunning)
                return -1;
            ended.waitNewer(seen, kSlotPoll);
        }
    }

    // Looks at what the slot's previous worker left: counts finished entries,
    // reports password failures and queues refused entries for another try.
    // 1 prefer a queued retry, 0 prefer a new entry, -1 run the same record again.
    int takeStock(int s)
    {
        const WorkerSlot& record = slots_[s];
        if (record.keyFailed == -1) {
            ++done_;
            authError(AUTH_ERR_NO_KEY);
            return s == inPlace_ ? 1 : 0;
        }
        if (record.authTries == 0)
            return 0;
        if (record.authTries < 0 && record.authTries > -kMaxAuthTries && record.refusedNow) {
            authError(AUTH_ERR_PASSWORD_REFUSED);
            if (inPlace_ == -1 || inPlace_ == s) {
                inPlace_ = s;
                return -1;
            }
            retries_.push(record);
            return 0;
        }
        if (record.authTries == -kMaxAuthTries) {
            ++done_;
            authError(AUTH_ERR_FAILED);
            list_.entries[record.entryIndex].status = ST_FAILED;
            inPlace_ = -1;
            return 1;
        }
        const bool wasInPlace = s == inPlace_;
        ++done_;
        inPlace_ = -1;
        return wasInPlace ? 1 : 0;
    }

    // Chooses the slot's next record, passes it through the password gate and
    // starts its worker; parks the slot when no work is left.
    void dispatch(int s, int choice)
    {
        WorkerSlot record;
        if (choice == -1) {
            record = slots_[s];
        } else if (choice == 1 && !retries_.empty()) {
            record = retries_.pop();
        } else if (list_.next < count_) {
            const int32_t e = list_.next++;
            record.xportIndex = list_.entries[e].xportIndex;
            record.entryIndex = e;
            record.authTries = 0;
        } else if (!retries_.empty()) {
            record = retries_.pop();
        } else {
            storeState(slots_[s], kSlotParked);
            return;
        }
        record.cmdSet = cmdSet_;
        record.kind = kind_;
        record.keyFailed = 0;
        record.refusedNow = 0;
        // A record taken from the queue by another slot signals the run event
        // of the slot it now runs in, which is the one the end of the run waits for.
        record.doneEvent = &runEvents()[s];
        record.state = kSlotTaken;

        if (!passGate(record)) {
            slots_[s] = record;
            slots_[s].state = kSlotFree;
            return;
        }
        start(s, record);
    }

    // The gate by the entry's system kind. False when no worker is to start:
    // the record then says how the slot's next stock-taking counts it.
    bool passGate(WorkerSlot& record)
    {
        const int32_t e = record.entryIndex;
        IssueEntry& entry = list_.entries[e];
        if (entry.newSystem == 0)
            return true;
        if (entry.newSystem == 1) {
            const PasswordData* row = passwordRowFor(e);
            if (row && row->password[0] != '\0')
                return true;
            if (askPassword(e, passwordRowIndex(e)) != -1)
                return true;
            recordNotRun(kind_, e);
            entry.status = ST_FAILED;
            ++done_;
            record.authTries = 0;
            return false;
        }
        // The probe could not tell what kind of projector this is.
        recordNotRun(kind_, e);
        entry.status = ST_FAILED;
        record.authTries = 1;
        return false;
    }

    void start(int s, const WorkerSlot& record)
    {
        runEvents()[s].reset();
        slots_[s] = record;
        try {
            threads_[s] = std::thread(CmdThrd, &slots_[s]);
        } catch (const std::system_error&) {
            // No thread to be had: the dispatcher does the worker's part itself
            // rather than leave the entry without a result.
            CmdThrd(&slots_[s]);
        }
    }

    void joinAll()
    {
        for (std::thread& thread : threads_) {
            if (thread.joinable())
                thread.join();
        }
    }

    static int32_t askPassword(int32_t entryIndex, int32_t row)
    {
        // Without the console's prompt there is no password to be had: the
        // projector is skipped as if the prompt had been cancelled.
        const CbAskPassword ask = blocks().callbacks.askPassword;
        return ask ? ask(entryIndex, row) : -1;
    }

    static void authError(int32_t code)
    {
        if (const CbAuthError report = blocks().callbacks.authError)
            report(code);
    }

    const int32_t cmdSet_;
    const int32_t kind_;
    const int32_t count_;
    IssueList& list_;
    int32_t done_ = 0;
    int inPlace_ = -1;
    RetryQueue retries_;
    std::array<WorkerSlot, kWorkerSlots> slots_{};
    std::array<std::thread, kWorkerSlots> threads_{};
};

// The system kind of projectors still undetermined is asked once for the
// whole device list, before the run starts.
void probeUndetermined()
{
    LibraryBlocks& b = blocks();
    for (int i = 0; i < BW_MAX_DEVICES; ++i) {
        if (b.devices.entries[i].ipText[0] != '\0' && b.runList.entries[i].newSystem == -1) {
            chkNewSystemProjectorAll(probeTimeoutSec());
            return;
        }
    }
}

void clearPasswordTable()
{
    auto& rows = blocks().passwords;
    explicit_bzero(rows.data(), sizeof rows);
}

} // namespace

int32_t CmdThrd(WorkerSlot* slot)
{
    if (!slot)
        return 0;
    WorkerSlot copy = *slot;
    if (copy.authTries == 0)
        copy.authTries = 1;
    try {
        runWorkerConversation(copy);
    } catch (...) {
        // Nothing may leave a worker thread; the entry keeps what was written.
    }
    if (copy.doneEvent)
        copy.doneEvent->set();
    slot->cmdSet = copy.cmdSet;
    slot->kind = copy.kind;
    slot->xportIndex = copy.xportIndex;
    slot->entryIndex = copy.entryIndex;
    slot->authTries = copy.authTries;
    slot->keyFailed = copy.keyFailed;
    slot->refusedNow = copy.refusedNow;
    slot->doneEvent = copy.doneEvent;
    storeState(*slot, kSlotFree);
    workerEnded().post();
    return 0;
}

} // namespace beamwire

// Nothing thrown inside a run (no memory for a thread's record, say) may reach
// the C caller: the run then ends as an empty one would, the table cleared.
extern "C" BEAMWIRE_API int32_t cmdSendRecv(int32_t cmdSet, int32_t kind)
try {
    using namespace beamwire;
    LibraryBlocks& b = blocks();
    const int32_t count = std::min<int32_t>(b.runList.count, BW_MAX_DEVICES);
    if (count <= 0) {
        b.runList.busy = 0;
        return 0;
    }

    probeUndetermined();

    setUnlistedPasswordHooks({storeUnlisted, findUnlisted});
    unlistedPasswords().open();
    if (b.callbacks.start)
        b.callbacks.start();

    b.runList.busy = -1;
    {
        CommandRun run(cmdSet, kind, count);
        run.run();
    }

    if (b.callbacks.end)
        b.callbacks.end();
    b.runList.busy = 0;
    clearPasswordTable();
    unlistedPasswords().close();
    return 0;
} catch (...) {
    beamwire::blocks().runList.busy = 0;
    beamwire::clearPasswordTable();
    beamwire::unlistedPasswords().close();
    return -1;
}
