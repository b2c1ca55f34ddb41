#include "console/core/files/dropped_lines.h"

#include "console/core/files/csv.h"
#include "console/core/files/file_entries.h"
#include "console/core/files/settings.h"
#include "console/core/runs/error_log.h"
#include "console/core/texts.h"
#include "platform/text_lines.h"

#include <sys/stat.h>

namespace vanta {
namespace {

std::string setAsideMessage(std::size_t count, const std::string& path, const std::string& copy)
{
    const std::string n = std::to_string(count);
    if (settings().LangKind == 0)
        return path + " の " + n + " 行を " + copy + " に退避しました。";
    return n + (count == 1 ? " line of " : " lines of ") + path + (count == 1 ? " was" : " were") + " set aside in " +
           copy + ".";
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
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    return replaceFileBytes(besideCopyName(path), *bytes, besideCopyScratchName(path), mode) ? BesideCopy::Kept
                                                                                             : BesideCopy::NotWritten;
}

BesideCopy setAsideDroppedLines(const std::string& path, std::size_t keptLines)
{
    if (!fileExists(path))
        return BesideCopy::None; // nothing there to lose
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return BesideCopy::Unreadable;
    const auto lines = platform::splitLines(*bytes);
    std::size_t dropped = 0;
    for (std::size_t i = keptLines; i < lines.size(); ++i)
        dropped += lines[i].empty() ? 0 : 1;
    if (dropped == 0)
        return BesideCopy::None;

    const BesideCopy copy = keepFileBeside(path);
    if (copy == BesideCopy::Kept)
        appendStampedErrorLine(setAsideMessage(dropped, path, besideCopyName(path)));
    return copy;
}

} // namespace vanta
