#include "console/core/runs/status_rules.h"

#include "console/core/console_state.h"
#include "console/core/runs/error_log.h"
#include "console/core/runs/status_runners.h"
#include "platform/codepage.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace vanta {
namespace {

using Field = std::int16_t ProjState::*;

bool isInputSetKind(int kind)
{
    return kind >= CMD_INPUT_COMPUTER1 && kind <= CMD_INPUT_NETWORK;
}
bool isMuteSetKind(int kind)
{
    return kind == CMD_MUTE_ON || kind == CMD_MUTE_OFF;
}

const IssueEntry& entryAt(int index)
{
    if (index < 0 || index >= BW_MAX_DEVICES)
        throw std::out_of_range("run-list entry");
    return state().issueList.entries[index];
}

ProjInfo& infoOf(int row)
{
    return state().ProjInfoTbl.at(static_cast<std::size_t>(row));
}

// The entry's device address as the ping takes it.
std::string ipTextOf(const IssueEntry& entry)
{
    if (entry.xportIndex < 0 || entry.xportIndex >= BW_MAX_DEVICES)
        throw std::out_of_range("device index");
    const char* raw = state().xportInfo.entries[entry.xportIndex].ipText;
    return std::string(raw, strnlen(raw, BW_IP_TEXT_FIELD));
}

const LampChkInfo& group(int g)
{
    return state().LampChkList.at(static_cast<std::size_t>(g));
}

// Slot `index` of group g holds a lamp warning that the previous run of the
// group did not have.
bool newWarning(int g, int index)
{
    const LampChkInfo& info = group(g);
    return info.cur.code[index] == ST_LAMP_WARNING && info.prev.code[index] != ST_LAMP_WARNING;
}

// The current lamp-check codes of two groups differ in slot `index`: the
// previous query of the refresh saw the warning differently, so it has not
// reported it yet.
bool slotsDiffer(int g1, int g2, int index)
{
    return group(g1).cur.code[index] != group(g2).cur.code[index];
}

void message(int msgKind, int kind, int row)
{
    AddErrorMessage(msgKind, kind, row);
}

// Send or receive error: ping the projector and colour the row by the answer
// (red: it answers, the command failed; white: it does not answer).
void pingCheck(ProjInfo& info, Field f, int kind, int row, const IssueEntry& entry, bool colour)
{
    info.cur.*f = ChkConnectState(static_cast<std::int16_t>(kind), info.prev.*f, ipTextOf(entry), row);
    if (!colour)
        return;
    if (info.cur.*f == ST_FAILED)
        info.cur.lineColor = kRed;
    else if (info.cur.*f == ST_NO_ANSWER)
        info.cur.lineColor = kWhite;
}

// The failure branches shared by the power, input and mute rules. `isSet`:
// the run was a command (it reports what it finds); a query reports only
// where `chain` says the previous query of the refresh ended differently.
void failureBranch(ProjInfo& info, Field f, int kind, int row, const IssueEntry& entry, bool isSet, bool chain,
                   bool reportNotReady)
{
    ProjState& cur = info.cur;
    const bool isNew = info.prev.*f != cur.*f;
    switch (cur.*f) {
    case ST_NOT_READY:
        if (isNew && reportNotReady)
            message(RMSG_NOT_READY, kind, row);
        break;
    case ST_LAMP_WARNING:
        if (isNew && (isSet || chain))
            message(RMSG_LAMP_WARNING, kind, row);
        break;
    case ST_FAILED:
        if (isNew) {
            if (isSet || chain)
                message(RMSG_FAILED, kind, row);
            cur.lineColor = kRed;
        }
        break;
    case ST_SENDRECV_ERROR: pingCheck(info, f, kind, row, entry, true); break;
    case ST_CONNECT_FAILED:
        cur.*f = ST_NO_ANSWER;
        cur.lineColor = kWhite;
        if (isSet && info.prev.*f != ST_NO_ANSWER)
            message(RMSG_NO_CONNECTION, kind, row);
        break;
    default: break;
    }
}

} // namespace

int rowOfNumber(std::int32_t number)
{
    const std::int64_t row = static_cast<std::int64_t>(number) - 1;
    if (row < 0 || row >= kTableRows)
        throw std::out_of_range("projector row");
    return static_cast<int>(row);
}

void applyPowerRule(std::int16_t kind, int index)
{
    const IssueEntry& entry = entryAt(index);
    const int row = rowOfNumber(entry.number);
    ProjInfo& info = infoOf(row);
    ProjState& cur = info.cur;
    cur.lineColor = kBlack;
    if (cur.power == 0 || cur.power == 1) {
        if (kind == CMD_POWER_OFF)
            cur.power = 0;
        else if (kind == CMD_POWER_ON)
            cur.power = 1;
        if (newWarning(LAMP_CHK_POWER, index))
            message(RMSG_LAMP_WARNING, kind, row);
        return;
    }
    // The power query opens a refresh: it reports every new failure itself.
    failureBranch(info, &ProjState::power, kind, row, entry, true, true, true);
}

void applyInputRule(std::int16_t kind, int index)
{
    const IssueEntry& entry = entryAt(index);
    const int row = rowOfNumber(entry.number);
    ProjInfo& info = infoOf(row);
    ProjState& cur = info.cur;
    const bool isSet = isInputSetKind(kind);
    cur.lineColor = kBlack;
    if (cur.input >= 0 && cur.input <= 6) {
        if (isSet)
            cur.input = static_cast<std::int16_t>(kind - CMD_INPUT_COMPUTER1);
        if (newWarning(LAMP_CHK_INPUT, index) && (isSet || slotsDiffer(LAMP_CHK_POWER, LAMP_CHK_INPUT, index)))
            message(RMSG_LAMP_WARNING, kind, row);
        return;
    }
    if (cur.input == ST_NO_TERMINAL) {
        // The projector lacks the terminal: the row keeps what it had.
        cur = info.prev;
        return;
    }
    failureBranch(info, &ProjState::input, kind, row, entry, isSet, cur.power != cur.input, isSet);
}

void applyMuteRule(std::int16_t kind, int index)
{
    const IssueEntry& entry = entryAt(index);
    const int row = rowOfNumber(entry.number);
    ProjInfo& info = infoOf(row);
    ProjState& cur = info.cur;
    const bool isSet = isMuteSetKind(kind);
    cur.lineColor = kBlack;
    if (cur.mute == 0 || cur.mute == 1) {
        if (kind == CMD_MUTE_ON)
            cur.mute = 0;
        else if (kind == CMD_MUTE_OFF)
            cur.mute = 1;
        if (newWarning(LAMP_CHK_MUTE, index) && (isSet || slotsDiffer(LAMP_CHK_INPUT, LAMP_CHK_MUTE, index)))
            message(RMSG_LAMP_WARNING, kind, row);
        return;
    }
    // -10 never gets here: the runner handles a mute outcome of "not ready"
    // before the rule.
    failureBranch(info, &ProjState::mute, kind, row, entry, isSet, cur.input != cur.mute, false);
}

void applyLampRule(int index)
{
    const IssueEntry& entry = entryAt(index);
    const int row = rowOfNumber(entry.number);
    ProjInfo& info = infoOf(row);
    ProjState& cur = info.cur;
    constexpr int kind = CMD_LAMP_TIME;

    const std::string answer(entry.answer, strnlen(entry.answer, BW_ANSWER_FIELD));
    if (answer.find_first_not_of(' ') != std::string::npos) {
        const std::string first6 = answer.substr(0, 6);
        cur.lampTime = platform::cp932ToUtf8(first6).value_or(first6);
        if (newWarning(LAMP_CHK_LAMP, index) && slotsDiffer(LAMP_CHK_MUTE, LAMP_CHK_LAMP, index))
            message(RMSG_LAMP_WARNING, kind, row);
        return;
    }
    if (cur.lampState != ST_LAMP_WARNING)
        cur.lampTime.clear();
    const bool isNew = info.prev.lampState != cur.lampState;
    const bool chain = cur.mute != cur.lampState;
    switch (cur.lampState) {
    case ST_NOT_READY:
        if (isNew && chain)
            message(RMSG_NOT_READY, kind, row);
        break;
    case ST_LAMP_WARNING:
        if (isNew && chain)
            message(RMSG_LAMP_WARNING, kind, row);
        break;
    case ST_FAILED:
        if (isNew && chain)
            message(RMSG_FAILED, kind, row);
        break;
    case ST_SENDRECV_ERROR: pingCheck(info, &ProjState::lampState, kind, row, entry, false); break;
    case ST_CONNECT_FAILED: cur.lampState = ST_NO_ANSWER; break;
    default: break;
    }
}

} // namespace vanta
