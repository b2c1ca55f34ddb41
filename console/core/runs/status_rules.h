// What one run outcome means for the console: the value a projector's field
// finally keeps, its row's text colour, and whether a line goes to the log and
// the error message window. The rules report a failure once, when it first
// shows, and - within one status refresh (power, input, mute, lamp) - not
// again when the previous query of the same refresh already reported it.
//
// Each rule works on entry `index` of the console's run list, as read back
// from the library, after the runner has stored the outcome in the entry's
// row (cur holds the outcome, prev the state before the run). Throws
// std::out_of_range for an entry that names no row or device.
#pragma once

#include <cstdint>

namespace vanta {

void applyPowerRule(std::int16_t kind, int index);
void applyInputRule(std::int16_t kind, int index);
void applyMuteRule(std::int16_t kind, int index);
void applyLampRule(int index);

// Row of ProjInfoTbl for a run-list entry's number (number - 1); throws
// std::out_of_range when it lies outside the table.
int rowOfNumber(std::int32_t number);

} // namespace vanta
