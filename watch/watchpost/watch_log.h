// Watchpost's own log, "Watchpost.log" in the program folder beside the
// console's log. Watchpost has no window and its standard streams go nowhere,
// so whatever keeps the watch from doing its work is written here, where an
// operator looks. The file keeps its newest 1000 lines.
#pragma once

#include "platform/clock.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace watchpost {

inline constexpr const char* kWatchLogFile = "Watchpost.log";
inline constexpr std::size_t kWatchLogMaxLines = 1000;

class WatchLog {
public:
    explicit WatchLog(std::filesystem::path file, platform::Clock& clock = platform::systemClock());

    // Adds the line "yyyy/MM/dd HH:mm:ss <message>" and CR LF. A log that
    // cannot be written loses the line; the watch goes on.
    void write(const std::string& message);

    // Writes `message` unless it is what was last written for `topic`, so a
    // fault that lasts is logged once, not at every cycle. An empty message
    // marks the topic as sound again: the same fault, should it come back,
    // is logged anew.
    void note(const std::string& topic, const std::string& message);

private:
    std::mutex mutex_;
    std::filesystem::path file_;
    platform::Clock* clock_;
    std::map<std::string, std::string> last_;
};

} // namespace watchpost
