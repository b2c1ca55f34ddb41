#include "console/core/runs/schedule_runner.h"

#include "console/core/core_clock.h"
#include "console/core/files/settings.h"
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/status_runners.h"
#include "console/core/texts.h"
#include "console/core/ui/ui_services.h"

#include <cstdio>
#include <stdexcept>
#include <tuple>

namespace vanta {
namespace {

constexpr int kWeekdays = 7;

bool earlierDate(const ScheduleClock& c, const platform::WallTime& today)
{
    return std::tie(c.lastYear, c.lastMonth, c.lastDay) < std::tie(today.year, today.month, today.day);
}

// One scheduled power command to the group whose lists were just built.
void powerRun(std::int16_t kind)
{
    MainWindowLink& window = mainWindow();
    const int lang = settings().LangKind;
    window.setStatusText(kind == CMD_POWER_ON
                             ? pickLang(lang, "電源ONコマンド送受信中", "Now processing..., please wait.")
                             : pickLang(lang, "電源OFFコマンド送受信中", "Now processing..., please wait."));
    window.setBusyPointer(true);
    IssueList& list = state().issueList;
    list.mode = ISSUE_MODE_COMMAND;
    requireExport(beamwireApi().setDataIssueList)(&list);
    ReloadPower(kind);
    window.processPendingEvents();
    window.setBusyPointer(false);
    window.setStatusText(pickLang(lang, kDoneJp, kDoneEn));
}

// Due: the time is in force today and either it is this very minute, or it
// has passed and was not sent yet.
bool due(std::int16_t enable, const std::string& time, bool pending, const std::string& now)
{
    return enable == 1 && (time == now || (now > time && pending));
}

} // namespace

ScheduleClock& scheduleClock()
{
    static ScheduleClock c;
    return c;
}

std::string hhmmText(const platform::WallTime& t)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

void initScheduleClock(const platform::WallTime& loadBegan)
{
    ScheduleClock& c = scheduleClock();
    c.ScheStarted = false;
    c.LastTime = hhmmText(loadBegan);
    c.lastYear = loadBegan.year;
    c.lastMonth = loadBegan.month;
    c.lastDay = loadBegan.day;
}

void ExecSchedule()
{
    try {
        const platform::WallTime w = clock().localNow();
        const std::string now = hhmmText(w);
        const int wd = w.weekday;
        if (wd < 0 || wd >= kWeekdays)
            throw std::out_of_range("weekday");
        auto& table = state().GroupScheTbl;

        // Every slot is examined, slot 200 among them: a rename at 200 groups
        // that stopped between its files leaves the last group there.
        //
        // The other weekdays start afresh: only today's flags remember sends.
        for (int row = 0; row < kTableRows; ++row) {
            for (int d = 0; d < kWeekdays; ++d) {
                if (d == wd)
                    continue;
                DayScheInfo& day = table[static_cast<std::size_t>(row)].Day[static_cast<std::size_t>(d)];
                day.OnPending = true;
                day.OffPending = true;
            }
        }

        ScheduleClock& c = scheduleClock();
        if (!c.ScheStarted) {
            // Times that had passed when the console started are not sent
            // today - unless the day has changed since.
            if (earlierDate(c, w))
                c.LastTime = "00:00";
            for (int row = 0; row < kTableRows && !table[static_cast<std::size_t>(row)].Name.empty(); ++row) {
                DayScheInfo& day = table[static_cast<std::size_t>(row)].Day[static_cast<std::size_t>(wd)];
                if (day.EnableOn == 1 && day.OnTime < c.LastTime)
                    day.OnPending = false;
                if (day.EnableOff == 1 && day.OffTime < c.LastTime)
                    day.OffPending = false;
            }
            c.ScheStarted = true;
        }

        // Rows are read afresh at each step: the pending-events step of a
        // run may let the group window store a group meanwhile.
        for (int row = 0; row < kTableRows && !table[static_cast<std::size_t>(row)].Name.empty(); ++row) {
            GroupScheInfo& group = table[static_cast<std::size_t>(row)];
            {
                DayScheInfo& day = group.Day[static_cast<std::size_t>(wd)];
                if (due(day.EnableOn, day.OnTime, day.OnPending, now)) {
                    day.OnPending = false;
                    mainWindow().SetGroupProjInfo(GroupScheInfo(group));
                    powerRun(CMD_POWER_ON);
                }
            }
            {
                DayScheInfo& day = group.Day[static_cast<std::size_t>(wd)];
                if (due(day.EnableOff, day.OffTime, day.OffPending, now)) {
                    day.OffPending = false;
                    mainWindow().SetGroupProjInfo(GroupScheInfo(group));
                    powerRun(CMD_POWER_OFF);
                }
            }
        }
    } catch (const std::exception&) {
        showMessageBox(pickLang(settings().LangKind, kErrorJp, kErrorEn), kMbOk, kAppTitle);
    }
}

} // namespace vanta
