/*
 * Loads a whole data file into memory and sorts failures into Missing, when the entry does not
 * exist, and Unreadable, with a strerror text or a fixed reason.
 */
#include "watch/common/data_file.h"

#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace watch {
namespace {

DataFile unreadable(int error)
{
    DataFile result;
    result.status = DataFile::Status::Unreadable;
    result.problem = std::strerror(error);
    return result;
}

} // namespace

DataFile readDataFile(const std::filesystem::path& file)
{
    // Non-blocking, so opening a FIFO cannot wait for a writer.
    platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        // Only ENOENT means Missing: the default DataFile already has status Missing and an empty
        // problem.
        if (errno == ENOENT)
            return {};
        return unreadable(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return unreadable(errno);
    // fstat describes the link target, since open followed any link; a directory gets the EISDIR
    // text, other non-regular types a fixed text.
    if (S_ISDIR(info.st_mode))
        return unreadable(EISDIR);
    if (!S_ISREG(info.st_mode)) {
        DataFile result = unreadable(EINVAL);
        result.problem = "not a regular file";
        return result;
    }
    DataFile result;
    result.status = DataFile::Status::Read;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A read interrupted by a signal is retried; any other error drops the bytes already
            // read.
            if (errno == EINTR)
                continue;
            return unreadable(errno);
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

} // namespace watch
