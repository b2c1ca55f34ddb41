// Finding, starting and ending processes.
//
// Programs are always started from an argument list with posix_spawn, never
// through a shell, so no argument can change what runs. A started process is
// held through a pidfd: terminating it reaches exactly that process, even if
// its pid were ever reused, and finished children are reaped by their holder.
#pragma once

#include "platform/unique_fd.h"

#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Processes whose executable is named `name`: the file name of /proc/<pid>/exe
// equals it, or (where exe cannot be read, or the program is a script run by
// its interpreter) the kernel's process name /proc/<pid>/comm equals its first
// 15 bytes. Zombies
// (finished but not yet reaped) never count. Empty when /proc cannot be read.
std::vector<pid_t> findProcessesByName(std::string_view name);

struct StartOptions {
    // Working directory of the new process; unset: the caller's.
    std::optional<std::filesystem::path> workingDirectory;
    // Standard input, output and error on /dev/null instead of the caller's.
    bool nullStdio = false;
};

class Process {
public:
    // Starts `program` (a path; never looked up in PATH) with `args` as
    // argv[1..]; argv[0] is the program's file name. nullopt when it could
    // not be started (missing, not executable, ...).
    static std::optional<Process> start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                        const StartOptions& options = {});

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // Closes the handle. Neither ends nor waits for the process: a child that
    // is still running goes on, and is reaped by whoever inherits it.
    ~Process() = default;

    pid_t pid() const { return pid_; }

    // True while the process runs; once it has ended, reaps it (no wait) and
    // returns false from then on.
    bool running();

    // Sends `signal` (default SIGKILL: a forced end) to exactly this process.
    // False when it has already been reaped or the signal could not be sent.
    bool terminate(int signal = SIGKILL);

    // Waits until the process has ended and reaps it. Its exit code, or
    // 128 + signal number when a signal ended it; nullopt when it was reaped
    // elsewhere. Once reaped, later calls return the same result at once.
    std::optional<int> wait();

private:
    Process(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}

    pid_t pid_ = -1;
    UniqueFd pidfd_;
    bool reaped_ = false;
    std::optional<int> exitCode_;
};

// The folder of the running program's own executable (/proc/self/exe).
std::filesystem::path ownProgramFolder();

} // namespace platform
