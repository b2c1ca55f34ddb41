#include "console/core/files/file_entries.h"

#include "platform/file_read.h"

#include <sys/stat.h>

#include <cerrno>

namespace vanta {

std::optional<std::string> readFileBytes(const std::string& path)
{
    // A file whose reading fails part-way is one that cannot be read, never a
    // shorter file that a rewrite would then make permanent.
    return platform::readWholeFile(path, platform::Links::Refuse);
}

EntryKind entryKind(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? EntryKind::Missing : EntryKind::Unreadable;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

} // namespace vanta
