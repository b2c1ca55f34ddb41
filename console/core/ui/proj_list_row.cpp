#include "console/core/ui/proj_list_row.h"

namespace vanta {

ProjListCells projListRowCells(const ProjEntry& entry, int number)
{
    ProjListCells cells;
    cells[1] = entry.theft == "1" ? "X" : "";
    cells[2] = std::to_string(number);
    cells[3] = entry.name;
    cells[4] = entry.mac;
    cells[5] = entry.ip;
    for (std::size_t c = 6; c <= 9; ++c)
        cells[c] = "***";
    cells[10] = entry.mail == "1" ? "Enable" : "Disable";
    cells[11] = entry.group;
    return cells;
}

} // namespace vanta
