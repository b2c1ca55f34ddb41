// Program-wide state of the console: the idle flag and the saved refresh
// countdown, the groups with their weekly schedules, the values one window
// hands to the window it opens, the shared flags, the run blocks exchanged
// with Beamwire and the projector state tables. Everything here belongs to
// the window thread; OperateEnable keeps handlers from overlapping, so there
// is no lock.
#pragma once

#include "beamwire/beamwire.h"
#include "console/core/colours.h"
#include "console/core/ui/list_columns.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vanta {

// Rows of the tables of 201 records (index 0 to 200; 200 is a spare).
inline constexpr int kTableRows = 201;
// Projectors and groups that can exist.
inline constexpr int kMaxProjectors = 200;
inline constexpr int kMaxGroups = 200;
// Interval of the refresh-cycle timer once it runs.
inline constexpr int kCycleIntervalMs = 60000;

// ---- Groups and weekly schedules -----------------------------------------

struct DayScheInfo {
    std::string OnTime;  // "HH:MM" or empty
    std::string OffTime; // "HH:MM" or empty
    std::int16_t EnableOn = 0;
    std::int16_t EnableOff = 0;
    bool OnPending = true;
    bool OffPending = true;
};

struct GroupScheInfo {
    std::string Name;                 // empty: free row (the list ends at the first one)
    std::array<DayScheInfo, 8> Day{}; // 0 Sunday .. 6 Saturday; 7 unused
};

// A rename that stopped between its files and left ScheSetting.csv with both
// names.
struct StoppedRename {
    std::string oldName;
    std::string newName;
};

// ---- Projector state (one status group's view of a projector) -------------

struct ProjState {
    Colour lineColor = kBlack;
    std::int16_t power = 0;
    std::int16_t input = 0;
    std::int16_t mute = 0;
    std::string lampTime; // at most 6 characters
    std::int16_t lampState = 0;

    // The value a registered row starts with: black, no value yet.
    static ProjState startValue()
    {
        ProjState s;
        s.power = s.input = s.mute = s.lampState = -1;
        return s;
    }
    bool operator==(const ProjState&) const = default;
};

struct ProjInfo {
    ProjState prev;
    ProjState cur;
};

// Status groups: index into LampChkList.
enum LampChkGroup : int { LAMP_CHK_POWER = 0, LAMP_CHK_INPUT = 1, LAMP_CHK_MUTE = 2, LAMP_CHK_LAMP = 3 };
inline constexpr int kLampChkGroups = 4;
inline constexpr int kLampChkSlots = BW_MAX_DEVICES; // 200

struct LampChkInfo {
    LampLifeStatus prev;
    LampLifeStatus cur;
};

struct LastStatusInfo {
    bool used = false;
    XportEntry dev{};
    std::int32_t status = 0;
};

// ---- The whole state -----------------------------------------------------

struct ConsoleState {
    ConsoleState();

    // Idle flag: true while no operation runs.
    bool OperateEnable = true;
    // CntCycle as it was when StopTimerCycle last ran.
    std::int16_t SavedCntCycle = 0;

    std::array<GroupScheInfo, kTableRows> GroupScheTbl{};
    // The renames of this run that stopped between their files, oldest
    // first: the group window names them when it refuses a rename. Nothing in
    // the files says which two names a stopped rename left, so a restart
    // forgets them.
    std::vector<StoppedRename> stoppedRenames;

    // Hand-over values between windows.
    std::int16_t GroupSetMode = 0;
    std::int16_t ProjSetMode = 0;
    std::int16_t RetGroupNameFlag = 0;
    std::string RetGroupName;
    bool JoinGroupOK = false;
    std::int16_t ReDispTopIndex = 0;
    std::int32_t ReDispScrollPos = 0;
    std::int16_t ReDispSelIndex = 0;
    std::string InputPassword;
    std::int32_t PasswordCancel = 0;

    // Shared flags.
    bool SubclassFlag = false;
    bool FirstReload = true;
    bool MuteNotReady = false;
    bool PopupMenuOpen = false;
    std::array<bool, kColumnCount> SortAscFlag{}; // by column number

    // The run blocks exchanged with Beamwire (entry i describes device i).
    XportInfo xportInfo{};
    IssueList issueList{};

    // Projector state tables, index = row (0-based line of ProjSetting.csv).
    std::array<ProjInfo, kTableRows> ProjInfoTbl{};
    std::array<ProjState, kTableRows> PrevStateBak{};
    std::array<ProjState, kTableRows> CurStateBak{};
    std::array<LampChkInfo, kLampChkGroups> LampChkList{};
    std::array<LastStatusInfo, kMaxProjectors> LastStatusTbl{};
};

// The console's one state. Constructed with the start-up values.
ConsoleState& state();

// Puts every value back to its start-up value (start-up and tests).
void resetConsoleState();

// Start-up values of single tables (also used by the projector search and
// projector deletion).
void initProjInfoTbl(std::array<ProjInfo, kTableRows>& tbl);
void resetLampLifeStatus(LampLifeStatus& block);
void initLampChkList(std::array<LampChkInfo, kLampChkGroups>& list);
void initGroupScheTbl(std::array<GroupScheInfo, kTableRows>& tbl);

// ---- Operations on the tables --------------------------------------------

// Copies every slot's cur to prev and empties cur (number -1, code 0); done
// at the start of every runner of the group.
void RotateLampChkList(int group);
// The same for one slot, only when that slot holds a warning (cur.code not 0
// and cur.number not -1).
void RotateLampChkSlot(int group, int slot);
// Slot of the cur block whose number equals `row`; -1 for row -1, a group
// outside the four, or no slot.
int GetLampChkListIndex(int group, int row);
// A projector deleted from row `row`: the ProjInfoTbl, PrevStateBak and
// CurStateBak records of the following projector rows move up by one and the
// freed last projector row gets the start-up values (the spare record 200 is
// left alone).
void delProjInfoRow(int row);
// Removes a deleted projector's row from all four groups and renumbers the
// higher rows, in the current and the previous block each by its own slots.
void DelLampChkInfo(int row);

// Stores the outcome of the power query just run (the run list as read back
// from the library) into LastStatusTbl: row k := run-list entry k.
void SaveLastStatus();
// Status of the projector whose MAC text equals `mac` exactly (all 20
// characters), scanning from row 0 and stopping at the first unused row.
// false when not found.
bool findLastStatus(const char* mac, std::int32_t& status);

} // namespace vanta
