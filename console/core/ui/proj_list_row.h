// The texts a projector's row starts with in the projector list. The main
// window builds its rows from the projector file and the projector window adds
// the row of a projector it has just stored; both write the same cells.
#pragma once

#include "console/core/files/proj_file.h"

#include <array>
#include <string>

namespace vanta {

// Cells 0 to 11 as the list numbers its columns; cell 0 has no text.
inline constexpr int kProjListCells = 12;
using ProjListCells = std::array<std::string, kProjListCells>;

// The row of `entry` at list position `number`: 1 the theft mark "X" when
// theft is "1", 2 the number, 3 name, 4 MAC, 5 IP, 6 to 9 the states, "***"
// until a run fills them in, 10 "Enable" when mail is "1" else "Disable", 11
// group.
ProjListCells projListRowCells(const ProjEntry& entry, int number);

} // namespace vanta
