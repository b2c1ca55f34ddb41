/*
 * Opens or creates the lock file and takes a non-blocking exclusive flock. The descriptor that
 * holds it lives in the InstanceLock placed into the caller's optional.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <string>
#include <utility>

namespace platform {

InstanceLock::Result InstanceLock::acquire(std::string_view name, std::optional<InstanceLock>& lock,
                                           const std::filesystem::path& directory)
{
    // Cleared first, so every failure leaves the caller with no lock.
    lock.reset();
    // A name containing a slash would name a path below `directory` rather than a file in it.
    if (name.empty() || name.find('/') != std::string_view::npos)
        return Result::Error;
    const auto file = directory / (std::string(name) + ".lock");
    // Never through a symlink: the lock file is ours alone.
    UniqueFd fd;
    do {
        fd.reset(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    } while (!fd.valid() && errno == EINTR);
    if (!fd.valid())
        return Result::Error;
    int rc;
    do {
        rc = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Error;
    lock.emplace(InstanceLock(std::move(fd)));
    return Result::Acquired;
}

} // namespace platform
