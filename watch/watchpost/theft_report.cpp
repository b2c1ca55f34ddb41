/*
 * Writes the theft table's unreported entries into a new list file and starts one Alarmpane on it.
 * reportLostProjectors first drops the Alarmpanes it started that have ended, then counts every
 * running process of that name; at ten or more it does nothing. The file is opened only when the
 * first waiting entry is found, so a cycle with nothing new leaves no file. Entries are marked
 * reported only after Alarmpane has started; every failure removes the file and is noted in the
 * log under "report".
 */
#include "watch/watchpost/theft_report.h"

#include "platform/fd_io.h"
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace watchpost {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWaits = ": the missing projectors wait for the next report";

std::string listNotWritten(int error)
{
    return std::string("The list file ManageFile<time>.csv cannot be written (") + std::strerror(error) + ")" + kWaits;
}

} // namespace

void TheftReporter::note(const std::string& message)
{
    if (context_.log)
        context_.log->note("report", message);
}

// Each field after the year is padded to two digits; 32 bytes hold the fourteen digits with room
// to spare.
std::string makeTimeStamp(const platform::WallTime& local)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%d%02d%02d%02d%02d%02d", local.year, local.month, local.day, local.hour,
                  local.minute, local.second);
    return text.data();
}

// For example ab"c becomes "ab""c", with the outer quotes added.
std::string quoteCsvField(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// The count includes Alarmpanes not started by this reporter.
std::size_t countAlarmpaneProcs(const std::string& alarmpaneName)
{
    return platform::findProcessesByName(alarmpaneName).size();
}

void TheftReporter::reapFinished()
{
    // Keeping ended processes would make the list of started Alarmpanes grow without end.
    std::erase_if(alarmpanes_, [](platform::Process& p) { return !p.running(); });
}

int TheftReporter::reportLostProjectors(TheftTable& table)
{
    reapFinished();
    if (countAlarmpaneProcs(context_.alarmpaneName) >= kMaxAlarmpanes)
        return -1;

    platform::UniqueFd fd;
    int error = 0;
    std::string fileName;
    std::vector<std::size_t> written;
    bool writeFailed = false;
    // Only rows 0..199 are scanned, where the entries in use lie.
    for (std::size_t i = 0; i < kTheftScanRows; ++i) {
        const TheftEntry& entry = table.rows[i];
        if (!entry.inUse() || entry.reported != 0)
            continue;
        // When the open fails, each later waiting entry tries again after 10 ms, with a name from
        // the clock at that moment; within the same second the same name fails again on O_EXCL.
        if (!fd.valid()) {
            fileName = "ManageFile" + makeTimeStamp(context_.clock->localNow()) + ".csv";
            // A new file of our own: never appended to a list another
            // Alarmpane may be reading, never through a symlink.
            fd.reset(::open((context_.folder / fileName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0644));
            if (!fd.valid()) {
                error = errno;
                context_.clock->sleepFor(10ms);
                continue; // this entry waits for the next report
            }
        }
        // A failed write ends the scan; what was written is dropped below.
        if (!platform::writeAll(fd.get(), quoteCsvField(entry.mac) + "," + quoteCsvField(entry.name) + "\r\n")) {
            error = errno;
            writeFailed = true;
            break;
        }
        written.push_back(i);
    }
    // An empty fileName means no entry waited, which is not a fault; otherwise every open failed.
    if (!fd.valid()) {
        if (!fileName.empty())
            note(listNotWritten(error));
        return -1;
    }
    const std::filesystem::path listFile = context_.folder / fileName;
    // Closed here, for its result: a list that did not reach the disk is dropped.
    if (::close(fd.release()) != 0 && !writeFailed) {
        error = errno;
        writeFailed = true;
    }
    if (writeFailed || written.empty()) {
        if (writeFailed)
            note(listNotWritten(error));
        ::unlink(listFile.c_str());
        return -1;
    }

    platform::StartOptions options;
    options.workingDirectory = context_.folder;
    // Alarmpane gets the list's name and 0 for Japanese, 1 for any other language.
    auto alarmpane = platform::Process::start(context_.alarmpaneProgram,
                                              {fileName, std::to_string(context_.langKind == 0 ? 0 : 1)}, options);
    if (!alarmpane) {
        // Nobody will read the list: drop it and keep its entries for later.
        note(context_.alarmpaneProgram.string() + " cannot be started" + kWaits);
        ::unlink(listFile.c_str());
        return -1;
    }
    note({});
    alarmpanes_.push_back(std::move(*alarmpane));
    // Marked last, so a failure at any earlier step leaves these entries for the next report.
    for (const std::size_t i : written)
        table.rows[i].reported = 1;
    return 0;
}

} // namespace watchpost
