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

// True when anything but a folder stands under the name (a link is
// followed: a link to a folder counts as a folder).
bool fileExists(const std::string& path);

// What stands under a name where the console keeps a file of its own. A link
// is never followed: it is a Link whatever it names. Other is any other
// kind of entry (a pipe, a socket, a device); Unreadable, a name the system
// would not look up (the folder refuses it, or the disk failed), so what
// stands there is not known.
enum class EntryKind { Missing, File, Folder, Link, Other, Unreadable };
EntryKind entryKind(const std::string& path);

// True when something other than a regular file stands under a name where the
// console keeps a file of its own: it is never read, written through or
// replaced, and the console says so instead.
inline bool inTheWay(EntryKind kind)
{
    return kind != EntryKind::Missing && kind != EntryKind::File;
}

} // namespace vanta
