// The builders of the run blocks: every registered projector, one group, or
// the rows selected in the list become the device list (XportInfo) and the
// command run list (IssueList) of the next run. Entry i of the run list always
// describes device i, both counts agree, and number = file row + 1.
//
// The builders for a run (all projectors, the selected rows) fill only the
// projector part of each entry: the answers and input terminal masks that an
// input terminal query left in the run list stay. The group builder starts
// from cleared lists. A damaged line ends a build with the error message; the
// projectors read before it stay in the lists and go to the library, so the
// device list there always matches the run list's entries.
#pragma once

#include "beamwire/beamwire.h"

#include <functional>
#include <string>
#include <vector>

namespace vanta {
struct GroupScheInfo;
}

namespace vanta {

// Calls `visit(row, fields)` for the lines of ./ProjSetting.csv in order, as
// readDataLines reads them for kProjTableKind: rows 0 to 200, up to the first
// empty line. `visit` returns false to stop. Throws std::runtime_error when
// the file is missing or cannot be read.
void forEachProjectorLine(const std::function<bool(int row, const std::vector<std::string>& fields)>& visit);

// Device count 0, run list count/next/busy 0, mode `mode`; every entry's
// texts blank and numbers 0.
void clearRunBlocks(XportInfo& xport, IssueList& issues, int mode);

// Entry j of both lists from a projector line (fields 1 MAC, 2 IP) and its
// file row; the entry's status is preset from LastStatusTbl (0 when the MAC is
// not there), newSystem -1. Throws std::out_of_range when the line has fewer
// than three fields.
void fillDeviceEntry(XportInfo& xport, IssueList& issues, int j, const std::vector<std::string>& fields, int row);

// Every registered projector (mode ISSUE_MODE_STATUS). True when the file is
// missing (both lists and the library left as they were) or holds no
// projector; false after a damaged line. The device list goes to the library.
bool SetAllProjInfo();

// The projectors whose rows are selected, given by the MAC texts of those rows
// in list order (top to bottom). True when nothing is selected (the device
// list is then empty, the run list keeps its count and nothing goes to the
// library); the run list's mode is left to the caller.
bool ChkSelectProjList(const std::vector<std::string>& selectedMacs);

// The projectors of one group, for its scheduled power command. Without the
// projector file the lists are left empty, so the command reaches nobody.
void SetGroupProjInfo(const GroupScheInfo& group);

} // namespace vanta
