/*
 * Reads, splits, quotes and rewrites the comma-separated data files line by line. Reading goes
 * through readTextLines or scanDataFile into callbacks that split each line into fields, where a
 * field may be quoted and a doubled quote stands for one quote. Writing puts kCrLf after every
 * line and replaces the whole file. The replacement first writes and syncs a scratch file, then
 * renames it over the target and syncs the directory, so the target holds either the old or the
 * new content. A test hook can make the replacement fail after the scratch file has been written.
 */
#include "console/core/files/csv.h"

#include "console/core/core_clock.h"
#include "console/core/texts.h"
#include "platform/fd_io.h"
#include "platform/file_fields.h"
#include "platform/file_read.h"
#include "platform/text_lines.h"
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace vanta {

std::string AddCsvQuote(std::string_view text)
{
    // Example: ab"c becomes "ab""c": every quote is doubled and the whole text is wrapped in
    // quotes, even when it holds no comma.
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    out.push_back('"');
    return out;
}

namespace {

std::size_t utf8Chars(std::string_view text)
{
    std::size_t n = 0;
    for (unsigned char c : text) {
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), that is the code
        // points; a two-byte é counts as 1.
        if ((c & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

// SplitCsvLine without its limit on the line's length.
std::vector<std::string> splitFields(std::string_view line)
{
    // Separating commas become tabs in the accumulator, which is split at the
    // tabs at the end; a tab typed into the line therefore separates too.
    std::string acc;
    acc.reserve(line.size());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '"') {
            acc.push_back(c == ',' && !quoted ? '\t' : c);
        } else if (!quoted) {
            quoted = true;
        } else if (i + 1 >= line.size() || line[i + 1] == ',') {
            quoted = false;
        } else if (line[i + 1] == '"') {
            acc.push_back('"');
            ++i;
        } else {
            // Any other character after a quote inside a quoted field turns the whole line into
            // one unsplit field, as with "a"b,c.
            return {std::string(line)};
        }
    }

    std::vector<std::string> fields;
    // An empty line, or a line holding only "", gives no fields at all rather than one empty
    // field.
    if (acc.empty())
        return fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = acc.find('\t', start);
        if (tab == std::string::npos) {
            // Example: a,,b gives the fields a, (empty) and b, and a, gives a and one empty field.
            fields.push_back(acc.substr(start));
            break;
        }
        fields.push_back(acc.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

} // namespace

std::optional<std::vector<std::string>> fieldsOf(std::string_view line)
{
    // The byte count is checked first because it costs less: a line with no more bytes than the
    // limit cannot have more characters.
    if (line.size() > kMaxCsvLineChars && utf8Chars(line) > kMaxCsvLineChars)
        return std::nullopt;
    return splitFields(line);
}

std::vector<std::string> SplitCsvLine(std::string_view line)
{
    std::optional<std::vector<std::string>> fields = fieldsOf(line);
    if (!fields)
        throw CsvLineTooLong();
    return std::move(*fields);
}

std::string firstCsvField(std::string_view line)
{
    std::vector<std::string> fields = splitFields(line);
    // This path has no length limit, so a long line still yields its first field.
    return fields.empty() ? std::string() : std::move(fields.front());
}

std::string joinCsvFields(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0)
            line.push_back(',');
        line += AddCsvQuote(fields[i]);
    }
    return line;
}

std::optional<std::vector<std::string>> readTextLines(const std::string& path)
{
    const auto text = readFileBytes(path);
    if (!text)
        return std::nullopt;
    return platform::splitLines(*text);
}

int GetCsvLineCount(int limit, const std::string& path)
{
    const auto lineCount = scanDataFile(path, 0, [&](const std::vector<std::string>& lines) {
        int count = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Reaching `limit` gives -1; for example, with limit 3, a file of three or more lines
            // gives -1, and a shorter file gives its line count.
            if (++count == limit)
                return -1;
        }
        return count;
    });
    if (lineCount)
        return *lineCount;
    // When the file cannot be scanned, the error message is shown and 0 is returned.
    showErrorSettings();
    return 0;
}

bool ChkCsvDuplicate(std::size_t col, const std::string& value, int maxRows, const std::string& path)
{
    return ChkCsvDuplicate(
        col, [&value](const std::string& field) { return field == value; }, maxRows, path);
}

bool ChkCsvDuplicate(std::size_t col, const std::function<bool(const std::string& field)>& same, int maxRows,
                     const std::string& path)
{
    const auto found = scanDataFile(path, false, [&](const std::vector<std::string>& lines) {
        int count = 0;
        for (const std::string& line : lines) {
            // Example: with maxRows 200, a 201st line counts as a duplicate without being
            // compared.
            if (++count > maxRows)
                return true; // longer than the table it feeds
            // An empty line ends the data, and the lines after it are not compared.
            if (line.empty())
                return false;
            const auto fields = SplitCsvLine(line);
            // at() throws std::out_of_range when a line has fewer than col + 1 fields.
            if (same(fields.at(col)))
                return true;
        }
        return false;
    });
    if (found)
        return *found;
    showErrorSettings();
    return false;
}

bool GetProjGroupName(int row, std::string& group)
{
    // Lines beyond index 200 are not looked at (the table has 201 rows).
    constexpr std::size_t kLastLineIndex = 200;
    const auto notFound = scanDataFile(kProjSettingFile, true, [&](const std::vector<std::string>& lines) {
        // A negative row, a row past the file's last line, or a row past index 200 counts as not
        // found (true).
        if (row < 0 || static_cast<std::size_t>(row) >= lines.size() || static_cast<std::size_t>(row) > kLastLineIndex)
            return true;
        group = SplitCsvLine(lines[static_cast<std::size_t>(row)]).at(filefields::kProjGroup);
        return false;
    });
    if (notFound)
        return *notFound;
    showErrorSettings();
    return true;
}

namespace {

// Example: data/a.csv gives data, a.csv gives ., and /a.csv gives /.
std::string parentDir(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

mode_t newFileMode(const std::string& path)
{
    const auto sameFile = [&](std::string_view name) {
        std::string_view p = path;
        std::string_view n = name;
        // A leading ./ is dropped from both names, so a path written with or without it matches
        // the same constant.
        for (std::string_view* text : {&p, &n})
            if (text->starts_with("./"))
                text->remove_prefix(2);
        return p == n;
    };
    // The projector settings and the log are created owner-only (0600); other new files get 0644.
    return sameFile(kProjSettingFile) || sameFile(kLogFile) ? 0600 : 0644;
}

std::string crLfLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += kCrLf;
    }
    return text;
}

bool replaceFileLines(const std::string& path, const std::vector<std::string>& lines, const std::string& scratch,
                      std::optional<mode_t> createMode)
{
    // A given createMode replaces the choice of newFileMode, but it applies only to a file that
    // does not exist yet.
    return replaceFileBytes(path, crLfLines(lines), scratch,
                            replacementMode(path, createMode.value_or(newFileMode(path))));
}

mode_t replacementMode(const std::string& path, mode_t createMode)
{
    struct stat st {};
    // An existing file keeps its permission bits, including setuid, setgid and sticky; only a
    // missing file gets createMode.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : createMode;
}

bool replaceFileLinesRetrying(const std::string& path, const std::vector<std::string>& lines,
                              const std::string& scratch, mode_t createMode)
{
    // Makes up to 1 + kReplaceRetries attempts, pausing on the core clock between them but not
    // after the last one.
    for (int attempt = 0;; ++attempt) {
        if (replaceFileLines(path, lines, scratch, createMode))
            return true;
        if (attempt == kReplaceRetries)
            return false;
        clock().sleepFor(std::chrono::milliseconds(kReplaceRetryPauseMs));
    }
}

namespace {

std::function<bool(const std::string& path)>& replaceFault()
{
    // Empty by default, which is why replaceFileBytes tests it before calling it.
    static std::function<bool(const std::string& path)> fault;
    return fault;
}

} // namespace

void setReplaceFaultForTesting(std::function<bool(const std::string& path)> fault)
{
    replaceFault() = std::move(fault);
}

bool writeScratchFile(const std::string& scratch, const std::string& bytes, mode_t mode)
{
    // A scratch file left by an interrupted rewrite is removed, never appended
    // to; if it is a symlink, the link itself goes, not what it points at.
    if (::unlink(scratch.c_str()) != 0 && errno != ENOENT)
        return false;

    // O_EXCL with O_NOFOLLOW makes creation fail rather than reuse anything that appeared at the
    // scratch name after the unlink.
    platform::UniqueFd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return false;

    // The bytes are synced before the rename can show them under the real name.
    const bool written = ::fchmod(fd.get(), mode) == 0 && platform::writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    // release() hands the descriptor over so UniqueFd does not close it a second time, and the
    // result of close counts as well.
    const bool closed = ::close(fd.release()) == 0;
    if (!written || !closed) {
        ::unlink(scratch.c_str());
        return false;
    }
    return true;
}

bool putScratchInPlace(const std::string& scratch, const std::string& path)
{
    // rename fails across filesystems, so the scratch path has to lie on the target's filesystem.
    if (::rename(scratch.c_str(), path.c_str()) != 0)
        return false;

    // Make the new name itself durable; the data is already safe either way.
    platform::UniqueFd dir(::open(parentDir(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

bool replaceFileBytes(const std::string& path, const std::string& bytes, const std::string& scratch, mode_t mode)
{
    // A link in the data file's place is left alone: replacing it would put
    // whatever it pointed at, read or not, where the operator keeps a link.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return false;

    if (!writeScratchFile(scratch, bytes, mode))
        return false;
    // The hook runs after the scratch file is written and before the rename, so tests see a
    // failure while the target is still untouched.
    const bool faulted = replaceFault() && replaceFault()(path);
    if (faulted || !putScratchInPlace(scratch, path)) {
        ::unlink(scratch.c_str());
        return false;
    }
    return true;
}

bool rewriteFileLines(const std::string& path, const std::function<void(std::vector<std::string>& lines)>& edit,
                      const std::string& scratch)
{
    // A file that cannot be read is not rewritten.
    auto lines = readTextLines(path);
    if (!lines)
        return false;
    // With no edit, the file is written back with the lines as read, each now followed by kCrLf.
    if (edit)
        edit(*lines);
    return replaceFileLines(path, *lines, scratch);
}

} // namespace vanta
