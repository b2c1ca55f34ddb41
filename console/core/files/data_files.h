// The data files the main window reads at start-up and writes at exit: the
// group schedules into memory, the upgrade of older projector lines, the
// clean-up of group names that no longer exist, and the last known state of
// every projector in ProjPreData.csv.
#pragma once

#include "console/core/files/data_file_rewrite.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vanta {

inline constexpr const char* kProjPreDataFile = "./ProjPreData.csv";
inline constexpr const char* kProjPreDataScratch = "./ProjPreData.csv.tmp";

struct ScheReadResult {
    // Field 0 of each line read into the table, in file order: the group
    // filter's items from index 2 on.
    std::vector<std::string> groupNames;
    // The names (scheLineName) of the lines past the table's rows, which no
    // slot holds (a hand edit leaves them): the start-up's group check keeps
    // their projectors in them all the same.
    std::vector<std::string> namesBeyondTable;
    // True when the file was missing or read to its end; false when a damaged
    // line or a file that cannot be read stopped the reading (the message was
    // shown).
    bool complete = true;
};

// Reads ./ScheSetting.csv into GroupScheTbl (rows 0 to 200, up to the first
// empty line), one slot per group name: a line whose name an earlier line
// holds takes no slot, nor does one past row 200 (its name goes to
// namesBeyondTable). Such lines are used nowhere, and one stamped line in
// the error message window names them. Hours and minutes are clamped into
// range and flags other than 1 read as 0 (scheTimeValue, scheFlagValue). A
// damaged line of rows 0 to 200 (too long to read, or too few fields for a
// slot) shows the general error message and ends the reading; the rows
// before it stay. A file that cannot be read at all (something other than a
// regular file stands under its name, or it refuses reading) fills no slot,
// and a box says what stands there and what to do.
ScheReadResult ReadScheSetting();

// `text` with "0" put in front until it has `length` characters.
std::string PadZero(std::string text, int length);

// Highest hour and minute of a schedule time.
inline constexpr int kMaxScheHour = 23;
inline constexpr int kMaxScheMinute = 59;

// An hour or minute field of a schedule line as the table may hold it: its
// integer value (leading blanks skipped, the leading digits read, anything
// else 0), clamped into 0 to `maxValue`. A hand-edited "99" is never used as
// an index or shown as a time that does not exist.
int scheTimeValue(std::string_view text, int maxValue);

// An enable flag of a schedule line: 1 when its integer value is 1, else 0.
std::int16_t scheFlagValue(std::string_view text);

// "HH:MM" of an hour and a minute field, each read by scheTimeValue.
std::string scheTimeText(std::string_view hour, std::string_view minute);

// The message of a rewrite of data file `file` stopped because the copy it
// needed first (besideCopyName) could not be written, in the language
// `langKind`: what stands in the way (under the copy's name, or under the
// scratch name it is written through) and what the operator can do about it
// (move it away, or let the folder be written).
std::string copyNotWrittenMessage(const std::string& file, int langKind);

// Shows the message of a rewrite of ./ProjSetting.csv that did not go through
// (the start-up's and the search's, and the start-up's list), titled with the
// product name: when the file could not be read at all (Unreadable), what
// stands under its name and what to do; when the copy ./ProjSetting.csv.bak
// it needed first could not be written, what stood in the way (under the
// copy's name or the scratch name it is written through) and what to do
// (move it away, or let the folder be written); otherwise the general
// failure message. While a CopyMessageOnce lives, a message that names what
// stands in the way is not shown again.
void showStartOrSearchRewriteFailure(const DataFileResult& result);

// While one lives, each message naming what stands in the way of a file or
// its copy shows once: the start-up's upgrade, list and group clean-up, and
// the search's merge of each device it found, need the same file and copy,
// and what stands in their way stands there for all of them. The start-up
// and the search each hold one for their length; without one, each failure
// tells. An inner one adds nothing to the outer one.
class CopyMessageOnce {
public:
    CopyMessageOnce();
    ~CopyMessageOnce();
    CopyMessageOnce(const CopyMessageOnce&) = delete;
    CopyMessageOnce& operator=(const CopyMessageOnce&) = delete;

private:
    std::vector<std::string> shown_;
};

// Completes projector lines of the older seven-field form with a theft-check
// flag "1" and rewrites ./ProjSetting.csv (at most 200 lines, up to the first
// empty line; the lines beyond are set aside in ./ProjSetting.csv.bak first,
// and `setAside`, when given, tells whether they were). False when the file
// is missing or after a failure (message shown, file unchanged).
bool ConvertProjCsv(bool* setAside = nullptr);

// Blanks field 4 (group) of every projector line whose group is none of
// `filterItems` (the group filter's items: the two fixed texts and the group
// names, and the names beyond the table ReadScheSetting gave), compared
// exactly. Lines beyond the 201st or after an empty line are
// set aside in ./ProjSetting.csv.bak first. Before a group name is taken from
// a projector, the file as it stands is kept in ./ProjSetting.csv.bak too,
// unless `copyKept` says that copy holds it already (ConvertProjCsv set the
// file aside at this start); once the file is written, one line per group in
// the error message window says how many projectors left it and where the
// copy is. When the copy cannot be made, or a line is damaged, the file stays
// unchanged and showStartOrSearchRewriteFailure tells; the replacement is retried.
// False on failure or when the file is missing.
bool CheckProjGroup(const std::vector<std::string>& filterItems, bool copyKept = false);

// Writes ./ProjPreData.csv anew: per line of ./ProjSetting.csv (rows 0 to
// 200, up to the first empty line) the MAC text and the six current state
// values of the row. Nothing is written when ProjSetting.csv is missing.
// False after a failure (message shown).
bool SaveProjPreData();

} // namespace vanta
