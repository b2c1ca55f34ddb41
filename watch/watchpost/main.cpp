// Watchpost: the console's background theft watch. Started by the console in
// its program folder, without arguments; keeps to one instance and ends by
// itself once the console is gone.
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/product.h"
#include "watch/watchpost/settings.h"
#include "watch/watchpost/watch_cycle.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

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

    const watchpost::WatchSettings settings = watchpost::readWatchSettings(platform::kSettingsFileName.c_str());
    watchpost::WatchEnvironment environment;
    environment.alarmpaneProgram = platform::ownProgramFolder() / "Alarmpane";
    watchpost::Watchpost watch(std::move(environment), settings);
    watch.run();
    return 0;
}
