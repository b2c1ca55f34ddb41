#include "console/core/files/dropped_lines.h"

#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/files/settings.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"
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

bool keepFileBeside(const std::string& path)
{
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return false;
    struct stat st {};
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    const std::string copy = path + ".bak";
    return replaceFileBytes(copy, *bytes, copy + ".tmp", mode);
}

bool setAsideDroppedLines(const std::string& path, std::size_t keptLines, bool* copied)
{
    if (copied)
        *copied = false;
    if (!fileExists(path))
        return true; // nothing there to lose
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return false;
    const auto lines = platform::splitLines(*bytes);
    std::size_t dropped = 0;
    for (std::size_t i = keptLines; i < lines.size(); ++i)
        dropped += lines[i].empty() ? 0 : 1;
    if (dropped == 0)
        return true;

    if (!keepFileBeside(path))
        return false;
    if (copied)
        *copied = true;
    mainWindow().appendErrorWindowText(formatDateTime(clock().localNow()) + " " +
                                       setAsideMessage(dropped, path, path + ".bak") + kCrLf);
    return true;
}

} // namespace vanta
