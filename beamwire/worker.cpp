// The conversation one worker holds with its projector.
#include "worker.h"

#include "blocks.h"
#include "bw_clock.h"
#include "command_table.h"
#include "connection.h"
#include "sequences.h"

#include <chrono>

namespace beamwire {
namespace {

// What a worker leaves when it cannot run its sequence: an Overtext run records
// the failure, a terminal list falls back to the masks that allow every input.
void recordNoSequence(const WorkerSlot& slot, int32_t overtextResult)
{
    if (slot.kind == CMD_OVERTEXT)
        setOvertextResult(slot.entryIndex, overtextResult);
    if (slot.kind == CMD_TERMINAL_LIST)
        setDefaultTerminals(slot.entryIndex);
}

} // namespace

void runWorkerConversation(WorkerSlot& slot)
{
    const int32_t e = slot.entryIndex;
    IssueEntry* entry = runEntry(e);
    if (!entry)
        return;
    blocks().lamp.number[e] = -1;
    blocks().lamp.code[e] = 0;

    platform::UniqueFd sock = ClientThrd(slot.xportIndex, e);
    if (!sock.valid()) {
        if (slot.kind == CMD_OVERTEXT)
            setOvertextResult(e, -1);
        entry->status = ST_CONNECT_FAILED;
        if (slot.kind == CMD_TERMINAL_LIST)
            setDefaultTerminals(e);
        return;
    }

    bool runSequence = true;
    if (entry->newSystem == 1) {
        if (authProjector(slot, sock.get()) != 0) {
            recordNoSequence(slot, -1);
            runSequence = false;
        }
    } else if (entry->newSystem == 0) {
        if (slot.kind == CMD_OVERTEXT) {
            // Overtext lines go to new-system projectors only.
            setOvertextResult(e, 0);
            runSequence = false;
        }
    } else {
        recordNoSequence(slot, -1);
        runSequence = false;
    }

    if (runSequence) {
        clock().sleepFor(std::chrono::milliseconds(50));
        switch (blocks().runList.mode) {
        case ISSUE_MODE_COMMAND: execCmdSeq(slot, sock.get()); break;
        case ISSUE_MODE_STATUS: execErrChkSeq(slot, sock.get()); break;
        case ISSUE_MODE_OVERTEXT: execOvertextSeq(slot, sock.get()); break;
        default: break;
        }
    }
    closeConnection(std::move(sock));
}

} // namespace beamwire
