// The two ways the configuration windows change a data file of at most 200
// lines (ProjSetting.csv, ScheSetting.csv): append one line, or rewrite the
// file line by line, keeping, replacing or leaving out each line.
//
// Both read the whole file first and then replace it in one step through the
// core's safe rewrite (./tmp.csv created exclusively, synced, renamed over the
// file; a stale tmp.csv goes first). The replacement is tried again after
// 100 ms, up to 10 more times, while another process holds the file. A file
// that cannot be read, a damaged line or a scratch file that cannot be written
// leaves the data file exactly as it was.
//
// The data of such a file ends at its first empty line: what follows is never
// written back. Before a write that would leave such lines out, the file as it
// was is kept beside it as <file>.bak, and the error message window says so
// (SetAsideDroppedLines).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vanta {

// Lines a configuration data file may hold.
inline constexpr int kMaxDataLines = 200;

enum class DataFileStatus {
    Done,    // the file was written
    Missing, // a rewrite found no file and created none
    TooLong, // a rewrite met a 201st line; the file is unchanged
    Full,    // an append found 200 lines or more; the file is unchanged
    Failed,  // unreadable file, damaged line, or the replacement failed
};

struct DataFileResult {
    DataFileStatus status = DataFileStatus::Failed;
    // Rows (0-based line positions in the file as it was read) of the lines
    // that were replaced or left out, in file order; for an append, the row
    // of the new line.
    std::vector<int> rows;

    bool ok() const { return status == DataFileStatus::Done; }
};

// What a rewrite does with one line.
class LineChange {
public:
    static LineChange keep() { return LineChange(Kind::Keep, {}); }
    static LineChange replace(std::string line) { return LineChange(Kind::Replace, std::move(line)); }
    static LineChange drop() { return LineChange(Kind::Drop, {}); }

    enum class Kind { Keep, Replace, Drop };
    Kind kind() const { return kind_; }
    const std::string& line() const { return line_; }

private:
    LineChange(Kind kind, std::string line) : kind_(kind), line_(std::move(line)) {}
    Kind kind_;
    std::string line_;
};

// How a file is kept on disk.
struct DataFileKind {
    const char* path;
    // Mode 0600 after every write (the file holds passwords); otherwise the
    // file keeps its mode, and a new one gets 0644.
    bool privateFile;
};

// Appends `line` behind the lines before the file's first empty line. Full
// when the file already holds 200 lines or more, counting every line; a
// missing file counts none and is created. rows holds the new line's row.
DataFileResult AppendDataLine(const DataFileKind& file, const std::string& line);

// Reads the lines up to the first empty line (a 201st line of any kind stops
// the reading: TooLong), hands each with its fields (SplitCsvLine) to `edit`
// and writes the file anew. `edit` may throw (std::exception) to mark a line
// as damaged: the rewrite then fails and the file stays as it was. A rewrite
// in which no line changes still writes the file.
DataFileResult
RewriteDataFile(const DataFileKind& file,
                const std::function<LineChange(const std::vector<std::string>& fields, const std::string& line)>& edit);

// Reads the lines up to the first empty line as RewriteDataFile does, but
// admits up to `maxLines` lines (a line beyond them: TooLong), lets `edit`
// change the list as a whole (add, remove or move lines) and writes the file
// anew. For the steps of a change that spans two files, where a file may hold
// one line more than its limit between two writes. `edit` may throw
// (std::exception): the rewrite then fails and the file stays as it was. rows
// stays empty.
DataFileResult RewriteDataLines(const DataFileKind& file, int maxLines,
                                const std::function<void(std::vector<std::string>& lines)>& edit);

// Reads the file as RewriteDataFile does, without writing it: rows holds the
// lines for which `matches` is true. `matches` may throw like `edit`.
DataFileResult FindDataLines(const DataFileKind& file,
                             const std::function<bool(const std::vector<std::string>& fields)>& matches);

} // namespace vanta
