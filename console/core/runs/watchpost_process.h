// The theft watch as the console holds it: started once from the program
// folder, ended by force at exit. The process is held through a pidfd, so the
// end reaches exactly the process this console started and never another one
// that happens to carry its name or its old pid.
#pragma once

#include "platform/process.h"

#include <filesystem>
#include <optional>

namespace vanta {

inline constexpr const char* kWatchpostFileName = "Watchpost";

class WatchpostProcess {
public:
    // Starts `folder`/Watchpost without arguments in the working directory
    // (which it inherits). False when it could not be started.
    bool start(const std::filesystem::path& folder);

    // Forced end of the started process and release of its handle. Does
    // nothing when none was started or it was ended before; a process that
    // has already finished is not an error.
    void terminate();

    bool held() const { return process_.has_value(); }
    pid_t pid() const { return process_ ? process_->pid() : 0; }

private:
    std::optional<platform::Process> process_;
};

// The console's one watch process (WatchpostPid / WatchpostHandle).
WatchpostProcess& watchpost();

} // namespace vanta
