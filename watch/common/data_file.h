// Reading one of the console's files as the theft watch does. A file that is
// there but cannot be read (a folder in its place, a device, a read error)
// counts as absent, like one that cannot be opened, and says why, so the
// watch goes on and can tell the operator.
#pragma once

#include <filesystem>
#include <string>

namespace watch {

struct DataFile {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;   // the whole file when Read
    std::string problem; // when Unreadable: why, e.g. "Is a directory"
};

// Reads the whole file. Only a regular file (or a link to one) is read, and
// never waited for: a FIFO in a file's place is refused, not blocked on.
DataFile readDataFile(const std::filesystem::path& file);

} // namespace watch
