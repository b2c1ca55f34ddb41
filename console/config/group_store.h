// The groups in memory: GroupScheTbl as the group window stores, loads and
// removes them, and the pending flags the schedule runner reads.
//
// Groups occupy slots 0 upwards without gaps, in the order of ScheSetting.csv;
// the first slot with an empty name ends the list. At most 200 groups (slots
// 0 to 199); slot 200 stays empty and is the end marker a removal copies down.
#pragma once

#include "console/config/sche_file.h"
#include "console/core/console_state.h"
#include "platform/clock.h"

#include <array>
#include <optional>
#include <string>

namespace vanta {

using GroupScheTable = std::array<GroupScheInfo, kTableRows>;

// Writes the edited group into the table, taken at the wall-clock reading
// `now`: the slot of `oldName` (empty for a new group), or else the first free
// slot, gets `newName` and the week's times and flags. Today's pending flags
// say whether a time may still fire today: a disabled time stays pending, an
// enabled one is pending when it is not earlier than now (saved in its own
// minute or before it); the other weekdays are pending. The slot, or -1 when
// all 200 slots are taken.
int StoreGroupSche(GroupScheTable& table, const std::string& oldName, const std::string& newName,
                   const WeekScheEdit& week, const platform::WallTime& now);

// Takes group `name` out of the table; the groups after it move up one slot
// and keep their order and pending flags.
void RemoveGroupSche(GroupScheTable& table, const std::string& name);

// Copies slot i + 1 into slot i (name, times, flags, pending flags); nothing
// for the last slot.
void ShiftGroupSche(GroupScheTable& table, int i);

// The week of group `name` (the first slot holding it) as the group window
// edits it; hours and minutes read back from "HH:MM" and clamped into range,
// flags 1 or 0. nullopt when no slot holds the name.
std::optional<WeekScheEdit> LoadGroupSche(const GroupScheTable& table, const std::string& name);

} // namespace vanta
