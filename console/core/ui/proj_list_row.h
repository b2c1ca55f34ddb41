// The columns of the projector list and the texts a projector's row starts
// with there. The main window builds its rows from the projector file and the
// projector window adds the row of a projector it has just stored; both write
// the same cells.
#pragma once

#include "console/core/files/proj_file.h"

#include <array>
#include <string>

namespace vanta {

// The list's columns by number; column 0 has no text.
inline constexpr int kColumnCount = 12;
enum Column : int {
    ColNone = 0,
    ColTheftChk = 1,
    ColNo = 2,
    ColProj = 3,
    ColMac = 4,
    ColIp = 5,
    ColPower = 6,
    ColInput = 7,
    ColMute = 8,
    ColLamp = 9,
    ColMail = 10,
    ColGroup = 11
};

// One cell per column.
using ProjListCells = std::array<std::string, kColumnCount>;

// The row of `entry` at list position `number`: the theft mark "X" when theft
// is "1", the number, name, MAC, IP, the four states "***" until a run fills
// them in, "Enable" when mail is "1" else "Disable", the group.
ProjListCells projListRowCells(const ProjEntry& entry, int number);

} // namespace vanta
