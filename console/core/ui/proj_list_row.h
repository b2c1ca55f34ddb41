// The texts a projector's row starts with in the projector list. The main
// window builds its rows from the projector file and the projector window adds
// the row of a projector it has just stored; both write the same cells.
#pragma once

#include "console/core/files/proj_file.h"
#include "console/core/ui/list_columns.h"

#include <array>
#include <string>

namespace vanta {

// One cell per column.
using ProjListCells = std::array<std::string, kColumnCount>;

// The row of `entry` at list position `number`: the theft mark "X" when theft
// is "1", the number, name, MAC, IP, the four states "***" until a run fills
// them in, "Enable" when mail is "1" else "Disable", the group.
ProjListCells projListRowCells(const ProjEntry& entry, int number);

} // namespace vanta
