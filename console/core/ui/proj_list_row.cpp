/*
 * Builds a row's cell texts from a stored projector entry; the ColNone cell stays an empty string
 * because no step assigns it.
 */
#include "console/core/ui/proj_list_row.h"

namespace vanta {

ProjListCells projListRowCells(const ProjEntry& entry, int number)
{
    ProjListCells cells;
    cells[ColTheftChk] = entry.theft == "1" ? "X" : "";
    cells[ColNo] = std::to_string(number);
    cells[ColProj] = entry.name;
    cells[ColMac] = entry.mac;
    cells[ColIp] = entry.ip;
    for (const Column c : {ColPower, ColInput, ColMute, ColLamp})
        cells[c] = "***";
    cells[ColMail] = entry.mail == "1" ? "Enable" : "Disable";
    cells[ColGroup] = entry.group;
    return cells;
}

} // namespace vanta
