// One running instance per working directory.
//
// The lock is an flock on a lock file: the kernel drops it when its holder
// ends in any way, a forced end included, so a stale file never blocks a new
// start. The descriptor is close-on-exec: programs the holder starts never
// inherit (and so never keep) the lock.
#pragma once

#include "platform/unique_fd.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

class InstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Error };

    // Tries to take the lock named `name`: the file "<name>.lock" in
    // `directory` (default: the working directory), created if missing.
    // Never waits.
    static Result acquire(std::string_view name, std::optional<InstanceLock>& lock,
                          const std::filesystem::path& directory = ".");

private:
    explicit InstanceLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_; // closing the last descriptor drops the flock
};

} // namespace platform
