// The groups and their weekly power schedules in ./ScheSetting.csv, as the
// group window writes them.
//
// The file: no header, one line per group in the order the groups were added
// (at most 200), CR LF, 43 fields each written through AddCsvQuote:
//
//   0        group name
//   1 + 6d   ON hour of weekday d ("00" to "23")
//   2 + 6d   ON minute ("00" to "59")
//   3 + 6d   ON enable flag ("1" / "0")
//   4 + 6d   OFF hour      5 + 6d  OFF minute      6 + 6d  OFF enable flag
//
// with weekday d from 0 Sunday to 6 Saturday. A day with nothing entered is
// "00","00","0" for both times. The data ends at the first empty line.
// Writes go through the safe rewrite of data_file_rewrite.h; nothing here
// shows a message.
#pragma once

#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_file_rewrite.h"
#include "platform/file_fields.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vanta {

// ScheSetting.csv as the group window adds to it: 200 lines.
inline constexpr DataFileKind kScheSettingKind{.path = kScheSettingFile};
// ScheSetting.csv as everything else reads it: every line of its data,
// however many. A rename at 200 groups that stopped between its two files
// leaves both names, 201 lines, and a hand edit may leave more; a save keeps
// the count and a delete lowers it, so the group window can always bring the
// file back to 200. A rename refuses a file of more than 200 lines
// (renameGroupFiles), so renames that stop never leave more than 201. The
// start-up (ReadScheSetting) takes the groups of the first 201 lines into
// GroupScheTbl, each name once: a line whose name an earlier line holds takes
// no slot.
inline constexpr DataFileKind kScheDataKind = kScheSettingKind.everyLine();

// The group name of line `row` (from 0) of ScheSetting.csv's data: its
// field 0. The table takes its groups from the first kTableRows lines, each
// read as every data line is (SplitCsvLine): one too long to read throws
// CsvLineTooLong, one without a field std::out_of_range, and either is a
// damaged line. Of a line past them the console uses nothing but the name
// (the start-up leaves its projectors in that group, a save renames it, a
// delete removes it), read however long the line and empty when it has none:
// such a line never stops a reader or a rewrite.
std::string scheLineName(std::string_view line, std::size_t row);

// The weekdays of a line, Sunday (0) first; filefields::scheField
// (platform/file_fields.h) names the fields of each.
inline constexpr int kWeekdays = static_cast<int>(filefields::kScheDays);

// One day of the week being edited in the group window.
struct DayScheEdit {
    int HourOn = 0; // 0 to 23
    int MinOn = 0;  // 0 to 59
    int HourOff = 0;
    int MinOff = 0;
    int EnableOn = 0; // 1 enabled, 0 not
    int EnableOff = 0;
    bool operator==(const DayScheEdit&) const = default;
};

// Index 0 Sunday to 6 Saturday; index 7 is not used.
using WeekScheEdit = std::array<DayScheEdit, 8>;

// "00" to "23" / "00" to "59": the two-digit text of an hour or a minute.
std::string twoDigits(int value);

// Appends the 42 schedule fields of `week` to `fields`, Sunday first. Stops at
// the first day whose ON and OFF times are both enabled and equal and returns
// that day (the fields then hold only the days before it); nullopt when every
// day was written.
std::optional<int> MakeScheFields(const WeekScheEdit& week, std::string& fields);

// The group's line: the quoted name, a comma and the 42 fields.
std::string makeScheLine(const std::string& name, const std::string& fields);

// Appends a group's line. Full when the file holds 200 lines or more, every
// line counted (checkDataRoom(kScheSettingKind) asks the same beforehand).
DataFileResult addScheSetting(const std::string& line);

// Writes `line` in place of every line whose name (scheLineName) equals
// `oldName`; every other line is copied as read (kScheDataKind). rows: the
// rows replaced.
DataFileResult replaceScheSetting(const std::string& oldName, const std::string& line);

} // namespace vanta
