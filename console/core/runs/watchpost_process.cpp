#include "console/core/runs/watchpost_process.h"

#include <csignal>

namespace vanta {

bool WatchpostProcess::start(const std::filesystem::path& folder)
{
    terminate();
    process_ = platform::Process::start(folder / kWatchpostFileName, {});
    return process_.has_value();
}

void WatchpostProcess::terminate()
{
    if (!process_)
        return;
    // A forced end; the reap that follows is immediate once the kill has
    // landed, and keeps a zombie from standing in the process list, where the
    // watch's own instance check would see it.
    if (process_->terminate(SIGKILL))
        process_->wait();
    else
        process_->running();
    process_.reset();
}

WatchpostProcess& watchpost()
{
    static WatchpostProcess process;
    return process;
}

} // namespace vanta
