// The register of projectors, ./ProjSetting.csv: the operations by which the
// configuration windows and the IP set-up change it, and the kinds by which
// every user of the file (those, the start-up, the exit and the search) reads
// and rewrites it through data_file_rewrite.h.
//
// The file: no header, one line per projector (at most 200), CR LF, eight
// fields each written through AddCsvQuote and joined by ",":
//
//   0 name   1 MAC   2 IP   3 password   4 group   5 e-mail flag ("1"/"0")
//   6 source flag ("0" added by hand, "1" found by the search)
//   7 theft-check flag ("1"/"0")
//
// The code names them as platform/file_fields.h does (filefields::kProj*),
// where the theft watch finds them too.
//
// The position of a line (from 0) is the projector's row, the index of the
// console's per-projector tables. Appending gives the next row; removing a
// line moves every later projector one row up (the caller renumbers the
// tables with the rows returned); replacing a line or a field keeps all rows.
// The data ends at the first empty line; a rewrite writes back only the lines
// before it. All comparisons of field texts are exact (letter case counts).
//
// Every write leaves the file with mode 0600. A line that an operation builds
// or rebuilds gets its password field in the sealed form of passwd.dat
// (SecretBox): a clear-text password is sealed, a sealed one is written as it
// was read, an empty one stays empty. When no key can be had the operation
// fails (Failed) rather than write a password in clear. Lines the operation
// does not touch are copied byte for byte as read.
//
// Results: DataFileResult (data_file_rewrite.h). Nothing here shows a
// message: the windows choose theirs (console/config/file_messages.h).
#pragma once

#include "console/core/console_state.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_file_rewrite.h"
#include "platform/file_fields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanta {

// ProjSetting.csv as each of its users reads and writes it; every write
// leaves it private.
//
// The configuration windows and the IP set-up: 200 lines, a 201st refuses
// the change.
inline constexpr DataFileKind kProjSettingKind{.path = kProjSettingFile, .privateFile = true};
// The start-up upgrade of older lines (ConvertProjCsv): the first 200 lines
// are kept, the rest left out; a failed replacement is not tried again.
inline constexpr DataFileKind kProjUpgradeKind{
    .path = kProjSettingFile, .privateFile = true, .longerRefused = false, .retried = false};
// The start-up group clean-up (CheckProjGroup), and the readers of one line
// per row of the per-projector tables (the exit's ProjPreData.csv, the
// search's reset): 201 lines, the rest left out.
inline constexpr DataFileKind kProjTableKind{
    .path = kProjSettingFile, .privateFile = true, .maxLines = kTableRows, .longerRefused = false};
// The search's merge of a found projector (UpdateProjSetting): 200 lines, a
// 201st refuses the merge; a missing file is an empty register, which the
// merge creates.
inline constexpr DataFileKind kProjMergeKind{.path = kProjSettingFile, .privateFile = true, .missingIsEmpty = true};

// A projector as the projector window enters it (everything but the source
// flag, which the file keeps).
struct ProjEntry {
    std::string name;
    std::string mac;
    std::string ip;
    // The password as the window holds it: the field read from the line
    // (sealed or, from an older file, clear) or empty for a new projector.
    std::string password;
    std::string group;
    std::string mail;  // "1" or "0"
    std::string theft; // "1" or "0"
};

// ---- The projector window's store --------------------------------------------
//
// The window checks what the operator typed, hands over plain values and
// shows the result; the rules live here. Each operation keeps the console's
// per-row tables (ProjInfoTbl and its backups, the lamp-check list) in step
// with the file, and touches them only once the file has really changed.

// Done when the projector window may add a projector: fewer than 200 lines
// before the first empty line (a missing file has none). Full when not,
// Failed when the file cannot be read. The append itself counts every line.
DataFileResult checkProjRoom();

// The fields of the projector registered under `mac` (the first line whose
// MAC field equals it exactly and that has all eight fields; names and
// addresses need not be unique). rows holds its row, none when no line has
// the MAC; Failed when the file cannot be read.
DataFileResult findProjLine(const std::string& mac, std::vector<std::string>& fields);

// One projector is one MAC, however its letters are written: the duplicate
// check, the search's merge and passwd.dat compare MAC texts this way. (The
// operations that find a projector's own line compare them exactly.)
bool sameMac(std::string_view a, std::string_view b);

// A projector other than the one registered under `ownMac` (that line's MAC
// field equal exactly; empty: none) already registered under `mac` (letter
// case aside) or at `ip` (compared as an address, so "127.0.0.010" is
// "127.0.0.10"). Empty `mac` or `ip` is not compared; a file that cannot be
// read counts as no duplicate (the write that follows fails on it).
bool projMacTaken(const std::string& mac, const std::string& ownMac);
bool projIpTaken(const std::string& ip, const std::string& ownMac);

// Appends a line for `entry` with the source flag "0". Full when the file
// already holds 200 lines; a missing file is created. rows: the new row,
// whose table entry starts afresh, in blue text.
DataFileResult AddProjSetting(const ProjEntry& entry);

// Replaces every line whose MAC field equals `mac`: fields 0 to 5 and 7 from
// `entry`, field 6 (source) from the line. rows: the rows replaced (none when
// no line matched; the file is still written). When the address differs from
// `oldIp` (another form of the same address does not), the power, input and
// mute those rows show are no longer known (-1).
DataFileResult SaveProjSetting(const std::string& mac, const std::string& oldIp, const ProjEntry& entry);

// Leaves out every line whose name equals `name` and whose MAC equals `mac`.
// rows: the rows removed, in the file as it was; each leaves the per-row
// tables and the lamp-check list, and the later rows move up.
DataFileResult DeleteProjSetting(const std::string& name, const std::string& mac);

// ---- Other changes of the file -------------------------------------------------

// Puts `value` into field `field` of every line whose MAC field equals one of
// `macs`, the other seven fields as read. The list's context menu uses it for
// the group (4), e-mail (5) and theft-check (7) fields of the selected rows;
// the IP set-up for the address (2) of one projector. rows: the rows changed.
DataFileResult SetSelProjField(const std::vector<std::string>& macs, std::size_t field, const std::string& value);

// A projector line built from `fields` (fields 0 to 7; more are left out),
// each quoted, the password field sealed. nullopt when the password cannot
// be sealed. Throws std::out_of_range for fewer than eight fields.
std::optional<std::string> MakeProjLine(const std::vector<std::string>& fields);

// Completes the fields of a line of the older seven-field form (no
// theft-check flag) as the start-up's upgrade does: the flag "1", on. Other
// lines stay as they are.
void completeOlderProjFields(std::vector<std::string>& fields);

// The password field as it is to be stored: empty and sealed fields as they
// are, a clear one sealed; nullopt when no key can be had.
std::optional<std::string> sealPasswordField(const std::string& field);

} // namespace vanta
