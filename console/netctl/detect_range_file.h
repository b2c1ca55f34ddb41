// The detection ranges: ./DevRangeSetting.csv, the sixteen address ranges the
// projector search (and the library's look-up by MAC) probes by unicast in
// addition to its broadcast, and the checks the ranges window applies before
// it stores them.
//
// The window reads the file only as the library's search reads it
// (readDevRangeFile, console/core/files/dev_range_setting.h): what the search
// does not read (a link, a folder, a special file, a name that cannot be
// looked up, a file the console may not read, a line longer than 1023
// characters) the window does not show either. It says so as it opens, and
// its save never replaces ranges it did not read; the projector search and
// the IP set-up's not-found message say so too.
//
// The file: 16 lines when the window writes it, row 0 first, CR LF, six
// fields joined by "," and never quoted:
//
//   enable flag (0, 1; 2 greyed, kept but ignored by the library),
//   octet 1, octet 2, octet 3, first host, last host
//
// The texts are written exactly as typed (leading zeros included); the library
// reads them as they stand. A line the operator did not touch in the window is
// written back exactly as it was read when the library's search reads it
// exactly as the window shows its row (a note after the sixth field, say);
// any other line is written in the row's plain form, so a row shown ticked is
// always one the search probes.
#pragma once

#include "console/core/files/csv.h"
#include "console/core/files/dev_range_setting.h"
#include "platform/dev_range_text.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

// Text boxes of a row: txtIp1 to txtIp4 (start address), txtIp5 (last host).
inline constexpr int kDevRangeBoxes = 5;
inline constexpr int kDevRangeBoxChars = 3;

struct DevRangeRow {
    int enable = 0; // 0 not ticked, 1 ticked, 2 greyed
    std::array<std::string, kDevRangeBoxes> ip{};
    bool operator==(const DevRangeRow&) const = default;
};
using DevRangeRows = std::array<DevRangeRow, platform::kRangeRows>;

// The file as the window's load found it: what stood under the name, each
// row as its boxes show it, and the line of each row read whole, to be
// written back unchanged while the row stays as it was shown and the library
// reads the line as the row shows it.
struct DevRangeLoad {
    DevRangeFile file;
    DevRangeRows rows{};
    std::array<std::optional<std::string>, platform::kRangeRows> lines{};
};

// The rows as the window's load fills them: the first 16 lines, one line to a
// row, each cut into its fields exactly as the library's search cuts it (up
// to its first NUL, blanks before a field skipped: platform/dev_range_text.h).
// A line that gives fewer than six fields (an empty one gives none) fills its
// row with what it gave and the reading goes on, as the search's does, so
// every range the search probes shows in its row and the next OK keeps it.
// The first field is read as a whole number (blanks and a sign around its
// digits allowed, so "01" and " 1" tick the row); any other flag shows the
// row not ticked, as the search passes such a line over. Each octet field
// shows as devRangeBoxText gives it. Only a line of six fields is kept to be
// written back, and then up to its NUL. A missing file, and one the search
// does not read, give empty rows. Never shows a message.
DevRangeLoad loadDevRangeSetting();

// The text a box shows for an octet field of the file: the field as it stands
// when a box could hold it as typed (at most three digits, or empty);
// otherwise, when it is a whole number whose value fits a box, that value
// ("0010" and " 10" show 10); otherwise the field whole, so the save's
// checks see and refuse what is really there instead of a cut of it.
std::string devRangeBoxText(const std::string& field);

// The 16 lines the window writes for `rows`: a row equal to the row `loaded`
// showed for a line read whole gives that line unchanged when the library
// reads the line exactly as that row (the same flag text and the same five
// octet texts); any other row gives its flag and box texts.
std::vector<std::string> devRangeLines(const DevRangeRows& rows, const DevRangeLoad* loaded = nullptr);

// Replaces ./DevRangeSetting.csv through ./tmp.csv, retrying the replacement
// as every data file rewrite does, unless that would replace ranges the
// window did not read: while the file is not read now (DevRangeFile::notRead),
// or when `loaded` found it not read and anything stands there now. False
// when the file was not replaced (it is unchanged; nothing shown).
bool writeDevRangeSetting(const DevRangeRows& rows, const DevRangeLoad& loaded);

// The message the window shows as it opens when `loaded` found a file the
// search does not read, in the language of `langKind`: what stands there,
// that the window cannot show its ranges and the search does not read it,
// and what to do.
std::string devRangeNotReadMessage(const DevRangeLoad& loaded, int langKind);

// The message of a save that did not replace the file, in the language of
// `langKind`: for a file not read (now, or when the window opened), what
// stands there and what to do before saving again, or before opening the
// window again where there are ranges it must read first; otherwise the plain
// "Error".
std::string devRangeSaveFailedMessage(const DevRangeLoad& loaded, int langKind);

// One octet as typed: true (refused) after its message box titled "Settings",
// false when acceptable. Empty, not half-width, longer than three characters
// or not all digits is refused; with `checkRange` so is a value outside 1 to
// 254.
bool CheckIPStrByParts(const std::string& text, bool checkRange);

// The box where the save's checks stopped (its message has been shown).
struct DevRangeFault {
    std::size_t row = 0;
    int box = 0; // 0 to 4: txtIp1 to txtIp5
    bool operator==(const DevRangeFault&) const = default;
};

// The save's checks of rows 0 to 15, in order: nullopt when every row may be
// stored.
std::optional<DevRangeFault> checkDevRangeRows(const DevRangeRows& rows);

} // namespace vanta
