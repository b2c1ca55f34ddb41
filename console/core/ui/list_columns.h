// The projector list's columns by number: the one numbering the list's cells
// (proj_list_row), its keys, widths and captions (console/main/main_texts.h),
// its painting (console/main/projector_list.cpp) and its sort flags
// (SortAscFlag in console_state.h) all count by, sized by kColumnCount.
#pragma once

namespace vanta {

// Column 0 has no text.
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
inline constexpr int kColumnCount = ColGroup + 1;

} // namespace vanta
