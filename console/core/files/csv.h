// The console's data files: their names, the line format they share, the
// readers built on it (line counts, duplicates, a projector's group) and the
// one safe way of replacing such a file.
//
// Written field: double quote, the text with each double quote doubled,
// double quote. Lines are written with CR LF; readers accept CR LF, LF and CR.
// A field never holds a tab, CR or LF: a tab anywhere in a line separates
// fields on reading.
#pragma once

#include "console/core/files/file_entries.h"
#include "platform/product.h"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vanta {

inline constexpr const char* kScratchFile = "./tmp.csv";
inline constexpr const char* kProjSettingFile = "./ProjSetting.csv";
inline constexpr const char* kScheSettingFile = "./ScheSetting.csv";
// The detection ranges the projector search probes (console/netctl/detect_range_file.h).
inline constexpr const char* kDevRangeFile = "./DevRangeSetting.csv";
inline constexpr auto kLogFilePath = platform::FixedText{"./"} + platform::kLogFileName;
inline constexpr const char* kLogFile = kLogFilePath.c_str();
inline constexpr const char* kCrLf = "\r\n";

// Longest line SplitCsvLine takes, in characters.
inline constexpr std::size_t kMaxCsvLineChars = 32767;

// Thrown by SplitCsvLine for a line longer than kMaxCsvLineChars; readers
// treat it like any other unreadable file, a rewrite (data_file_rewrite.h)
// as a damaged line.
class CsvLineTooLong : public std::length_error {
public:
    CsvLineTooLong() : std::length_error("CSV line too long") {}
};

// One field in written form.
std::string AddCsvQuote(std::string_view text);

// One line (without its line end) split into fields. Commas outside quotes
// and every tab separate fields; an empty line gives no field at all; a
// malformed line (a closing quote followed by anything but a comma or a
// second quote) gives one field holding the whole line unchanged.
std::vector<std::string> SplitCsvLine(std::string_view line);

// The fields of a line as SplitCsvLine splits it; nullopt for a line too long
// to read, for a reader that says where it stopped instead of catching.
std::optional<std::vector<std::string>> fieldsOf(std::string_view line);

// Field 0 of a line as SplitCsvLine splits it, however long the line; empty
// when the line has no field. For a line of which nothing but that field is
// used, which no length of the rest can damage.
std::string firstCsvField(std::string_view line);

// Joins fields, each in written form, with commas.
std::string joinCsvFields(const std::vector<std::string>& fields);

// The lines of a file (platform/text_lines.h gives the line ends); nullopt
// when it cannot be opened or read.
std::optional<std::vector<std::string>> readTextLines(const std::string& path);

// `lines` as a data file holds them: each followed by CR LF.
std::string crLfLines(const std::vector<std::string>& lines);

// The reading frame of the console's data-file readers: a missing file gives
// `missing`; otherwise `scan` gets the file's lines. nullopt when the file
// cannot be read or `scan` throws (a line too long, a field that is not there:
// throw std::out_of_range or use .at()); the caller reports that failure.
template <class T, class Scan> std::optional<T> scanDataFile(const std::string& path, T missing, Scan&& scan)
{
    if (!fileExists(path))
        return missing;
    try {
        if (const auto lines = readTextLines(path))
            return scan(*lines);
    } catch (const std::exception&) {
        // A line the scan cannot take makes the file unreadable as a whole.
    }
    return std::nullopt;
}

// Number of lines of `path`; -1 as soon as the count reaches `limit`; 0 when
// the file does not exist. A file that cannot be read shows the error message
// and gives 0. The windows' adds do not count through it: the data file
// layer counts for them (checkDataRoom, appendDataLine in
// data_file_rewrite.h), and takes a count it cannot make for a failure,
// never for an empty file.
int GetCsvLineCount(int limit, const std::string& path);

// True when field `col` of a line equals `value` exactly, or when the file has
// more than `maxRows` lines. The search ends at the first empty line. A
// missing file gives false; an unreadable file or a line without field `col`
// shows the error message and gives false.
bool ChkCsvDuplicate(std::size_t col, const std::string& value, int maxRows, const std::string& path);
// The same search with `same` deciding whether a field matches.
bool ChkCsvDuplicate(std::size_t col, const std::function<bool(const std::string& field)>& same, int maxRows,
                     const std::string& path);

// Field 4 (group) of line `row` (from 0) of ./ProjSetting.csv: false when
// found, true when not. A line without field 4 shows the error message.
bool GetProjGroupName(int row, std::string& group);

// Permission bits of a data file a rewrite creates: 0600 for the files that
// hold what only the operator should read (the projector file with its
// password field, the log), 0644 for the others.
mode_t newFileMode(const std::string& path);

// The permission bits a replacement of `path` gets: those of the file it
// replaces, or `createMode` when there is none.
mode_t replacementMode(const std::string& path, mode_t createMode);

// Replaces the data file `path` with `lines` (each written with CR LF):
// removes a stale scratch file, creates `scratch` exclusively (never through
// a symlink), writes and fsyncs it and renames it over `path`. The new file
// keeps the permission bits of the file it replaces (`createMode`, else
// newFileMode, when there was none). A symlink at `path` is never replaced or
// written through: the rewrite fails. On failure the data file is left as it
// was and false is returned; nothing is shown.
bool replaceFileLines(const std::string& path, const std::vector<std::string>& lines,
                      const std::string& scratch = kScratchFile, std::optional<mode_t> createMode = std::nullopt);

// Attempts after the first at replacing a data file that is being read by the
// theft watch at the same moment, and the pause between two of them.
inline constexpr int kReplaceRetries = 10;
inline constexpr int kReplaceRetryPauseMs = 100;

// Replaces `path` with `lines` through `scratch`, trying again after 100 ms up
// to 10 more times while the replacement fails (the watch may hold the file a
// moment). A new file gets `createMode`. False when every attempt failed.
bool replaceFileLinesRetrying(const std::string& path, const std::vector<std::string>& lines,
                              const std::string& scratch, mode_t createMode = 0644);

// The same replacement with `bytes` exactly as the new contents and `mode` as
// the new file's permission bits.
bool replaceFileBytes(const std::string& path, const std::string& bytes, const std::string& scratch, mode_t mode);

// The two halves of the replacement, for a file written ahead and named only
// once a change stands (a copy kept beside a data file, dropped_lines.h).
// writeScratchFile removes a stale `scratch`, creates it exclusively (never
// through a symlink) with `mode`, writes `bytes` and fsyncs it; false, with no
// scratch file left, when any of that fails. putScratchInPlace renames it to
// `path` and makes the new name durable; false when the rename fails, the
// scratch file left as it is. Neither asks the test seam below.
bool writeScratchFile(const std::string& scratch, const std::string& bytes, mode_t mode);
bool putScratchInPlace(const std::string& scratch, const std::string& path);

// Test seam: when set, asked by every replacement (replaceFileLines,
// replaceFileBytes) just before it renames its scratch file over `path`; true
// makes that attempt fail there, as a folder turned read-only or a failing
// disk would: the scratch file goes, the data file stays as it was. nullptr
// ends it.
void setReplaceFaultForTesting(std::function<bool(const std::string& path)> fault);

// Rewrite of an existing data file: reads its lines, lets `edit` change, drop
// or add lines, and replaces the file as above. False (file unchanged) when it
// cannot be read or replaced; exceptions from `edit` propagate with the file
// unchanged.
bool rewriteFileLines(const std::string& path, const std::function<void(std::vector<std::string>& lines)>& edit,
                      const std::string& scratch = kScratchFile);

} // namespace vanta
