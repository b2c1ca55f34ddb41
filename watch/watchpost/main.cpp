// Watchpost: the console's background theft watch. Started by the console in
// its program folder, without arguments; keeps to one instance and ends by
// itself once the console is gone.
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/product.h"
#include "watch/watchpost/settings.h"
#include "watch/watchpost/watch_cycle.h"
#include "watch/watchpost/watch_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace {

watchpost::WatchLog* fatalLog = nullptr;

// The standard streams lead nowhere: an error nobody foresaw is written to
// the log before the watch stops, so the operator learns why it is off.
[[noreturn]] void logAndAbort()
{
    std::string what = "unknown error";
    if (const auto error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            // Not a standard exception: "unknown error" is all there is to say.
        }
    }
    if (fatalLog)
        fatalLog->write("Watchpost stopped: " + what);
    std::abort();
}

// Leaves the terminal the start came with. No fork: the process the console
// started (and holds a pidfd on) is the one that keeps running.
void detachFromTerminal()
{
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0)
        return;
    for (int fd = 0; fd <= 2; ++fd)
        ::dup2(null, fd);
    if (null > 2)
        ::close(null);
}

} // namespace

int main()
{
    std::optional<platform::InstanceLock> lock;
    if (platform::InstanceLock::acquire("UniqueName", lock) != platform::InstanceLock::Result::Acquired)
        return 0; // another Watchpost watches this folder already

    detachFromTerminal();
    watchpost::WatchLog log(watchpost::kWatchLogFile);
    fatalLog = &log;
    std::set_terminate(logAndAbort);

    const char* const kSettingsFile = platform::kSettingsFileName.c_str();
    const watchpost::WatchSettings settings = watchpost::readWatchSettings(kSettingsFile);
    if (!settings.fileProblem.empty())
        log.write(std::string(kSettingsFile) + " cannot be read (" + settings.fileProblem +
                  "): the default settings hold");
    watchpost::WatchEnvironment environment;
    environment.alarmpaneProgram = platform::ownProgramFolder() / "Alarmpane";
    environment.log = &log;
    watchpost::Watchpost watch(std::move(environment), settings);
    watch.run();
    return 0;
}
