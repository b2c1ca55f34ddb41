/*
 * Runs the remote-controller window's commands against the shared issue list. At the opening, load
 * queries the input terminals of each selected projector inside an operation frame, keeps each
 * entry's masks and ORs them into one set that decides which input buttons are enabled. Each later
 * button press goes through run, which blocks re-entry, and then work, which rebuilds the run
 * lists, puts the kept masks back and calls the status runners for that command. A load that fails
 * leaves eventEnable_ false, so every later run returns at once.
 */
#include "console/netctl/remote_commands.h"

#include "console/core/console_state.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/operation_frame.h"
#include "console/core/runs/refresh_cycle.h"
#include "console/core/runs/status_runners.h"
#include "console/core/runs/window_wait.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
#include "console/netctl/remote_ctrl_texts.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace vanta {

namespace {

// Where an input button's enable bit sits: the index into the combined masks and the bit within
// that mask.
struct InputBit {
    int mask;
    int bit;
};
// One entry per InputButton in enum order; for example, Video is bit 0 of mask 2 and Network is
// bit 0 of mask 5. Masks 0 and 4 enable no button.
constexpr std::array<InputBit, kInputButtons> kInputBits{{{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {5, 0}}};

// The command number a button runs (Get Status starts with the power
// status).
std::int16_t cmdOf(RemoteCommand c)
{
    // GetAllState and any value not listed here fall back to the power status query; work runs the
    // other Get Status queries itself.
    switch (c) {
    case RemoteCommand::PowerOn: return CMD_POWER_ON;
    case RemoteCommand::PowerOff: return CMD_POWER_OFF;
    case RemoteCommand::InputComp1: return CMD_INPUT_COMPUTER1;
    case RemoteCommand::InputComp2: return CMD_INPUT_COMPUTER2;
    case RemoteCommand::InputVideo: return CMD_INPUT_VIDEO;
    case RemoteCommand::InputSVideo: return CMD_INPUT_SVIDEO;
    case RemoteCommand::InputDigital1: return CMD_INPUT_DIGITAL1;
    case RemoteCommand::InputDigital2: return CMD_INPUT_DIGITAL2;
    case RemoteCommand::InputNetwork: return CMD_INPUT_NETWORK;
    case RemoteCommand::MuteAVOn: return CMD_MUTE_ON;
    case RemoteCommand::MuteAVOff: return CMD_MUTE_OFF;
    case RemoteCommand::GetAllState:
    default: return CMD_POWER_STATUS;
    }
}

} // namespace

std::array<bool, kInputButtons> SetInputBtnEnable(const TerminalMasks& combined)
{
    std::array<bool, kInputButtons> enabled{};
    for (int i = 0; i < kInputButtons; ++i) {
        const InputBit b = kInputBits[static_cast<std::size_t>(i)];
        // Example: combined[2] = 3 enables Video (bit 0) and S-Video (bit 1); combined[3] = 2
        // enables Digital 2 only.
        enabled[static_cast<std::size_t>(i)] = ((combined[static_cast<std::size_t>(b.mask)] >> b.bit) & 1) != 0;
    }
    return enabled;
}

std::string progressText(RemoteCommand command, int langKind)
{
    const RemoteProgressTexts& t = remoteCtrlTexts(langKind).progress;
    // An unlisted command gets the Get Status text, the same fallback as cmdOf.
    switch (command) {
    case RemoteCommand::PowerOn: return std::string(t.powerOn);
    case RemoteCommand::PowerOff: return std::string(t.powerOff);
    case RemoteCommand::InputComp1: return std::string(t.inputComp1);
    case RemoteCommand::InputComp2: return std::string(t.inputComp2);
    case RemoteCommand::InputVideo: return std::string(t.inputVideo);
    case RemoteCommand::InputSVideo: return std::string(t.inputSVideo);
    case RemoteCommand::InputDigital1: return std::string(t.inputDigital1);
    case RemoteCommand::InputDigital2: return std::string(t.inputDigital2);
    case RemoteCommand::InputNetwork: return std::string(t.inputNetwork);
    case RemoteCommand::MuteAVOn: return std::string(t.muteAVOn);
    case RemoteCommand::MuteAVOff: return std::string(t.muteAVOff);
    case RemoteCommand::GetAllState:
    default: return std::string(t.getAllState);
    }
}

RemoteSession::RemoteSession(std::function<bool()> rebuild) : rebuild_(std::move(rebuild))
{
}

TerminalMasks RemoteSession::GetInputTerminal()
{
    ConsoleState& s = state();
    IssueList& list = s.issueList;
    const int count = std::min<int>(list.count, BW_MAX_DEVICES);
    // Each entry's status is refreshed from the last status recorded for its device's MAC. An
    // entry whose device index is out of range, or that has no recorded status, gets status 0 and
    // newSystem -1.
    for (int i = 0; i < count; ++i) {
        IssueEntry& e = list.entries[i];
        std::int32_t status = 0;
        const int dev = e.xportIndex;
        if (dev >= 0 && dev < BW_MAX_DEVICES && findLastStatus(s.xportInfo.entries[dev].mac, status)) {
            e.status = status;
        } else {
            e.status = 0;
            e.newSystem = -1;
        }
    }
    // The list goes to the library in command mode, the terminal list command runs, and the list
    // is read back with each entry's terminals filled in; the three calls depend on this order.
    list.mode = ISSUE_MODE_COMMAND;
    requireExport(beamwireApi().setDataIssueList)(&list);
    RunCmdSendRecv(settings().CmdKind, CMD_TERMINAL_LIST);
    requireExport(beamwireApi().getDataIssueList)(&list);

    TerminalMasks combined{};
    // masks_ is rebuilt on every query with one set per entry, so restoreMasks can later hand back
    // exactly these values.
    masks_.assign(static_cast<std::size_t>(count), TerminalMasks{});
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 6; ++k) {
            masks_[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = list.entries[i].terminals[k];
            // Mask 0 is kept per entry but left out of the combined set, which no button reads.
            // Example: entries with terminals[1] of 1 and 2 give combined[1] = 3.
            if (k >= 1)
                combined[static_cast<std::size_t>(k)] |= list.entries[i].terminals[k];
        }
    }
    return combined;
}

std::array<bool, kInputButtons> RemoteSession::load()
{
    std::array<bool, kInputButtons> enabled{};
    // Every button starts enabled. When the frame cannot start or the query throws, all buttons
    // stay enabled while the session stays inert.
    enabled.fill(true);
    OperationOptions o = OperationOptions::command();
    o.showDone = false; // the load writes nothing to the status bar
    OperationFrame frame(o);
    // A frame that did not start returns before the query, leaving eventEnable_ false.
    if (!frame)
        return enabled;
    try {
        enabled = SetInputBtnEnable(GetInputTerminal());
        // Only a query that finished arms the session for run.
        eventEnable_ = true;
    } catch (const std::exception&) {
        // Inert: the commands of this opening do nothing; the frame still
        // gives back the pointer, the idle flag and the cycle.
    }
    return enabled;
}

void RemoteSession::restoreMasks()
{
    IssueList& list = state().issueList;
    const int count = std::min<int>(list.count, BW_MAX_DEVICES);
    // Only entries present both in the current list and in masks_ are copied. If the list grew
    // since the opening, its extra entries keep their terminals as they are.
    for (int i = 0; i < count && i < static_cast<int>(masks_.size()); ++i)
        std::memcpy(list.entries[i].terminals, masks_[static_cast<std::size_t>(i)].data(),
                    sizeof list.entries[i].terminals);
}

void RemoteSession::work(RemoteCommand command)
{
    // A scheduled group command may have rebuilt the run lists meanwhile:
    // the selection and the masks read at the opening come back first.
    rebuild_();
    // This comes after rebuild_, so the masks read at the opening are what the runners see.
    restoreMasks();
    IssueList& list = state().issueList;
    // Get Status runs in status mode; every other button runs in command mode.
    list.mode = command == RemoteCommand::GetAllState ? ISSUE_MODE_STATUS : ISSUE_MODE_COMMAND;
    const std::int16_t cmd = cmdOf(command);
    switch (command) {
    case RemoteCommand::PowerOn:
    case RemoteCommand::PowerOff: ReloadPower(cmd); break;
    case RemoteCommand::MuteAVOn:
    case RemoteCommand::MuteAVOff: ReloadMute(cmd); break;
    case RemoteCommand::GetAllState:
        ReloadPower(CMD_POWER_STATUS);
        ReloadInput(CMD_INPUT_STATUS);
        // The window keeps painting during the pause, as in a refresh.
        waitOffWindowThread(std::chrono::milliseconds(kMuteQueryPauseMs));
        ReloadMute(CMD_MUTE_STATUS);
        ReloadLamp();
        break;
    // Every input button ends up here, with the input command cmdOf gives it.
    default: ReloadInput(cmd); break;
    }
}

void RemoteSession::run(RemoteCommand command)
{
    // Returns without a word while the console is busy, while a run of this session is still
    // going, or after a failed load.
    if (!state().OperateEnable || !eventEnable_)
        return;
    const int lang = settings().LangKind;
    OperationOptions o = OperationOptions::command(progressText(command, lang));
    o.showDone = false; // "Done" only when the work went through
    OperationFrame frame(o);
    // Cleared before the work, so a click handled during the runners or processPendingEvents
    // cannot start a second command. It is set again after the status text, whatever the outcome.
    eventEnable_ = false;
    bool ok = true;
    try {
        work(command);
    } catch (const std::exception&) {
        ok = false;
    }
    mainWindow().processPendingEvents();
    mainWindow().setStatusText(ok ? pickLang(lang, kDoneJp, kDoneEn) : pickLang(lang, kErrorJp, kErrorEn));
    eventEnable_ = true;
}

bool RemoteSession::exitAllowed()
{
    // Exit depends only on the console being idle, not on this session's own flag.
    return state().OperateEnable;
}

} // namespace vanta
