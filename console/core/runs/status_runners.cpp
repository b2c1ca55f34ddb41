#include "console/core/runs/status_runners.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/error_log.h"
#include "console/core/runs/ping.h"
#include "console/core/runs/status_rules.h"
#include "console/core/runs/window_wait.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vanta {
namespace {

// The four status groups and what each runner owns.
enum class Runner { Power, Input, Mute, Lamp };

struct RunnerTraits {
    int group;                      // own LampChkList group
    std::int16_t ProjState::*field; // own field of ProjState (lamp: lampState)
};

RunnerTraits traitsOf(Runner r)
{
    switch (r) {
    case Runner::Power: return {LAMP_CHK_POWER, &ProjState::power};
    case Runner::Input: return {LAMP_CHK_INPUT, &ProjState::input};
    case Runner::Mute: return {LAMP_CHK_MUTE, &ProjState::mute};
    case Runner::Lamp:
    default: return {LAMP_CHK_LAMP, &ProjState::lampState};
    }
}

bool isSetKind(Runner r, int kind)
{
    switch (r) {
    case Runner::Power: return kind == CMD_POWER_OFF || kind == CMD_POWER_ON;
    case Runner::Input: return kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_INPUT_NETWORK;
    case Runner::Mute: return kind == CMD_MUTE_ON || kind == CMD_MUTE_OFF;
    case Runner::Lamp:
    default: return false;
    }
}

bool isOwnKind(Runner r, int kind)
{
    switch (r) {
    case Runner::Power: return kind >= CMD_POWER_OFF && kind <= CMD_POWER_STATUS;
    case Runner::Input: return kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_INPUT_STATUS;
    case Runner::Mute: return kind >= CMD_MUTE_ON && kind <= CMD_MUTE_STATUS;
    case Runner::Lamp:
    default: return kind == CMD_LAMP_TIME;
    }
}

std::int16_t toInt16(std::int32_t value)
{
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw std::out_of_range("status does not fit 16 bits");
    return static_cast<std::int16_t>(value);
}

bool isFailureMark(std::int16_t value)
{
    switch (value) {
    case ST_LAMP_WARNING:
    case ST_NO_ANSWER:
    case ST_SENDRECV_ERROR:
    case ST_FAILED:
    case ST_NOT_READY:
    case ST_CONNECT_FAILED: return true;
    default: return false;
    }
}

// A command clears the failure marks and lamp warnings that the other status
// groups hold for this projector, so the next status refresh reports them
// again if they persist.
void clearOtherMarks(Runner self, ProjInfo& info, int index)
{
    static constexpr std::array<Runner, 4> kOrder{Runner::Power, Runner::Input, Runner::Mute, Runner::Lamp};
    for (Runner other : kOrder) {
        if (other == self)
            continue;
        const auto f = traitsOf(other).field;
        if (isFailureMark(info.cur.*f)) {
            info.prev.*f = info.cur.*f;
            info.cur.*f = -1;
            if (other == Runner::Lamp) {
                info.prev.lampTime.clear();
                info.cur.lampTime.clear();
            }
        }
    }
    for (Runner other : kOrder) {
        if (other != self)
            RotateLampChkSlot(traitsOf(other).group, index);
    }
}

void applyRule(Runner r, std::int16_t kind, int index)
{
    switch (r) {
    case Runner::Power: applyPowerRule(kind, index); break;
    case Runner::Input: applyInputRule(kind, index); break;
    case Runner::Mute: applyMuteRule(kind, index); break;
    case Runner::Lamp: applyLampRule(index); break;
    }
}

// Entry steps of the power, input and mute runners. False ends the runner.
bool commandEntry(Runner r, std::int16_t kind, int index)
{
    ConsoleState& s = state();
    const IssueEntry& entry = s.issueList.entries[index];
    if (entry.number <= 0)
        return false;
    const int row = rowOfNumber(entry.number);
    ProjInfo& info = s.ProjInfoTbl[static_cast<std::size_t>(row)];
    const auto f = traitsOf(r).field;

    if (r == Runner::Mute && entry.status == ST_NOT_READY) {
        // A projector in standby has no mute state; that is no failure.
        s.MuteNotReady = true;
        info.prev.mute = info.cur.mute;
        info.prev.lineColor = info.cur.lineColor;
        info.cur.mute = ST_NOT_READY;
        mainWindow().DispStateProjList(row, entry.xportIndex, kind);
        return true;
    }

    info.prev.*f = info.cur.*f;
    info.prev.lineColor = info.cur.lineColor;
    info.cur.*f = toInt16(entry.status);

    if (isSetKind(r, kind))
        clearOtherMarks(r, info, index);
    if (isOwnKind(r, kind))
        applyRule(r, kind, index);
    if (s.FirstReload) {
        info.prev.*f = info.cur.*f;
        info.prev.lineColor = info.cur.lineColor;
    }
    if (!(r == Runner::Input && entry.status == ST_NO_TERMINAL))
        mainWindow().DispStateProjList(row, entry.xportIndex, kind);
    return true;
}

// Entry steps of the lamp runner. False ends the runner.
bool lampEntry(int index)
{
    ConsoleState& s = state();
    const IssueEntry& entry = s.issueList.entries[index];
    if (entry.number <= 0)
        return false;
    const int row = rowOfNumber(entry.number);
    ProjInfo& info = s.ProjInfoTbl[static_cast<std::size_t>(row)];
    info.prev.lampState = info.cur.lampState;
    info.prev.lampTime = info.cur.lampTime;
    info.prev.lineColor = info.cur.lineColor;
    info.cur.lampState = toInt16(entry.status);
    applyLampRule(index);
    if (s.FirstReload) {
        info.prev.lampState = info.cur.lampState;
        info.prev.lampTime = info.cur.lampTime;
        info.prev.lineColor = info.cur.lineColor;
    }
    mainWindow().DispStateProjList(row, entry.xportIndex, CMD_LAMP_TIME);
    return true;
}

void runStatus(Runner r, std::int16_t kind)
{
    try {
        ConsoleState& s = state();
        const BeamwireApi& api = beamwireApi();
        IssueList& list = s.issueList;

        list.next = 0;
        if (r == Runner::Power || isSetKind(r, kind)) {
            // Every projector is tried again and its system kind found anew.
            for (IssueEntry& e : list.entries) {
                e.status = 0;
                e.newSystem = -1;
            }
        }
        if (r == Runner::Lamp) {
            for (IssueEntry& e : list.entries)
                std::memset(e.answer, 0, sizeof e.answer);
        }
        if (r == Runner::Mute)
            s.MuteNotReady = false;

        requireExport(api.setDataIssueList)(&list);
        const int g = traitsOf(r).group;
        RotateLampChkList(g);
        LampLifeStatus& lamp = s.LampChkList[static_cast<std::size_t>(g)].cur;
        requireExport(api.setLampLifeStatus)(&lamp);

        RunCmdSendRecv(settings().CmdKind, kind);

        // The run is synchronous, so busy is 0 at the first read; the loop
        // only guards against reading a list the library still works on. A
        // failed read ends the wait: the entries are then taken as they are.
        do {
            if (requireExport(api.getDataIssueList)(&list) != 0)
                break;
        } while (list.busy != 0);
        requireExport(api.getLampLifeStatus)(&lamp);

        for (int i = 0; i < list.count; ++i) {
            if (i >= BW_MAX_DEVICES)
                throw std::out_of_range("run-list count");
            // Storing, logging and drawing 200 outcomes takes a while: the
            // window goes on answering between two entries.
            keepWindowAnswering();
            const bool more = r == Runner::Lamp ? lampEntry(i) : commandEntry(r, kind, i);
            if (!more)
                break;
        }
    } catch (const std::exception&) {
        showErrorSettings();
    }
}

} // namespace

std::int32_t RunCmdSendRecv(std::int16_t cmdSet, std::int16_t kind)
{
    auto& cmdSendRecv = requireExport(beamwireApi().cmdSendRecv);
    // The run takes as long as its slowest projectors; the window stays
    // painted and answering meanwhile, and the library's callbacks come back
    // to the window's thread.
    std::int32_t result = 0;
    runOffWindowThread(
        [&] { result = cmdSendRecv(static_cast<std::int32_t>(cmdSet), static_cast<std::int32_t>(kind)); });
    return result;
}

std::int16_t ChkConnectState(std::int16_t cmdKind, std::int16_t state, const std::string& ipText, std::int32_t row)
{
    std::int16_t newState = ST_FAILED;
    try {
        int msgKind = RMSG_NO_CONNECTION;
        if (settings().SettingMode != 1) {
            // The echo waits up to its time-out: off the window's thread.
            bool silent = false;
            runOffWindowThread([&] { silent = ChkPing(ipText); });
            if (silent) {
                newState = ST_NO_ANSWER;
                msgKind = RMSG_NO_CONNECTION;
            } else {
                newState = ST_FAILED;
                msgKind = RMSG_FAILED;
            }
        }
        if (state != newState)
            AddErrorMessage(msgKind, cmdKind, row);
    } catch (const std::exception&) {
        // A ping that could not be made leaves the state decided so far; the
        // run goes on with its next projector rather than end on one row.
    }
    return newState;
}

void ReloadPower(std::int16_t kind)
{
    runStatus(Runner::Power, kind);
}
void ReloadInput(std::int16_t kind)
{
    runStatus(Runner::Input, kind);
}
void ReloadMute(std::int16_t kind)
{
    runStatus(Runner::Mute, kind);
}
void ReloadLamp()
{
    runStatus(Runner::Lamp, CMD_LAMP_TIME);
}

} // namespace vanta
