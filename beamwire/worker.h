// The worker frame: one slot record per worker of a command run, and the one
// conversation a worker holds with its projector (connect, password challenge,
// the run mode's sequence, close).
//
// The dispatcher owns ten WorkerSlot records for the length of a run; a worker
// gets the address of its slot, works on a copy and writes the copy back when it
// ends, `state` last.
#pragma once

#include "beamwire.h"
#include "bw_seam.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace beamwire {

// A manual-reset event: stays set until reset, wakes every waiter.
class RunEvent {
public:
    void set()
    {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        changed_.notify_all();
    }
    void reset()
    {
        std::lock_guard lock(mutex_);
        set_ = false;
    }
    void wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return set_; });
    }
    bool isSet()
    {
        std::lock_guard lock(mutex_);
        return set_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = true; // created signalled
};

struct WorkerSlot {
    int32_t cmdSet = 0;
    int32_t kind = 0;
    int32_t xportIndex = 0;
    int32_t entryIndex = 0;
    // 0 not yet run (or dispatch cancelled); 1 ran (authenticated, or no
    // challenge needed); -1 to -4: number of refused password challenges, negated.
    int32_t authTries = 0;
    // -1 when the key of the password challenge was not obtained, else 0.
    int32_t keyFailed = 0;
    // 1 when the password was refused in the dispatch that just ended. The
    // stock-taking needs it to tell a refusal from a later connection failure of a
    // record whose authTries is already negative; the dispatcher clears it (with
    // keyFailed) at every dispatch, and authProjector sets it.
    int32_t refusedNow = 0;
    RunEvent* doneEvent = nullptr;
    // 0 free, 1 taken, 2 parked. Written last by the worker.
    int32_t state = 0;
};

// Steps 2 to 6 of a worker on its copy of the slot record: reset the entry's lamp
// slot, connect, authenticate a new-system projector, sleep 50 ms, run the
// sequence of the run list's mode, close. Per-entry results go into the library
// blocks; the record's authTries, keyFailed and refusedNow are updated. The
// caller sets authTries from 0 to 1 before, and sets the event and writes the
// record back after.
BEAMWIRE_SEAM void runWorkerConversation(WorkerSlot& slot);

// Overtext result slot of run-list entry entryIndex (slot number - 1) gets
// (number, result); nothing for an entry or number outside the blocks.
BEAMWIRE_SEAM void setOvertextResult(int32_t entryIndex, int32_t result);

} // namespace beamwire
