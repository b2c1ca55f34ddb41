#include "console/core/files/data_file_rewrite.h"

#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/dropped_lines.h"

#include <exception>
#include <optional>
#include <sys/stat.h>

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

// `kept`: the lines of the file as read that the new contents carry over;
// lines after them (behind an empty line) are set aside in a .bak first.
bool replaceFile(const DataFileKind& file, const std::vector<std::string>& lines, std::size_t kept)
{
    if (!SetAsideDroppedLines(file.path, kept))
        return false;
    if (file.privateFile)
        makePrivate(file.path);
    return ReplaceFileLinesRetrying(file.path, lines, kScratchFile, file.privateFile ? kPrivateMode : kSharedMode);
}

} // namespace

DataFileResult AppendDataLine(const DataFileKind& file, const std::string& line)
{
    DataFileResult result;
    std::vector<std::string> lines;
    if (FileExists(file.path)) {
        auto read = ReadTextLines(file.path);
        // A count that cannot be taken is a failure, never an empty file.
        if (!read)
            return result;
        lines = std::move(*read);
    }
    if (lines.size() >= static_cast<std::size_t>(kMaxDataLines)) {
        result.status = DataFileStatus::Full;
        return result;
    }
    // The new line goes right behind the data, never behind an empty line
    // that would hide it from every reader.
    std::size_t used = 0;
    while (used < lines.size() && !lines[used].empty())
        ++used;
    lines.resize(used);
    lines.push_back(line);
    if (!replaceFile(file, lines, used))
        return result;
    result.status = DataFileStatus::Done;
    result.rows.push_back(static_cast<int>(used));
    return result;
}

namespace {

// The data lines of an existing file of at most `maxLines` lines, up to its
// first empty line; nullopt with the status set when there is no such file or
// it cannot be read, or when a line beyond `maxLines` (of any kind) exists.
std::optional<std::vector<std::string>> readData(const DataFileKind& file, DataFileResult& result,
                                                 int maxLines = kMaxDataLines)
{
    if (!FileExists(file.path)) {
        result.status = DataFileStatus::Missing;
        return std::nullopt;
    }
    auto lines = ReadTextLines(file.path);
    if (!lines) {
        result.status = DataFileStatus::Failed;
        return std::nullopt;
    }
    for (std::size_t n = 0; n < lines->size(); ++n) {
        if (n == static_cast<std::size_t>(maxLines)) {
            result.status = DataFileStatus::TooLong;
            return std::nullopt;
        }
        if ((*lines)[n].empty()) {
            lines->resize(n);
            break;
        }
    }
    return lines;
}

} // namespace

DataFileResult
RewriteDataFile(const DataFileKind& file,
                const std::function<LineChange(const std::vector<std::string>& fields, const std::string& line)>& edit)
{
    DataFileResult result;
    const auto lines = readData(file, result);
    if (!lines)
        return result;

    std::vector<std::string> out;
    try {
        for (std::size_t n = 0; n < lines->size(); ++n) {
            const std::string& line = (*lines)[n];
            const LineChange change = edit(SplitCsvLine(line), line);
            switch (change.kind()) {
            case LineChange::Kind::Keep: out.push_back(line); break;
            case LineChange::Kind::Replace:
                out.push_back(change.line());
                result.rows.push_back(static_cast<int>(n));
                break;
            case LineChange::Kind::Drop: result.rows.push_back(static_cast<int>(n)); break;
            }
        }
    } catch (const std::exception&) {
        result.rows.clear();
        return result;
    }
    if (!replaceFile(file, out, lines->size())) {
        result.rows.clear();
        return result;
    }
    result.status = DataFileStatus::Done;
    return result;
}

DataFileResult RewriteDataLines(const DataFileKind& file, int maxLines,
                                const std::function<void(std::vector<std::string>& lines)>& edit)
{
    DataFileResult result;
    auto lines = readData(file, result, maxLines);
    if (!lines)
        return result;
    const std::size_t read = lines->size();
    try {
        edit(*lines);
    } catch (const std::exception&) {
        return result;
    }
    if (!replaceFile(file, *lines, read))
        return result;
    result.status = DataFileStatus::Done;
    return result;
}

DataFileResult FindDataLines(const DataFileKind& file,
                             const std::function<bool(const std::vector<std::string>& fields)>& matches)
{
    DataFileResult result;
    const auto lines = readData(file, result);
    if (!lines)
        return result;
    try {
        for (std::size_t n = 0; n < lines->size(); ++n) {
            if (matches(SplitCsvLine((*lines)[n])))
                result.rows.push_back(static_cast<int>(n));
        }
    } catch (const std::exception&) {
        result.rows.clear();
        return result;
    }
    result.status = DataFileStatus::Done;
    return result;
}

} // namespace vanta
