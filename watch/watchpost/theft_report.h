// The report at the end of a watch cycle: the projectors newly found missing
// go to a list file ManageFile<timestamp>.csv, and one Alarmpane is started to
// show it. At most ten Alarmpanes run at once.
#pragma once

#include "platform/clock.h"
#include "platform/process.h"
#include "watch/watchpost/theft_table.h"
#include "watch/watchpost/watch_log.h"

#include <filesystem>
#include <string>
#include <vector>

namespace watchpost {

inline constexpr std::size_t kMaxAlarmpanes = 10;

struct ReportContext {
    platform::Clock* clock = &platform::systemClock(); // time stamp and the 10 ms retry pause
    std::filesystem::path folder = ".";                // working directory: list files, Alarmpane's folder
    std::filesystem::path alarmpaneProgram;            // the Alarmpane beside Watchpost
    std::string alarmpaneName = "Alarmpane";           // its process name, for the count
    int langKind = 1;
    WatchLog* log = nullptr; // where a report that fails says why
};

// "20061225143005": four-digit year, then month, day, hour, minute, second.
std::string makeTimeStamp(const platform::WallTime& local);

// The text in double quotes, each inner double quote doubled.
std::string quoteCsvField(const std::string& text);

// Running Alarmpane processes.
std::size_t countAlarmpaneProcs(const std::string& alarmpaneName);

class TheftReporter {
public:
    explicit TheftReporter(ReportContext context) : context_(std::move(context)) {}

    // Call with theftLock held and no worker running. 0 when a list file was
    // written and Alarmpane started; -1 when ten Alarmpanes run, nothing
    // waited, the file could not be written or Alarmpane did not start.
    // Entries count as reported only once they stand in a list file that an
    // Alarmpane really got; otherwise they wait for the next report.
    int reportLostProjectors(TheftTable& table);

    // Reaps the Alarmpanes that have ended.
    void reapFinished();

private:
    void note(const std::string& message);

    ReportContext context_;
    std::vector<platform::Process> alarmpanes_;
};

} // namespace watchpost
