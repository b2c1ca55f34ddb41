#include "console/core/files/dropped_lines.h"

#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/runs/error_log.h"
#include "console/core/texts.h"
#include "platform/text_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace vanta {
namespace {

std::string setAsideMessage(std::size_t count, const std::string& path, const std::string& copy)
{
    const std::string n = std::to_string(count);
    // A LangKind of 0 picks the Japanese sentence. For a count of 1 the English one reads "1 line
    // of ./ProjSetting.csv was set aside in ./ProjSetting.csv.bak.".
    if (settings().LangKind == 0)
        return path + " の " + n + " 行を " + copy + " に退避しました。";
    return n + (count == 1 ? " line of " : " lines of ") + path + (count == 1 ? " was" : " were") + " set aside in " +
           copy + ".";
}

// The lines after the first `keptLines` of `bytes` that hold any character.
std::size_t droppedLines(const std::string& bytes, std::size_t keptLines)
{
    const auto lines = platform::splitLines(bytes);
    std::size_t dropped = 0;
    // Empty lines are not counted. For example, lines "a", "b", "", "c" with keptLines 2 give 1;
    // when keptLines reaches the line count, the loop does not run and the result is 0.
    for (std::size_t i = keptLines; i < lines.size(); ++i)
        dropped += lines[i].empty() ? 0 : 1;
    return dropped;
}

} // namespace

std::string besideCopyName(const std::string& path)
{
    return path + ".bak";
}

std::string besideCopyScratchName(const std::string& path)
{
    return besideCopyName(path) + ".tmp";
}

BesideCopy keepFileBeside(const std::string& path)
{
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return BesideCopy::Unreadable;
    struct stat st {};
    // The mask keeps only the permission bits; when stat fails, the copy gets 0600.
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    return replaceFileBytes(besideCopyName(path), *bytes, besideCopyScratchName(path), mode) ? BesideCopy::Kept
                                                                                             : BesideCopy::NotWritten;
}

BesideCopy setAsideDroppedLines(const std::string& path, std::size_t keptLines)
{
    // No .bak is written unless a line would be lost, so an older copy stays as it was when
    // nothing is dropped.
    if (!fileExists(path))
        return BesideCopy::None; // nothing there to lose
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return BesideCopy::Unreadable;
    const std::size_t dropped = droppedLines(*bytes, keptLines);
    if (dropped == 0)
        return BesideCopy::None;

    const BesideCopy copy = keepFileBeside(path);
    // The log line is written only when the copy stands under its name.
    if (copy == BesideCopy::Kept)
        appendStampedErrorLine(setAsideMessage(dropped, path, besideCopyName(path)));
    return copy;
}

bool besideCopyBlocked(const std::string& path)
{
    return inTheWay(entryKind(besideCopyName(path))) || inTheWay(entryKind(besideCopyScratchName(path)));
}

// `dropped_` is computed from `bytes_` after the move, which relies on `bytes_` being declared
// before `dropped_`.
PendingCopy::PendingCopy(std::string path, std::string bytes, std::size_t keptLines)
    : path_(std::move(path)), bytes_(std::move(bytes)), dropped_(droppedLines(bytes_, keptLines))
{
}

PendingCopy::~PendingCopy()
{
    // `written_` still true means write succeeded but keep never gave the copy its name, so the
    // scratch file is removed and any older .bak stays untouched.
    if (written_)
        ::unlink(besideCopyScratchName(path_).c_str());
}

bool PendingCopy::blocked() const
{
    // A copy that is not needed is never blocked.
    return dropped_ > 0 && besideCopyBlocked(path_);
}

bool PendingCopy::write()
{
    // Nothing is written here, so `written_` stays false and a later keep does nothing.
    if (dropped_ == 0)
        return true;
    if (blocked())
        return false;
    struct stat st {};
    const mode_t mode = ::stat(path_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    written_ = writeScratchFile(besideCopyScratchName(path_), bytes_, mode);
    return written_;
}

void PendingCopy::keep()
{
    if (!written_)
        return;
    // Should the name not be given, the lines stay in the scratch file.
    written_ = false;
    // The log line is written only when the rename succeeds.
    if (putScratchInPlace(besideCopyScratchName(path_), besideCopyName(path_)))
        appendStampedErrorLine(setAsideMessage(dropped_, path_, besideCopyName(path_)));
}

} // namespace vanta
