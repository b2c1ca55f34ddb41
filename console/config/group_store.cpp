#include "console/config/group_store.h"

#include "console/config/group_setting_texts.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/proj_file.h"
#include "console/core/texts.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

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

// Gives `group` the name, times and flags of an edited week stored at `now`.
void fillGroup(GroupScheInfo& group, const std::string& name, const WeekScheEdit& week, const platform::WallTime& now)
{
    const std::string nowText = timeText(now.hour, now.minute);
    const int today = now.weekday;
    group.Name = name;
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
}

} // namespace

int StoreGroupSche(GroupScheTable& table, const std::string& oldName, const std::string& newName,
                   const WeekScheEdit& week, const platform::WallTime& now)
{
    int slot = -1;
    // Slot 200 holds a group only behind a rename that stopped between its
    // files; it may be saved, but a new group never goes there.
    for (int i = 0; i < kTableRows; ++i) {
        const std::string& name = table[static_cast<std::size_t>(i)].Name;
        if ((!oldName.empty() && name == oldName) || (name.empty() && i < kMaxGroups)) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return -1;
    fillGroup(table[static_cast<std::size_t>(slot)], newName, week, now);
    return slot;
}

int insertGroupSche(GroupScheTable& table, const std::string& after, const std::string& name, const WeekScheEdit& week,
                    const platform::WallTime& now)
{
    int used = 0;
    while (used < kTableRows && !table[static_cast<std::size_t>(used)].Name.empty())
        ++used;
    // Slot 200 may take the last group here, as the start-up reader puts a
    // 201st line of ScheSetting.csv there; the file then holds that many.
    if (used >= kTableRows)
        return -1;
    int slot = used;
    for (int i = 0; i < used; ++i) {
        if (table[static_cast<std::size_t>(i)].Name == after) {
            slot = i + 1;
            break;
        }
    }
    for (int i = used; i > slot; --i)
        table[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(i) - 1];
    table[static_cast<std::size_t>(slot)] = GroupScheInfo{};
    fillGroup(table[static_cast<std::size_t>(slot)], name, week, now);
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
    int i = 0;
    while (i < kTableRows && table[static_cast<std::size_t>(i)].Name != name)
        ++i;
    if (name.empty() || i == kTableRows)
        return;
    for (; i < kTableRows - 1 && !table[static_cast<std::size_t>(i)].Name.empty(); ++i)
        ShiftGroupSche(table, i);
    // Slot 200, when a group stood there, has moved up and comes free.
    if (i == kTableRows - 1)
        table[static_cast<std::size_t>(i)] = GroupScheInfo{};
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

// ---- Renaming and deleting a group in the files ---------------------------------

namespace {

std::string groupOf(const std::string& scheLine)
{
    return SplitCsvLine(scheLine).at(filefields::kScheGroupName);
}

// Leaves out every line of group `name`.
bool dropGroupLines(const std::string& name)
{
    const DataFileResult result = rewriteDataLines(kScheDataKind, [&](std::vector<std::string>& lines) {
        std::erase_if(lines, [&](const std::string& line) { return groupOf(line) == name; });
    });
    return result.ok();
}

// Puts `group` back into field 4 of the projector lines at `rows`.
bool restoreProjGroup(const std::vector<int>& rows, const std::string& group)
{
    int row = 0;
    const DataFileResult result =
        rewriteDataFile(kProjSettingKind, [&](const std::vector<std::string>& fields, const std::string&) {
            const bool changed = std::find(rows.begin(), rows.end(), row++) != rows.end();
            if (!changed)
                return LineChange::keep();
            std::vector<std::string> line = fields;
            line.at(filefields::kProjGroup) = group;
            auto text = MakeProjLine(line);
            if (!text)
                throw std::runtime_error("password cannot be sealed");
            return LineChange::replace(*text);
        });
    return result.ok();
}

bool movedOrNone(const DataFileResult& moved)
{
    return moved.ok() || moved.status == DataFileStatus::Missing;
}

// True when ProjSetting.csv holds no projector of group `name` on any line,
// however many: the group's projectors need not move or leave it then, and
// nothing in that file stands in the way of a rename or a delete. A line
// without a group field is in no group. False when it holds one, or when
// that cannot be told (the file cannot be read, a line too long to read).
bool noProjectorsIn(const std::string& name)
{
    const DataFileResult found = findDataLines(
        kProjSettingKind.withMaxLines(std::numeric_limits<int>::max()), [&](const std::vector<std::string>& fields) {
            return fields.size() > filefields::kProjGroup && fields[filefields::kProjGroup] == name;
        });
    return found.status == DataFileStatus::Missing || (found.ok() && found.rows.empty());
}

// The results a rename and a delete give for each reason a rewrite of
// ProjSetting.csv did not go through.
struct ProjFileStops {
    GroupFilesResult tooLong;
    GroupFilesResult notWritten;
    GroupFilesResult unreadable;
    GroupFilesResult damaged;
};
constexpr ProjFileStops kRenameStops{GroupFilesResult::RenameProjFileTooLong, GroupFilesResult::RenameProjFileFailed,
                                     GroupFilesResult::RenameProjFileUnreadable,
                                     GroupFilesResult::RenameProjFileDamaged};
constexpr ProjFileStops kDeleteStops{GroupFilesResult::DeletedProjFileTooLong, GroupFilesResult::DeletedProjFileFailed,
                                     GroupFilesResult::DeletedProjFileUnreadable,
                                     GroupFilesResult::DeletedProjFileDamaged};

// Why a rewrite of ProjSetting.csv that failed did not go through, as the
// operation's result. A line too long to read is a damaged line as one too
// short is (damagedRow).
GroupFilesResult projFileStop(const DataFileResult& result, int* damagedLine, const ProjFileStops& stops)
{
    if (result.status == DataFileStatus::TooLong)
        return stops.tooLong;
    if (result.unreadable)
        return stops.unreadable;
    if (result.damagedRow >= 0) {
        if (damagedLine)
            *damagedLine = result.damagedRow + 1;
        return stops.damaged;
    }
    // A write that did not go through: the file, or the copy it needed first
    // (or a line that could not be built: its password cannot be sealed).
    return stops.notWritten;
}

} // namespace

GroupFilesResult renameGroupFiles(const std::string& oldName, const std::string& newName, const std::string& newLine,
                                  int* damagedLine)
{
    // 1. Both names are groups while the projectors move. The new line goes
    // right behind the old one, so that it stands in the old one's place
    // once that goes.
    bool found = false;
    bool lacking = false;
    bool tooMany = false;
    const DataFileResult added = rewriteDataLines(kScheDataKind, [&](std::vector<std::string>& lines) {
        // A file that holds more groups than the table's 200 already (names
        // a rename that stopped left) would hold one more for each rename
        // that stops: nothing is written.
        if (lines.size() > static_cast<std::size_t>(kMaxGroups)) {
            tooMany = true;
            throw std::length_error("more than 200 groups");
        }
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            out.push_back(line);
            if (groupOf(line) == oldName) {
                out.push_back(newLine);
                found = true;
            }
        }
        // Projectors moved to a name of no group would lose it at the
        // next start: nothing is written.
        if (!found) {
            lacking = true;
            throw std::out_of_range("no such group");
        }
        lines = std::move(out);
    });
    if (tooMany)
        return GroupFilesResult::TooManyToRename;
    if (lacking)
        return GroupFilesResult::NotRegistered;
    if (!added.ok())
        return GroupFilesResult::Unchanged;
    const auto undoAdd = [&] {
        return dropGroupLines(newName) ? GroupFilesResult::Unchanged : GroupFilesResult::BothGroupsProjectorsInOld;
    };

    // 2. The projectors move. A group without projectors needs no change of
    // ProjSetting.csv, so nothing in that file keeps it from a new name.
    const DataFileResult moved = RewriteProjGroup(oldName, newName);
    if (!movedOrNone(moved) && !noProjectorsIn(oldName)) {
        const GroupFilesResult undone = undoAdd();
        if (undone != GroupFilesResult::Unchanged)
            return undone;
        return projFileStop(moved, damagedLine, kRenameStops);
    }

    // 3. The old group goes.
    if (dropGroupLines(oldName))
        return GroupFilesResult::Done;
    // The projectors go back first: the new group must not go while they
    // are in it.
    if (moved.ok() && !restoreProjGroup(moved.rows, oldName))
        return GroupFilesResult::BothGroupsProjectorsInNew;
    return undoAdd();
}

GroupFilesResult deleteGroupFiles(const std::string& name, int* damagedLine)
{
    // 1. The group goes.
    const DataFileResult gone = deleteScheSetting(name);
    if (!gone.ok())
        return GroupFilesResult::Unchanged;
    if (gone.rows.empty())
        return GroupFilesResult::NotRegistered;

    // 2. The projectors leave it. Should they not, the delete stands: they
    // name a group that is gone until the next start takes the name from
    // them, keeping the file as it was. Putting the group back instead would
    // leave the operator a group that cannot be deleted while ProjSetting.csv
    // stays as it is. A group without projectors has none to leave it, so
    // nothing in that file makes the delete less than done.
    const DataFileResult left = RewriteProjGroup(name, "");
    if (movedOrNone(left) || noProjectorsIn(name))
        return GroupFilesResult::Done;
    return projFileStop(left, damagedLine, kDeleteStops);
}

std::optional<std::vector<std::string>> projectorsInGroup(const std::string& name)
{
    std::vector<std::string> projectors;
    const DataFileResult found = findDataLines(kProjTableKind, [&](const std::vector<std::string>& fields) {
        if (fields.size() <= filefields::kProjGroup || fields[filefields::kProjGroup] != name)
            return false;
        const std::string& projector = fields[filefields::kProjName];
        projectors.push_back(projector.empty() ? fields[filefields::kProjMac] : projector);
        return true;
    });
    switch (found.status) {
    case DataFileStatus::Done: return projectors;
    case DataFileStatus::Missing: return std::vector<std::string>{};
    default: return std::nullopt;
    }
}

std::optional<bool> groupNameTaken(const std::string& name)
{
    const DataFileResult found = findDataLines(kScheDataKind, [&](const std::vector<std::string>& fields) {
        return fields.at(filefields::kScheGroupName) == name;
    });
    switch (found.status) {
    case DataFileStatus::Done: return !found.rows.empty();
    case DataFileStatus::Failed: return std::nullopt;
    default: return false;
    }
}

// ---- The group window's add, save and delete ------------------------------------

namespace {

// The group's line of ScheSetting.csv, or nullopt for a week that may not be
// stored.
std::optional<std::string> groupLine(const std::string& name, const WeekScheEdit& week)
{
    std::string fields;
    if (MakeScheFields(week, fields))
        return std::nullopt;
    return makeScheLine(name, fields);
}

} // namespace

GroupFilesResult AddGroupSetting(GroupScheTable& table, const std::string& name, const WeekScheEdit& week,
                                 const platform::WallTime& now)
{
    const auto line = groupLine(name, week);
    if (!line)
        return GroupFilesResult::Unchanged;
    const DataFileResult written = addScheSetting(*line);
    if (written.status == DataFileStatus::Full)
        return GroupFilesResult::Full;
    if (!written.ok())
        return GroupFilesResult::Unchanged;
    StoreGroupSche(table, "", name, week, now);
    return GroupFilesResult::Done;
}

GroupFilesResult SaveGroupSetting(GroupScheTable& table, const std::string& oldName, const std::string& name,
                                  const WeekScheEdit& week, const platform::WallTime& now, int* damagedLine)
{
    const auto line = groupLine(name, week);
    if (!line)
        return GroupFilesResult::Unchanged;
    if (oldName == name) {
        // Only the group's line changes; the projectors keep their group.
        if (!replaceScheSetting(oldName, *line).ok())
            return GroupFilesResult::Unchanged;
        StoreGroupSche(table, oldName, name, week, now);
        return GroupFilesResult::Done;
    }
    const GroupFilesResult result = renameGroupFiles(oldName, name, *line, damagedLine);
    switch (result) {
    case GroupFilesResult::Done: StoreGroupSche(table, oldName, name, week, now); break;
    case GroupFilesResult::BothGroupsProjectorsInOld:
    case GroupFilesResult::BothGroupsProjectorsInNew:
        // ScheSetting.csv now holds both groups: so does the table.
        insertGroupSche(table, oldName, name, week, now);
        break;
    default: break;
    }
    return result;
}

GroupFilesResult DeleteGroupSetting(GroupScheTable& table, const std::string& name, int* damagedLine)
{
    const GroupFilesResult result = deleteGroupFiles(name, damagedLine);
    // The group is gone from ScheSetting.csv, whether or not its projectors
    // could leave it.
    switch (result) {
    case GroupFilesResult::Done:
    case GroupFilesResult::DeletedProjFileTooLong:
    case GroupFilesResult::DeletedProjFileFailed:
    case GroupFilesResult::DeletedProjFileUnreadable:
    case GroupFilesResult::DeletedProjFileDamaged: RemoveGroupSche(table, name); break;
    default: break;
    }
    return result;
}

namespace {

bool tableHolds(const GroupScheTable& table, const std::string& name)
{
    return std::any_of(table.begin(), table.end(), [&](const GroupScheInfo& g) { return g.Name == name; });
}

} // namespace

std::string groupFilesLeftText(GroupFilesResult result, const std::string& oldName, const std::string& newName,
                               int langKind, int damagedLine)
{
    const GroupTexts& texts = groupTexts(langKind);
    std::string_view text;
    switch (result) {
    case GroupFilesResult::BothGroupsProjectorsInOld: text = texts.renameStuckInOld; break;
    case GroupFilesResult::BothGroupsProjectorsInNew: text = texts.renameStuckInNew; break;
    case GroupFilesResult::DeletedProjFileTooLong: text = texts.deletedProjFileTooLong; break;
    case GroupFilesResult::DeletedProjFileFailed: text = texts.deletedProjFileFailed; break;
    case GroupFilesResult::DeletedProjFileUnreadable: text = texts.deletedProjFileUnreadable; break;
    case GroupFilesResult::DeletedProjFileDamaged: text = texts.deletedProjFileDamaged; break;
    case GroupFilesResult::RenameProjFileTooLong: text = texts.renameProjFileTooLong; break;
    case GroupFilesResult::RenameProjFileFailed: text = texts.renameProjFileFailed; break;
    case GroupFilesResult::RenameProjFileUnreadable: text = texts.renameProjFileUnreadable; break;
    case GroupFilesResult::RenameProjFileDamaged: text = texts.renameProjFileDamaged; break;
    default: return {};
    }
    return fillIn(text, {{"{old}", oldName}, {"{new}", newName}, {"{line}", std::to_string(damagedLine)}});
}

std::string groupAdoptsProjectorsText(const std::string& oldName, const std::string& name,
                                      const std::vector<std::string>& projectors, int langKind)
{
    constexpr std::size_t kNamed = 10;
    const GroupTexts& texts = groupTexts(langKind);
    std::string list;
    for (std::size_t i = 0; i < projectors.size() && i < kNamed; ++i)
        list += (i == 0 ? "" : std::string(texts.adoptsSeparator)) + projectors[i];
    if (projectors.size() > kNamed)
        list += fillIn(texts.adoptsMore, {{"{more}", std::to_string(projectors.size() - kNamed)}});
    const bool one = projectors.size() == 1;
    const std::string_view question = oldName.empty() ? (one ? texts.adoptsOne : texts.adoptsMany)
                                                      : (one ? texts.renameAdoptsOne : texts.renameAdoptsMany);
    return fillIn(
        question,
        {{"{name}", name}, {"{old}", oldName}, {"{count}", std::to_string(projectors.size())}, {"{list}", list}});
}

std::string renameRefusedText(const GroupScheTable& table, const std::vector<StoppedRename>& stoppedRenames,
                              int langKind)
{
    const GroupTexts& texts = groupTexts(langKind);
    for (auto it = stoppedRenames.rbegin(); it != stoppedRenames.rend(); ++it) {
        if (tableHolds(table, it->oldName) && tableHolds(table, it->newName))
            return fillIn(texts.renameRefusedNamed, {{"{old}", it->oldName}, {"{new}", it->newName}});
    }
    return std::string(texts.renameRefused);
}

} // namespace vanta
