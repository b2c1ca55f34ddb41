// The watch cycle: a dispatcher pings every watched projector with up to ten
// worker threads, records the ones that stop answering, mails the recipients
// once per absence and reports each cycle's newly missing projectors.
#pragma once

#include "platform/clock.h"
#include "platform/product.h"
#include "watch/watchpost/alert_mail.h"
#include "watch/watchpost/mail_outbox.h"
#include "watch/watchpost/settings.h"
#include "watch/watchpost/tables.h"
#include "watch/watchpost/theft_report.h"
#include "watch/watchpost/theft_table.h"
#include "watch/watchpost/watch_log.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace watchpost {

inline constexpr std::size_t kWorkerSlots = 10;
inline constexpr int kPingTries = 3;
inline constexpr std::chrono::milliseconds kPingTimeout{500};
inline constexpr std::chrono::milliseconds kPingGap{1500};
inline constexpr std::chrono::milliseconds kHandOverLimit{10000};

struct WatchEnvironment {
    platform::Clock* clock = &platform::systemClock();
    std::filesystem::path folder = ".";     // the console's program folder (working directory)
    std::filesystem::path alarmpaneProgram; // Alarmpane beside Watchpost
    std::string consoleName{platform::kProductName.view()};
    std::string alarmpaneName = "Alarmpane";
    std::function<long()> zoneOffset; // unset: the local zone
    std::uint16_t smtpPort = 25;
    WatchLog* log = nullptr; // where failures go; unset: nowhere
};

// Result of one echo as the watch sees it.
enum class PingOutcome { Answered, NoAnswer, LocalFailure };

// One ICMP echo with the payload, 500 ms time-out. Only an echo reply is an
// answer; no socket at all is a local failure, never "no answer".
PingOutcome pingHost(const std::string& ipText, const std::string& payload);

// True while some process of the console's executable name runs.
bool chkConsoleProc(const std::string& consoleName);

// 1 as soon as `flag` equals `value`, 0 once more than 10000 ms have passed.
int waitFlagValue(platform::Clock& clock, const std::atomic<int>& flag, int value);

class Watchpost {
public:
    Watchpost(WatchEnvironment environment, WatchSettings settings);
    ~Watchpost();
    Watchpost(const Watchpost&) = delete;
    Watchpost& operator=(const Watchpost&) = delete;

    // Runs the dispatcher until no console process is left; returns once
    // every worker has finished and every alert mail has been sent.
    void run();

    // The worker body for projector row `row`: 0, or -1 when nothing could
    // be recorded (no socket for the echo, theft table full).
    int pingCheckThread(std::size_t row);

    TheftTable& theftTable() { return theft_; }
    WatchTables& tables() { return tables_; }

private:
    struct Slot {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    void startWorker(Slot& slot, std::size_t row);
    bool slotRunning(const Slot& slot) const;
    void clearSlots();
    void loadTables();
    void reloadAndPurge();
    bool rowPresent(std::size_t row) const;

    WatchEnvironment env_;
    WatchSettings settings_;
    WatchTables tables_;
    TheftTable theft_;
    TheftReporter reporter_;
    MailOutbox outbox_;
    std::atomic<int> launchFlag_{0};
    std::array<Slot, kWorkerSlots> slots_;
};

} // namespace watchpost
