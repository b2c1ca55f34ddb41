// What stands under a name where the console keeps a file of its own, and the
// bytes of such a file: the file-system questions the data files' readers and
// writers ask before they read or replace one.
#pragma once

#include <optional>
#include <string>

namespace vanta {

// The bytes of a data file as they stand; nullopt when it cannot be opened or
// read to its end. A data file is never read through a symlink: a link in its
// place counts as a file that cannot be opened.
std::optional<std::string> readFileBytes(const std::string& path);

// What stands under a name where the console keeps a file of its own. A link
// is never followed: it is a Link whatever it names. Other is any other
// kind of entry (a pipe, a socket, a device); Unreadable, a name the system
// would not look up (the folder refuses it, or the disk failed), so what
// stands there is not known.
enum class EntryKind { Missing, File, Folder, Link, Other, Unreadable };
EntryKind entryKind(const std::string& path);

// False only when nothing stands under the name (entryKind Missing): the one
// test for a missing file. A folder, link, special file or a name that cannot
// be looked up is something there all the same, which a reader then cannot
// read (readFileBytes): it is never taken for a missing file, whose defaults
// or creation would hide or replace what stands there.
inline bool fileExists(const std::string& path)
{
    return entryKind(path) != EntryKind::Missing;
}

// True when something other than a regular file stands under a name where the
// console keeps a file of its own: it is never read, written through or
// replaced, and the console says so instead.
inline bool inTheWay(EntryKind kind)
{
    return kind != EntryKind::Missing && kind != EntryKind::File;
}

} // namespace vanta
