#include "console/config/group_store.h"

#include "console/core/files/data_files.h"

#include <string_view>

namespace vanta {
namespace {

std::string timeText(int hour, int minute)
{
    return twoDigits(hour) + ":" + twoDigits(minute);
}

// Pending today: a disabled time is left pending; an enabled one only when
// it has not passed yet ("HH:MM" texts compare in the order of the day).
bool pendingToday(int enable, const std::string& time, const std::string& now)
{
    return enable != 1 || now <= time;
}

int hourOf(std::string_view time)
{
    return scheTimeValue(time.substr(0, 2), kMaxScheHour);
}

int minuteOf(std::string_view time)
{
    return scheTimeValue(time.size() >= 2 ? time.substr(time.size() - 2) : time, kMaxScheMinute);
}

} // namespace

int StoreGroupSche(GroupScheTable& table, const std::string& oldName, const std::string& newName,
                   const WeekScheEdit& week, const platform::WallTime& now)
{
    const std::string nowText = timeText(now.hour, now.minute);
    const int today = now.weekday;

    int slot = -1;
    for (int i = 0; i < kMaxGroups; ++i) {
        const std::string& name = table[static_cast<std::size_t>(i)].Name;
        if ((!oldName.empty() && name == oldName) || name.empty()) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return -1;

    GroupScheInfo& group = table[static_cast<std::size_t>(slot)];
    group.Name = newName;
    for (int d = 0; d < kWeekdays; ++d) {
        const DayScheEdit& edit = week[static_cast<std::size_t>(d)];
        DayScheInfo& day = group.Day[static_cast<std::size_t>(d)];
        day.OnTime = timeText(edit.HourOn, edit.MinOn);
        day.EnableOn = static_cast<std::int16_t>(edit.EnableOn);
        day.OffTime = timeText(edit.HourOff, edit.MinOff);
        day.EnableOff = static_cast<std::int16_t>(edit.EnableOff);
        if (d == today) {
            day.OnPending = pendingToday(day.EnableOn, day.OnTime, nowText);
            day.OffPending = pendingToday(day.EnableOff, day.OffTime, nowText);
        } else {
            day.OnPending = true;
            day.OffPending = true;
        }
    }
    return slot;
}

void ShiftGroupSche(GroupScheTable& table, int i)
{
    if (i < 0 || i >= kTableRows - 1)
        return;
    table[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(i) + 1];
}

void RemoveGroupSche(GroupScheTable& table, const std::string& name)
{
    bool found = false;
    for (int i = 0; i < kMaxGroups; ++i) {
        if (found) {
            ShiftGroupSche(table, i);
            if (table[static_cast<std::size_t>(i) + 1].Name.empty())
                break;
        }
        if (table[static_cast<std::size_t>(i)].Name == name) {
            ShiftGroupSche(table, i);
            found = true;
        }
    }
}

std::optional<WeekScheEdit> LoadGroupSche(const GroupScheTable& table, const std::string& name)
{
    for (const GroupScheInfo& group : table) {
        if (group.Name != name)
            continue;
        WeekScheEdit week{};
        for (int d = 0; d < kWeekdays; ++d) {
            const DayScheInfo& day = group.Day[static_cast<std::size_t>(d)];
            DayScheEdit& edit = week[static_cast<std::size_t>(d)];
            edit.HourOn = hourOf(day.OnTime);
            edit.MinOn = minuteOf(day.OnTime);
            edit.HourOff = hourOf(day.OffTime);
            edit.MinOff = minuteOf(day.OffTime);
            edit.EnableOn = day.EnableOn == 1 ? 1 : 0;
            edit.EnableOff = day.EnableOff == 1 ? 1 : 0;
        }
        return week;
    }
    return std::nullopt;
}

} // namespace vanta
