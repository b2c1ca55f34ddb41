#include "watch/watchpost/watch_log.h"

#include "platform/fd_io.h"
#include "platform/unique_fd.h"
#include "watch/common/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace watchpost {
namespace {

std::string stamp(const platform::WallTime& t)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text.data();
}

// Where the newest `keep` lines of the text begin.
std::size_t startOfLast(const std::string& text, std::size_t keep)
{
    std::size_t lines = 0;
    for (std::size_t i = text.size(); i > 0; --i) {
        if (text[i - 1] == '\n' && i != text.size() && ++lines == keep)
            return i;
    }
    return 0;
}

} // namespace

WatchLog::WatchLog(std::filesystem::path file, platform::Clock& clock) : file_(std::move(file)), clock_(&clock)
{
}

void WatchLog::write(const std::string& message)
{
    const std::string line = stamp(clock_->localNow()) + " " + message + "\r\n";
    std::lock_guard lock(mutex_);
    const watch::DataFile old = watch::readDataFile(file_);
    const auto lines = static_cast<std::size_t>(std::count(old.bytes.begin(), old.bytes.end(), '\n'));
    if (lines < kWatchLogMaxLines) {
        platform::UniqueFd fd(::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.valid())
            (void)platform::writeAll(fd.get(), line); // a log that cannot be written has no one to tell
        return;
    }
    // Full: the oldest lines go. The new text is written beside the log and
    // renamed over it, so a crash leaves the old log or the new one.
    const std::filesystem::path scratch = file_.string() + ".tmp";
    ::unlink(scratch.c_str());
    platform::UniqueFd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid())
        return;
    const std::string kept = old.bytes.substr(startOfLast(old.bytes, kWatchLogMaxLines - 1));
    if (!platform::writeAll(fd.get(), kept + line) || ::fsync(fd.get()) != 0 || ::close(fd.release()) != 0 ||
        ::rename(scratch.c_str(), file_.c_str()) != 0)
        ::unlink(scratch.c_str());
}

void WatchLog::note(const std::string& topic, const std::string& message)
{
    {
        std::lock_guard lock(mutex_);
        std::string& last = last_[topic];
        if (last == message)
            return;
        last = message;
    }
    if (!message.empty())
        write(message);
}

} // namespace watchpost
