// The one way the console changes a data file of at most a few hundred lines
// (ProjSetting.csv, ScheSetting.csv): read its data, keep, replace, leave out
// or add lines, and replace the file in one step. Every rewrite of those files
// goes through here: the configuration windows', the IP set-up's, the start-up
// upgrade and clean-up, and the search's merge.
//
// The data of such a file ends at its first empty line, and at the limit of
// its kind: what follows is never written back. Before a write that would
// leave such lines out, the file as it was is kept beside it as <file>.bak,
// and the error message window says so (setAsideDroppedLines). A write goes
// through the core's safe replacement (./tmp.csv created exclusively, synced,
// renamed over the file; a stale tmp.csv goes first). A file that cannot be
// read, a damaged line or a scratch file that cannot be written leaves the
// data file exactly as it was.
//
// A change that spans two files and may still be undone (a group rename)
// writes through writeDataBytes and keeps its copies itself, once it stands
// (PendingCopy, dropped_lines.h).
//
// Where the users of one file differ (200 or 201 lines, a longer file refused
// or cut, retried or not, a missing file), their DataFileKind says so. Nothing
// here shows a message: the caller chooses one from the DataFileResult.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vanta {

// Lines a configuration data file may hold.
inline constexpr int kMaxDataLines = 200;

enum class DataFileStatus {
    Done,    // the file was written (or, for a reading, read)
    Missing, // a rewrite found no file and created none
    TooLong, // a rewrite met a line beyond the kind's limit; the file is unchanged
    Full,    // an append found the file at its limit; the file is unchanged
    Failed,  // unreadable file, damaged line, or the replacement failed
};

// Why a change of a data file failed (status Failed).
enum class DataFileWhy {
    None,
    Unreadable,     // the file could not be read: nothing was written
    DamagedLine,    // its line at damagedRow is damaged: longer than a line
                    // may be (kMaxCsvLineChars), or too short for a field the
                    // operation reads or rebuilds (std::out_of_range from
                    // `edit` or `matches`): nothing was written
    CopyNotWritten, // the write needed <file>.bak first, and it could not be
                    // written (a folder or link stands there, or the folder
                    // refuses writes): the file unchanged
    NotWritten,     // the replacement did not go through, or `edit` refused a
                    // line otherwise (a password that cannot be sealed): the
                    // file unchanged
};

// The answer to "did the file change".
struct DataFileResult {
    DataFileStatus status = DataFileStatus::Failed;
    // Rows (0-based line positions in the file as it was read) of the lines
    // that were replaced or left out, in file order; for an append, the row
    // of the new line.
    std::vector<int> rows;
    // The file as it stood was kept beside it as <file>.bak before the write
    // (also when the write then failed).
    bool keptCopy = false;
    // Why a Failed change failed, and the damaged line's row (0-based; -1:
    // none) for DamagedLine.
    DataFileWhy why = DataFileWhy::None;
    int damagedRow = -1;

    bool ok() const { return status == DataFileStatus::Done; }
};

// What a rewrite does with one line.
class LineChange {
public:
    static LineChange keep() { return LineChange(Kind::Keep, {}, false); }
    // `keepCopy`: the new line drops something the file held that may be all
    // that is left of it (a group name taken from a projector): the file as
    // it stands is kept beside it as <file>.bak before it is replaced.
    static LineChange replace(std::string line, bool keepCopy = false)
    {
        return LineChange(Kind::Replace, std::move(line), keepCopy);
    }
    static LineChange drop() { return LineChange(Kind::Drop, {}, false); }

    enum class Kind { Keep, Replace, Drop };
    Kind kind() const { return kind_; }
    const std::string& line() const { return line_; }
    bool keepCopy() const { return keepCopy_; }

private:
    LineChange(Kind kind, std::string line, bool keepCopy) : kind_(kind), line_(std::move(line)), keepCopy_(keepCopy) {}
    Kind kind_;
    std::string line_;
    bool keepCopy_;
};

// A data file and the rules one of its users reads and writes it by.
struct DataFileKind {
    const char* path;
    // Mode 0600 after every write (the file holds passwords); otherwise the
    // file keeps its mode, and a new one gets 0644.
    bool privateFile = false;
    // Lines the data may hold, before the first empty line.
    int maxLines = kMaxDataLines;
    // A line beyond maxLines (of any kind) refuses every rewrite: TooLong,
    // the file unchanged. When false, such lines are left out as those after
    // the first empty line are.
    bool longerRefused = true;
    // A failed replacement is tried again after 100 ms, up to 10 more times,
    // while another process (the theft watch) holds the file a moment.
    bool retried = true;
    // A missing file reads as an empty one, which a write then creates.
    // When false it is Missing, and nothing is written.
    bool missingIsEmpty = false;

    // The same kind reading every line of the data, however many.
    constexpr DataFileKind everyLine() const
    {
        DataFileKind kind = *this;
        kind.maxLines = std::numeric_limits<int>::max();
        return kind;
    }
};

// The data of a file as a rewrite reads it.
struct DataLines {
    // Done, Missing (no file, and a missing file is not empty for the kind),
    // TooLong (lines holds the first maxLines) or Failed (cannot be read).
    DataFileStatus status = DataFileStatus::Failed;
    // The lines up to the first empty line, at most maxLines.
    std::vector<std::string> lines;
    // The file byte for byte as it was read (empty when it was not): what a
    // change spanning two files puts back when its second file cannot follow.
    std::string bytes;

    bool ok() const { return status == DataFileStatus::Done; }
};

DataLines readDataLines(const DataFileKind& file);

// Replaces the data of `file`, of which readDataLines read `readLines` lines,
// with `lines`: the lines after them are set aside first. `keepCopy` keeps
// the file as it stands beside it also when no line is left out. Done or
// Failed; rows stays empty.
DataFileResult writeDataLines(const DataFileKind& file, std::size_t readLines, const std::vector<std::string>& lines,
                              bool keepCopy = false);

// Replaces `file` with `bytes` exactly, lines beyond its data included, and
// sets nothing aside: the way back to a file as readDataLines read it
// (DataLines::bytes), and the write of a change that keeps its copies itself.
// Done or Failed; rows stays empty.
DataFileResult writeDataBytes(const DataFileKind& file, const std::string& bytes);

// The file `read` came from with `line` (and a CR LF) put in right behind
// its data line `row` (from 0), every other byte as read: a change that adds
// a line this way is undone byte for byte by writeDataBytes(read.bytes), and
// sets nothing aside.
std::string withLineBehind(const DataLines& read, std::size_t row, const std::string& line);

// Done when an append may add a line: the file holds fewer than maxLines
// lines, every line counted (a missing file none). Full when it does not,
// Failed when the count cannot be taken.
DataFileResult checkDataRoom(const DataFileKind& file);

// Appends `line` behind the lines before the file's first empty line. Full
// when the file already holds maxLines lines or more, counting every line; a
// missing file counts none and is created. rows holds the new line's row.
DataFileResult appendDataLine(const DataFileKind& file, const std::string& line);

// Reads the data (readDataLines), hands each line with its fields
// (SplitCsvLine) to `edit` and writes the file anew. `edit` may throw
// (std::exception) to refuse a line: the rewrite then fails and the file
// stays as it was; std::out_of_range (a field the line lacks, as
// std::vector::at throws it) marks the line as damaged (DamagedLine), and so
// does a line too long to split. A rewrite in which no line changes still
// writes the file.
DataFileResult
rewriteDataFile(const DataFileKind& file,
                const std::function<LineChange(const std::vector<std::string>& fields, const std::string& line)>& edit);

// The same rewrite handing `edit` each line as read, with its row (from 0),
// for a file whose lines are not all read alike (ScheSetting.csv's past its
// table, scheLineName): `edit` splits what it reads, and may throw as above.
DataFileResult rewriteDataLines(const DataFileKind& file,
                                const std::function<LineChange(const std::string& line, std::size_t row)>& edit);

// Reads the data as rewriteDataFile does, without writing it: rows holds the
// lines for which `matches` is true. `matches` may throw like `edit`.
DataFileResult findDataLines(const DataFileKind& file,
                             const std::function<bool(const std::vector<std::string>& fields)>& matches);

} // namespace vanta
