/*
 * Builds the console's one state object with its start-up values and runs the table operations on
 * it. These operations rotate the lamp-check blocks, find a row's slot, shift rows when a
 * projector is deleted, and keep the last power-query outcome for lookup by MAC. Every operation
 * reaches the tables through state(), so all of them act on the single instance that
 * resetConsoleState overwrites. Each status group keeps a previous and a current block of slots,
 * and an empty slot holds number -1 and code 0.
 */
#include "console/core/console_state.h"

#include "console/core/texts.h"

#include <cstring>

namespace vanta {

void initProjInfoTbl(std::array<ProjInfo, kTableRows>& tbl)
{
    // Cleared first, then the projector rows get "no value yet"; the spare
    // record keeps its cleared value.
    tbl.fill(ProjInfo{});
    // Only rows 0 to 199 get the start value; row 200 stays a default ProjInfo with black and zero
    // values.
    for (int row = 0; row < kMaxProjectors; ++row) {
        tbl[static_cast<std::size_t>(row)].prev = ProjState::startValue();
        tbl[static_cast<std::size_t>(row)].cur = ProjState::startValue();
    }
}

void resetLampLifeStatus(LampLifeStatus& block)
{
    for (int s = 0; s < kLampChkSlots; ++s) {
        block.number[s] = -1;
        block.code[s] = 0;
    }
}

void initLampChkList(std::array<LampChkInfo, kLampChkGroups>& list)
{
    for (LampChkInfo& info : list) {
        resetLampLifeStatus(info.prev);
        resetLampLifeStatus(info.cur);
    }
}

void initGroupScheTbl(std::array<GroupScheInfo, kTableRows>& tbl)
{
    tbl.fill(GroupScheInfo{});
}

ConsoleState::ConsoleState()
{
    // Every column starts out sorting ascending.
    SortAscFlag.fill(true);
    initGroupScheTbl(GroupScheTbl);
    initProjInfoTbl(ProjInfoTbl);
    initLampChkList(LampChkList);
}

ConsoleState& state()
{
    // Function-local static: it is built on the first call, so the tables hold their start-up
    // values before any use.
    static ConsoleState s;
    return s;
}

void resetConsoleState()
{
    // Assigning a freshly constructed ConsoleState gives every field its constructor value again,
    // while references already taken from state() stay valid.
    state() = ConsoleState{};
}

namespace {

bool validGroup(int group)
{
    return group >= 0 && group < kLampChkGroups;
}
bool validSlot(int slot)
{
    return slot >= 0 && slot < kLampChkSlots;
}

void rotateSlot(LampChkInfo& info, int s)
{
    // The current values move to prev before cur is emptied; the other order would lose them.
    info.prev.number[s] = info.cur.number[s];
    info.prev.code[s] = info.cur.code[s];
    info.cur.number[s] = -1;
    info.cur.code[s] = 0;
}

} // namespace

void RotateLampChkList(int group)
{
    if (!validGroup(group))
        return;
    LampChkInfo& info = state().LampChkList[static_cast<std::size_t>(group)];
    for (int s = 0; s < kLampChkSlots; ++s)
        rotateSlot(info, s);
}

void RotateLampChkSlot(int group, int slot)
{
    if (!validGroup(group) || !validSlot(slot))
        return;
    LampChkInfo& info = state().LampChkList[static_cast<std::size_t>(group)];
    // A slot that is empty, or has only one of its two values set, keeps both blocks unchanged.
    if (info.cur.code[slot] != 0 && info.cur.number[slot] != -1)
        rotateSlot(info, slot);
}

int GetLampChkListIndex(int group, int row)
{
    // An empty slot holds number -1, so row -1 would otherwise find it.
    if (row == -1 || !validGroup(group))
        return -1;
    const LampChkInfo& info = state().LampChkList[static_cast<std::size_t>(group)];
    // Returns the lowest slot whose current number matches.
    for (int s = 0; s < kLampChkSlots; ++s) {
        if (info.cur.number[s] == row)
            return s;
    }
    return -1;
}

void delProjInfoRow(int row)
{
    if (row < 0 || row >= kMaxProjectors)
        return;
    ConsoleState& s = state();
    // Example: deleting row 3 copies 4 to 3, 5 to 4 and so on up to 199 to 198, and the loop stops
    // there because r + 1 must stay below 200.
    for (int r = row; r + 1 < kMaxProjectors; ++r) {
        const auto to = static_cast<std::size_t>(r);
        s.ProjInfoTbl[to] = s.ProjInfoTbl[to + 1];
        s.PrevStateBak[to] = s.PrevStateBak[to + 1];
        s.CurStateBak[to] = s.CurStateBak[to + 1];
    }
    const auto last = static_cast<std::size_t>(kMaxProjectors - 1);
    s.ProjInfoTbl[last] = ProjInfo{ProjState::startValue(), ProjState::startValue()};
    s.PrevStateBak[last] = ProjState::startValue();
    s.CurStateBak[last] = ProjState::startValue();
}

void DelLampChkInfo(int row)
{
    // The previous block is cleared and renumbered by its own numbers: after a
    // rotation its slots need not hold the rows of the current block.
    const auto remove = [row](LampLifeStatus& block) {
        for (int s = 0; s < kLampChkSlots; ++s) {
            if (block.number[s] == row) {
                block.number[s] = -1;
                block.code[s] = 0;
                break;
            }
        }
        // Example: when row 5 is deleted, a slot numbered 7 becomes 6, while empty slots (-1) lie
        // below any row of 0 or more and stay -1.
        for (int s = 0; s < kLampChkSlots; ++s) {
            if (block.number[s] > row)
                block.number[s] -= 1;
        }
    };
    for (int group = 0; group < kLampChkGroups; ++group) {
        LampChkInfo& info = state().LampChkList[static_cast<std::size_t>(group)];
        remove(info.cur);
        remove(info.prev);
    }
}

void SaveLastStatus()
{
    ConsoleState& s = state();
    // Rows at or beyond list.count stay unused, which ends the scan in findLastStatus there.
    for (LastStatusInfo& row : s.LastStatusTbl)
        row.used = false;
    const IssueList& list = s.issueList;
    const XportInfo& devices = s.xportInfo;
    // A count beyond the table, or an entry naming a device that is not in the
    // list, is a fault of the caller: report it and keep what was stored.
    if (list.count < 0 || list.count > kMaxProjectors) {
        showErrorSettings();
        return;
    }
    for (int k = 0; k < list.count; ++k) {
        const IssueEntry& entry = list.entries[k];
        if (entry.xportIndex < 0 || entry.xportIndex >= BW_MAX_DEVICES) {
            showErrorSettings();
            return;
        }
        LastStatusInfo& row = s.LastStatusTbl[static_cast<std::size_t>(k)];
        row.dev = devices.entries[entry.xportIndex];
        row.status = entry.status;
        row.used = true;
    }
}

bool findLastStatus(const char* mac, std::int32_t& status)
{
    if (mac == nullptr)
        return false;
    for (const LastStatusInfo& row : state().LastStatusTbl) {
        // Rows are filled from 0 without gaps, so the first unused row marks the end of the stored
        // outcome.
        if (!row.used)
            break;
        // Compares at most BW_MAC_FIELD characters and returns the first matching row's status.
        if (std::strncmp(row.dev.mac, mac, BW_MAC_FIELD) == 0) {
            status = row.status;
            return true;
        }
    }
    return false;
}

} // namespace vanta
