#include "console/core/files/data_file_rewrite.h"

#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/dropped_lines.h"
#include "console/core/files/file_entries.h"
#include "platform/text_lines.h"

#include <sys/stat.h>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vanta {
namespace {

constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kSharedMode = 0644;

// The replacement keeps the mode of the file it replaces, so a private file
// is made private first; a link is never followed to change another file.
void makePrivate(const char* path)
{
    struct stat st {};
    if (::lstat(path, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != kPrivateMode)
        ::chmod(path, kPrivateMode);
}

// True for what a damaged line throws: a line longer than a line may be
// (SplitCsvLine), or one too short for a field an operation reads or
// rebuilds (std::out_of_range, as std::vector::at throws it).
bool damagesLine(const std::exception& e)
{
    return dynamic_cast<const CsvLineTooLong*>(&e) || dynamic_cast<const std::out_of_range*>(&e);
}

// The result of a change whose reading of the file did not go through:
// Missing, TooLong, or Failed because the file could not be read.
DataFileResult readFailure(const DataLines& read)
{
    DataFileResult result;
    result.status = read.status;
    if (read.status == DataFileStatus::Failed)
        result.why = DataFileWhy::Unreadable;
    return result;
}

// The result of a change that `e`, thrown for its line at row `n`, stopped
// before anything was written.
DataFileResult refusedLine(const std::exception& e, std::size_t n)
{
    DataFileResult result;
    result.why = damagesLine(e) ? DataFileWhy::DamagedLine : DataFileWhy::NotWritten;
    if (result.why == DataFileWhy::DamagedLine)
        result.damagedRow = static_cast<int>(n);
    return result;
}

// Every line of the file, or nullopt when it cannot be read; a missing file
// is none.
std::optional<std::vector<std::string>> everyLine(const DataFileKind& file)
{
    if (!fileExists(file.path))
        return std::vector<std::string>{};
    return readTextLines(file.path);
}

// Replaces the file with `bytes` by the kind's rules: its mode, and the
// retries while the theft watch holds it a moment.
bool replaceData(const DataFileKind& file, const std::string& bytes)
{
    if (file.privateFile)
        makePrivate(file.path);
    const mode_t createMode = file.privateFile ? kPrivateMode : kSharedMode;
    for (int attempt = 0;; ++attempt) {
        if (replaceFileBytes(file.path, bytes, kScratchFile, replacementMode(file.path, createMode)))
            return true;
        if (!file.retried || attempt == kReplaceRetries)
            return false;
        clock().sleepFor(std::chrono::milliseconds(kReplaceRetryPauseMs));
    }
}

} // namespace

DataLines readDataLines(const DataFileKind& file)
{
    DataLines read;
    if (!fileExists(file.path)) {
        read.status = file.missingIsEmpty ? DataFileStatus::Done : DataFileStatus::Missing;
        return read;
    }
    auto bytes = readFileBytes(file.path);
    if (!bytes)
        return read;
    std::vector<std::string> lines = platform::splitLines(*bytes);
    read.status = DataFileStatus::Done;
    std::size_t used = 0;
    for (; used < lines.size(); ++used) {
        if (used == static_cast<std::size_t>(file.maxLines)) {
            if (file.longerRefused)
                read.status = DataFileStatus::TooLong;
            break;
        }
        if (lines[used].empty())
            break;
    }
    lines.resize(used);
    read.lines = std::move(lines);
    read.bytes = std::move(*bytes);
    return read;
}

DataFileResult writeDataLines(const DataFileKind& file, std::size_t readLines, const std::vector<std::string>& lines,
                              bool keepCopy)
{
    DataFileResult result;
    BesideCopy copy = setAsideDroppedLines(file.path, readLines);
    if (keepCopy && copy == BesideCopy::None)
        copy = keepFileBeside(file.path);
    result.keptCopy = copy == BesideCopy::Kept;
    if (copy == BesideCopy::Unreadable || copy == BesideCopy::NotWritten) {
        result.why = copy == BesideCopy::Unreadable ? DataFileWhy::Unreadable : DataFileWhy::CopyNotWritten;
        return result;
    }
    if (replaceData(file, crLfLines(lines)))
        result.status = DataFileStatus::Done;
    else
        result.why = DataFileWhy::NotWritten;
    return result;
}

DataFileResult writeDataBytes(const DataFileKind& file, const std::string& bytes)
{
    DataFileResult result;
    if (replaceData(file, bytes))
        result.status = DataFileStatus::Done;
    else
        result.why = DataFileWhy::NotWritten;
    return result;
}

std::string withLineBehind(const DataLines& read, std::size_t row, const std::string& line)
{
    // Past the line end of data line `row`; a last line without one gets one.
    std::size_t pos = 0;
    std::string_view text;
    platform::LineEnd end = platform::LineEnd::None;
    for (std::size_t n = 0; n <= row; ++n)
        end = platform::nextLine(read.bytes, pos, text);
    std::string bytes = read.bytes.substr(0, pos);
    if (end != platform::LineEnd::Ended)
        bytes += kCrLf;
    return bytes + line + kCrLf + read.bytes.substr(pos);
}

DataFileResult checkDataRoom(const DataFileKind& file)
{
    DataFileResult result;
    // A count that cannot be taken is a failure, never an empty file.
    const auto lines = everyLine(file);
    if (lines)
        result.status =
            lines->size() >= static_cast<std::size_t>(file.maxLines) ? DataFileStatus::Full : DataFileStatus::Done;
    return result;
}

DataFileResult appendDataLine(const DataFileKind& file, const std::string& line)
{
    DataFileResult result;
    auto lines = everyLine(file);
    if (!lines)
        return result;
    if (lines->size() >= static_cast<std::size_t>(file.maxLines)) {
        result.status = DataFileStatus::Full;
        return result;
    }
    // The new line goes right behind the data, never behind an empty line
    // that would hide it from every reader.
    std::size_t used = 0;
    while (used < lines->size() && !(*lines)[used].empty())
        ++used;
    lines->resize(used);
    lines->push_back(line);
    result = writeDataLines(file, used, *lines);
    if (result.ok())
        result.rows.push_back(static_cast<int>(used));
    return result;
}

DataFileResult
rewriteDataFile(const DataFileKind& file,
                const std::function<LineChange(const std::vector<std::string>& fields, const std::string& line)>& edit)
{
    return rewriteDataLines(file, [&](const std::string& line, std::size_t) { return edit(SplitCsvLine(line), line); });
}

DataFileResult rewriteDataLines(const DataFileKind& file,
                                const std::function<LineChange(const std::string& line, std::size_t row)>& edit)
{
    const DataLines read = readDataLines(file);
    if (!read.ok())
        return readFailure(read);
    std::vector<std::string> out;
    std::vector<int> rows;
    bool keepCopy = false;
    std::size_t n = 0;
    try {
        for (; n < read.lines.size(); ++n) {
            const std::string& line = read.lines[n];
            const LineChange change = edit(line, n);
            switch (change.kind()) {
            case LineChange::Kind::Keep: out.push_back(line); break;
            case LineChange::Kind::Replace:
                out.push_back(change.line());
                keepCopy = keepCopy || change.keepCopy();
                rows.push_back(static_cast<int>(n));
                break;
            case LineChange::Kind::Drop: rows.push_back(static_cast<int>(n)); break;
            }
        }
    } catch (const std::exception& e) {
        return refusedLine(e, n);
    }
    DataFileResult result = writeDataLines(file, read.lines.size(), out, keepCopy);
    if (result.ok())
        result.rows = std::move(rows);
    return result;
}

DataFileResult findDataLines(const DataFileKind& file,
                             const std::function<bool(const std::vector<std::string>& fields)>& matches)
{
    const DataLines read = readDataLines(file);
    if (!read.ok())
        return readFailure(read);
    DataFileResult result;
    std::size_t n = 0;
    try {
        for (; n < read.lines.size(); ++n) {
            if (matches(SplitCsvLine(read.lines[n])))
                result.rows.push_back(static_cast<int>(n));
        }
    } catch (const std::exception& e) {
        return refusedLine(e, n);
    }
    result.status = DataFileStatus::Done;
    return result;
}

} // namespace vanta
