// The detection ranges: ./DevRangeSetting.csv, the sixteen address ranges the
// projector search (and the library's look-up by MAC) probes by unicast in
// addition to its broadcast, and the checks the ranges window applies before
// it stores them.
//
// The file: 16 lines when the window writes it, row 0 first, CR LF, six
// fields joined by "," and never quoted:
//
//   enable flag (0, 1; 2 greyed, kept but ignored by the library),
//   octet 1, octet 2, octet 3, first host, last host
//
// The texts are written exactly as typed (leading zeros included); the library
// reads them as they stand.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

inline constexpr const char* kDevRangeFile = "./DevRangeSetting.csv";
inline constexpr int kDevRangeRows = 16;
// Text boxes of a row: txtIp1 to txtIp4 (start address), txtIp5 (last host).
inline constexpr int kDevRangeBoxes = 5;
inline constexpr int kDevRangeBoxChars = 3;

struct DevRangeRow {
    int enable = 0; // 0 not ticked, 1 ticked, 2 greyed
    std::array<std::string, kDevRangeBoxes> ip{};
    bool operator==(const DevRangeRow&) const = default;
};
using DevRangeRows = std::array<DevRangeRow, kDevRangeRows>;

// The rows as the window's load fills them: at most 16 lines, up to the end of
// the file or its first empty line. A line with fewer than six fields, or whose
// first field is not 0, 1 or 2, ends the reading there; what that line gave
// before the fault stays in its row. A missing or unreadable file gives empty
// rows. Never shows a message.
DevRangeRows ReadDevRangeSetting();

// The 16 lines the window writes for `rows`.
std::vector<std::string> DevRangeLines(const DevRangeRows& rows);

// Replaces ./DevRangeSetting.csv through ./tmp.csv, retrying the replacement
// as every data file rewrite does. False when it failed (file unchanged;
// nothing shown).
bool WriteDevRangeSetting(const DevRangeRows& rows);

// One octet as typed: true (refused) after its message box titled "Settings",
// false when acceptable. Empty, not half-width, longer than three characters
// or not all digits is refused; with `checkRange` so is a value outside 1 to
// 254.
bool CheckIPStrByParts(const std::string& text, bool checkRange);

// The box where the save's checks stopped (its message has been shown).
struct DevRangeFault {
    int row = 0;
    int box = 0; // 0 to 4: txtIp1 to txtIp5
    bool operator==(const DevRangeFault&) const = default;
};

// The save's checks of rows 0 to 15, in order: nullopt when every row may be
// stored.
std::optional<DevRangeFault> CheckDevRangeRows(const DevRangeRows& rows);

} // namespace vanta
