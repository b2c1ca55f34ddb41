#include "watch/watchpost/watch_cycle.h"

#include "platform/icmp_echo.h"
#include "platform/process.h"

#include <algorithm>

namespace watchpost {

using namespace filefields;

namespace {

using namespace std::chrono_literals;

// The dispatcher looks at its workers about every millisecond. This is a poll
// interval, not one of the watch's fixed waits, so it stays real.
void pollPause()
{
    std::this_thread::sleep_for(1ms);
}

} // namespace

PingOutcome pingHost(const std::string& ipText, const std::string& payload)
{
    const auto result = platform::sendEcho(ipText, payload, kPingTimeout);
    switch (result.status) {
    case platform::EchoStatus::Reply: return PingOutcome::Answered;
    case platform::EchoStatus::LocalError: return PingOutcome::LocalFailure;
    case platform::EchoStatus::Timeout:
    case platform::EchoStatus::Unreachable:
    case platform::EchoStatus::BadAddress: break;
    }
    return PingOutcome::NoAnswer;
}

bool chkConsoleProc(const std::string& consoleName)
{
    return !platform::findProcessesByName(consoleName).empty();
}

int waitFlagValue(platform::Clock& clock, const std::atomic<int>& flag, int value)
{
    const auto start = clock.steadyNow();
    for (;;) {
        if (flag.load() == value)
            return 1;
        if (clock.steadyNow() - start > kHandOverLimit)
            return 0;
        clock.sleepFor(1ms);
    }
}

namespace {

MailContext mailContextOf(const WatchEnvironment& env, const WatchSettings& settings)
{
    MailContext mail;
    mail.clock = env.clock;
    mail.zoneOffset = env.zoneOffset;
    mail.langKind = settings.langKind;
    mail.port = env.smtpPort;
    return mail;
}

} // namespace

Watchpost::Watchpost(WatchEnvironment environment, WatchSettings settings)
    : env_(std::move(environment)), settings_(std::move(settings)),
      reporter_(ReportContext{env_.clock, env_.folder, env_.alarmpaneProgram, env_.alarmpaneName, settings_.langKind,
                              env_.log}),
      outbox_(mailContextOf(env_, settings_))
{
}

Watchpost::~Watchpost()
{
    clearSlots();
}

bool Watchpost::rowPresent(std::size_t row) const
{
    return row < kProjRows && !tables_.projSettingTable[row][kProjMac].empty();
}

bool Watchpost::slotRunning(const Slot& slot) const
{
    return slot.thread.joinable() && slot.finished && !slot.finished->load();
}

void Watchpost::clearSlots()
{
    for (auto& slot : slots_) {
        if (slot.thread.joinable())
            slot.thread.join();
        slot.finished.reset();
    }
}

void Watchpost::loadTables()
{
    const TableProblems problems = loadCsvFiles(env_.folder, tables_);
    if (!env_.log)
        return;
    // Logged when a fault starts, not at every reload while it lasts.
    auto note = [&](const char* file, const std::string& problem, const char* consequence) {
        env_.log->note(file, problem.empty() ? std::string()
                                             : std::string(file) + " cannot be read (" + problem + ")" + consequence);
    };
    note(kMailSettingFile, problems.mail, ": no alert mail goes out");
    note(kProjSettingFile, problems.proj, ": no projector is watched");
}

void Watchpost::reloadAndPurge()
{
    loadTables();
    std::lock_guard lock(theft_.theftLock);
    theft_.purgeTheftTable(tables_);
}

void Watchpost::startWorker(Slot& slot, std::size_t row)
{
    launchFlag_ = 0;
    if (slot.thread.joinable())
        slot.thread.join(); // only slots whose worker has finished take a row
    slot.finished = std::make_shared<std::atomic<bool>>(false);
    slot.thread = std::thread([this, row, finished = slot.finished] {
        pingCheckThread(row);
        finished->store(true);
    });
    waitFlagValue(*env_.clock, launchFlag_, 1);
    env_.clock->sleepFor(1ms);
}

int Watchpost::pingCheckThread(std::size_t row)
{
    const ProjRow& projector = tables_.projSettingTable[row];
    if (projector[kProjMac].empty())
        return 0;
    const std::string mac = macKey(projector[kProjMac]);
    const std::string& name = projector[kProjName];

    if (!isWatched(projector)) {
        std::lock_guard lock(theft_.theftLock);
        theft_.freeEntry(mac);
        return 0;
    }

    for (int attempt = 1; attempt <= kPingTries; ++attempt) {
        launchFlag_ = 0;
        const PingOutcome outcome = pingHost(projector[kProjIp], "PingCheck");
        launchFlag_ = 1;
        if (outcome == PingOutcome::LocalFailure)
            return -1; // this machine cannot ping: nothing is known of the projector
        if (outcome == PingOutcome::Answered) {
            std::lock_guard lock(theft_.theftLock);
            const int k = theft_.findTheftEntry(mac);
            if (k >= 0)
                theft_.rows[static_cast<std::size_t>(k)].clear();
            return 0;
        }
        if (attempt < kPingTries)
            env_.clock->sleepFor(kPingGap);
    }

    std::lock_guard lock(theft_.theftLock);
    int k = theft_.findTheftEntry(mac);
    if (k < 0)
        k = theft_.findFreeTheftEntry();
    if (k < 0)
        return -1;
    TheftEntry& entry = theft_.rows[static_cast<std::size_t>(k)];
    // A projector already missing keeps its entry as it is: it is mailed and
    // listed once per absence, even while its report has to wait.
    if (!entry.inUse()) {
        entry.mac = mac;
        entry.name = name;
        entry.mailed = 0;
        entry.reported = 0;
    }
    if (projector[kProjMailFlag] == "0") {
        entry.mailed = 1;
    } else if (entry.mailed != 1) {
        // Handed to the outbox under the lock, so the alert is posted once
        // per absence; sent without it, so nothing here waits for the server.
        const auto& mail = tables_.mailSettingTable;
        TheftAlert alert{mail[kMailServer],
                         mail[kMailSender],
                         mail[kMailSubject],
                         {},
                         settings_.mailSendTimeout,
                         projector[kProjGroup],
                         name,
                         projector[kProjMac],
                         projector[kProjIp]};
        for (std::size_t f = kMailFirstRecipient; f < kMailFirstRecipient + kMailRecipients; ++f) {
            if (!mail[f].empty())
                alert.recipients.push_back(mail[f]);
        }
        if (!alert.recipients.empty())
            outbox_.post(std::move(alert));
        entry.mailed = 1;
    }
    return 0;
}

void Watchpost::run()
{
    loadTables();
    std::size_t next = 0;

    // First dispatch: up to ten workers on the first rows.
    for (auto& slot : slots_) {
        if (!rowPresent(next))
            break;
        startWorker(slot, next);
        ++next;
    }

    for (;;) {
        if (!chkConsoleProc(env_.consoleName)) {
            while (std::any_of(slots_.begin(), slots_.end(), [this](const Slot& s) { return slotRunning(s); }))
                pollPause();
            clearSlots();
            reporter_.reapFinished();
            outbox_.drain(); // every alert of a disappearance goes out
            return;
        }
        if (next == 0)
            reloadAndPurge();

        bool busy = false;
        for (auto& slot : slots_) {
            if (next > 0 && slotRunning(slot)) {
                busy = true;
                continue;
            }
            if (next < kProjRows && rowPresent(next)) {
                startWorker(slot, next);
                ++next;
                busy = true;
            }
        }
        if (busy) {
            pollPause();
            continue;
        }
        if (next == 0) {
            // Nothing registered to watch: look again in a second rather
            // than rereading the files a thousand times a second.
            env_.clock->sleepFor(1000ms);
            continue;
        }

        // Every row of the cycle has been pinged and every worker finished.
        {
            std::lock_guard lock(theft_.theftLock);
            reporter_.reportLostProjectors(theft_);
        }
        env_.clock->sleepFor(std::chrono::seconds(settings_.confirmExist));
        reloadAndPurge();
        next = 0;
        clearSlots();
    }
}

} // namespace watchpost
