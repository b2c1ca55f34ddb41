#include "console/config/group_store.h"

#include "console/config/group_setting_texts.h"
#include "console/core/files/csv.h"
#include "console/core/files/data_files.h"
#include "console/core/files/dropped_lines.h"
#include "console/core/files/proj_file.h"
#include "console/core/texts.h"

#include <algorithm>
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

// The row (from 0) of the first line of group `name` in the data `lines`;
// nullopt when no line holds it. Throws CsvLineTooLong for a line too long
// to read, std::out_of_range for one without a name.
std::optional<std::size_t> rowOfGroup(const std::vector<std::string>& lines, const std::string& name)
{
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (SplitCsvLine(lines[n]).at(filefields::kScheGroupName) == name)
            return n;
    }
    return std::nullopt;
}

// ProjSetting.csv as a rename or a delete of a group finds it before anything
// is written: why it cannot follow, or the lines it is to hold.
struct ProjMove {
    ProjFileWhy why = ProjFileWhy::None;
    int damagedLine = 0;
    // The file as it was (Missing: there is none).
    DataLines read;
    // True when it holds projectors of the group: it is written with `lines`,
    // in which they are in the new group.
    bool moves = false;
    std::vector<std::string> lines;
};

// Whether a line of ProjSetting.csv with `fields` is in group `group` (field
// 4, exact comparison); a line without that field is in no group.
bool inGroup(const std::vector<std::string>& fields, const std::string& group)
{
    return fields.size() > filefields::kProjGroup && fields[filefields::kProjGroup] == group;
}

// Whether ProjSetting.csv can be written again with a line of `fields`: a
// line of the group being moved is rebuilt with its new group, so it needs
// every field; any other line is kept as read, and needs its group field.
bool rebuildable(const std::vector<std::string>& fields, bool ofGroup)
{
    return fields.size() >= (ofGroup ? filefields::kProjFields : filefields::kProjGroup + 1);
}

// Plans moving every projector of group `group` (field 4, exact comparison)
// to `newGroup` (empty: no group), reading every line of the file's data,
// however many. This is the group rewrite of ProjSetting.csv known as
// RewriteProjGroup: a rename gives the group's projectors the new name, a
// delete leaves them in no group. A line without a group field is in no
// group, but the file cannot be written again with it, nor with a line too
// long to read, which may be in any group; the other lines are kept as read.
// A line of the group in the older seven-field form is completed as the
// start-up's upgrade completes it.
ProjMove planProjMove(const std::string& group, const std::string& newGroup)
{
    ProjMove move;
    move.read = readDataLines(kProjSettingKind.everyLine());
    if (move.read.status == DataFileStatus::Missing)
        return move;
    if (!move.read.ok()) {
        move.why = ProjFileWhy::Unreadable;
        return move;
    }
    // What the lines show, each the first row found: a line too long to read,
    // which may be of the group; a line the file cannot be written again
    // with; and whether every rebuilt line could seal its password.
    std::optional<std::size_t> unreadable;
    std::optional<std::size_t> damaged;
    bool sealed = true;
    for (std::size_t n = 0; n < move.read.lines.size(); ++n) {
        const std::string& line = move.read.lines[n];
        std::optional<std::vector<std::string>> fields = fieldsOf(line);
        if (!fields) {
            unreadable = unreadable.value_or(n);
            damaged = damaged.value_or(n);
            move.lines.push_back(line);
            continue;
        }
        completeOlderProjFields(*fields);
        const bool ofGroup = inGroup(*fields, group);
        move.moves = move.moves || ofGroup;
        if (!rebuildable(*fields, ofGroup)) {
            damaged = damaged.value_or(n);
            move.lines.push_back(line);
            continue;
        }
        if (!ofGroup) {
            move.lines.push_back(line);
            continue;
        }
        (*fields)[filefields::kProjGroup] = newGroup;
        const auto rebuilt = MakeProjLine(*fields);
        sealed = sealed && rebuilt;
        move.lines.push_back(rebuilt.value_or(line));
    }
    // With no projector of the group seen, only a line that may be one
    // matters; with one, every line the file is written with does.
    if (!move.moves) {
        if (unreadable) {
            move.why = ProjFileWhy::UncheckedLine;
            move.damagedLine = static_cast<int>(*unreadable) + 1;
        }
    } else if (damaged) {
        move.why = ProjFileWhy::DamagedLine;
        move.damagedLine = static_cast<int>(*damaged) + 1;
    } else if (move.read.lines.size() > static_cast<std::size_t>(kMaxDataLines)) {
        move.why = ProjFileWhy::TooLong;
    } else if (!sealed) { // a password that cannot be sealed cannot be written
        move.why = ProjFileWhy::NotWritten;
    }
    return move;
}

// Writes the projectors' move; true when there was none to write.
bool writeProjMove(const ProjMove& move)
{
    return !move.moves || writeDataLines(kProjSettingKind, move.read.lines.size(), move.lines).ok();
}

GroupFilesOutcome outcomeOf(GroupFilesResult result)
{
    return {.result = result};
}

GroupFilesOutcome projFileStopped(GroupFilesResult result, ProjFileWhy why, int damagedLine = 0)
{
    return {.result = result, .why = why, .damagedLine = damagedLine};
}

GroupFilesOutcome copyNotWritten(const std::string& file)
{
    return {.result = GroupFilesResult::CopyNotWritten, .copyOf = file};
}

} // namespace

GroupFilesOutcome renameGroupFiles(const std::string& oldName, const std::string& newName, const std::string& newLine,
                                   const GoAhead& goAhead)
{
    // Read and decide.
    const DataLines sche = readDataLines(kScheDataKind);
    if (!sche.ok())
        return outcomeOf(GroupFilesResult::Unchanged);
    // A file that holds more groups than the table's 200 already (names a
    // rename that stopped left) would hold one more for each rename that
    // stops.
    if (sche.lines.size() > static_cast<std::size_t>(kMaxGroups))
        return outcomeOf(GroupFilesResult::TooManyToRename);
    // The file once the rename is done: the new line in the old one's place.
    std::optional<std::size_t> row;
    std::vector<std::string> renamed;
    try {
        row = rowOfGroup(sche.lines, oldName);
        for (std::size_t n = 0; n < sche.lines.size(); ++n) {
            if (n == row)
                renamed.push_back(newLine);
            else if (SplitCsvLine(sche.lines[n]).at(filefields::kScheGroupName) != oldName)
                renamed.push_back(sche.lines[n]);
        }
    } catch (const std::exception&) { // a damaged line: too long to read, or without a name
        return outcomeOf(GroupFilesResult::Unchanged);
    }
    // Projectors moved to a name of no group would lose it at the next start.
    if (!row)
        return outcomeOf(GroupFilesResult::NotRegistered);
    const ProjMove projectors = planProjMove(oldName, newName);
    if (projectors.why != ProjFileWhy::None)
        return projFileStopped(GroupFilesResult::NotRenamed, projectors.why, projectors.damagedLine);
    // What either file holds after its data is not written again: the file
    // as it was read is kept beside it once the rename stands (PendingCopy).
    PendingCopy scheCopy(kScheSettingFile, sche.bytes, sche.lines.size());
    PendingCopy projCopy(kProjSettingFile, projectors.moves ? projectors.read.bytes : std::string(),
                         projectors.read.lines.size());
    for (const PendingCopy* copy : {&scheCopy, &projCopy}) {
        if (copy->blocked())
            return copyNotWritten(copy->path());
    }
    if (goAhead && !goAhead())
        return outcomeOf(GroupFilesResult::Declined);
    for (PendingCopy* copy : {&scheCopy, &projCopy}) {
        if (!copy->write())
            return copyNotWritten(copy->path());
    }

    // A group none of whose projectors ProjSetting.csv holds changes one
    // file: its new line takes the old one's place in one write.
    if (!projectors.moves) {
        if (!writeDataBytes(kScheDataKind, crLfLines(renamed)).ok())
            return outcomeOf(GroupFilesResult::Unchanged);
        scheCopy.keep();
        return outcomeOf(GroupFilesResult::Done);
    }

    // 1. Both names are groups while the projectors move. The new line goes
    // right behind the old one, so that it stands in the old one's place
    // once that goes. Until then the file holds one line more than it was
    // read with, 201 at 200 groups: no projector is ever in a group the file
    // lacks, and since the file is read whole (kScheDataKind), a rename that
    // stops here leaves a 201st line that is still a group (slot 200).
    if (!writeDataBytes(kScheDataKind, withLineBehind(sche, *row, newLine)).ok())
        return outcomeOf(GroupFilesResult::Unchanged);
    const auto scheBack = [&](GroupFilesOutcome undone) {
        return writeDataBytes(kScheDataKind, sche.bytes).ok()
                   ? undone
                   : outcomeOf(GroupFilesResult::RenameStoppedProjectorsInOld);
    };

    // 2. The projectors move.
    if (!writeDataBytes(kProjSettingKind, crLfLines(projectors.lines)).ok())
        return scheBack(projFileStopped(GroupFilesResult::NotRenamed, ProjFileWhy::NotWritten));

    // 3. The old group goes: the new line stands in its place.
    if (writeDataBytes(kScheDataKind, crLfLines(renamed)).ok()) {
        scheCopy.keep();
        projCopy.keep();
        return outcomeOf(GroupFilesResult::Done);
    }
    // The projectors go back first: the new group must not go while they
    // are in it.
    if (!writeDataBytes(kProjSettingKind, projectors.read.bytes).ok()) {
        projCopy.keep();
        return outcomeOf(GroupFilesResult::RenameStoppedProjectorsInNew);
    }
    return scheBack(outcomeOf(GroupFilesResult::Unchanged));
}

GroupFilesOutcome deleteGroupFiles(const std::string& name)
{
    const DataLines sche = readDataLines(kScheDataKind);
    if (!sche.ok())
        return outcomeOf(GroupFilesResult::Unchanged);
    std::vector<std::string> kept;
    try {
        for (std::size_t n = 0; n < sche.lines.size(); ++n) {
            if (scheLineName(sche.lines[n], n) != name)
                kept.push_back(sche.lines[n]);
        }
    } catch (const std::exception&) { // a damaged line
        return outcomeOf(GroupFilesResult::Unchanged);
    }
    if (kept.size() == sche.lines.size())
        return outcomeOf(GroupFilesResult::NotRegistered);
    const ProjMove projectors = planProjMove(name, "");

    // 1. The group goes.
    if (const DataFileResult written = writeDataLines(kScheDataKind, sche.lines.size(), kept); !written.ok())
        return written.why == DataFileWhy::CopyNotWritten ? copyNotWritten(kScheSettingFile)
                                                          : outcomeOf(GroupFilesResult::Unchanged);

    // 2. The projectors leave it. Should they not, the delete stands: they
    // name a group that is gone until the next start takes the name from
    // them, keeping the file as it was. Putting the group back instead would
    // leave the operator a group that cannot be deleted while ProjSetting.csv
    // stays as it is.
    if (projectors.why != ProjFileWhy::None)
        return projFileStopped(GroupFilesResult::ProjectorsKeepName, projectors.why, projectors.damagedLine);
    if (!writeProjMove(projectors))
        return projFileStopped(GroupFilesResult::ProjectorsKeepName, ProjFileWhy::NotWritten);
    return outcomeOf(GroupFilesResult::Done);
}

std::optional<std::vector<std::string>> projectorsInGroup(const std::string& name)
{
    std::vector<std::string> projectors;
    const DataFileResult found = findDataLines(kProjTableKind, [&](const std::vector<std::string>& fields) {
        if (!inGroup(fields, name))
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
    const DataLines sche = readDataLines(kScheDataKind);
    if (sche.status == DataFileStatus::Missing)
        return false;
    if (!sche.ok())
        return std::nullopt;
    try {
        for (std::size_t n = 0; n < sche.lines.size(); ++n) {
            if (scheLineName(sche.lines[n], n) == name)
                return true;
        }
    } catch (const std::exception&) { // a damaged line
        return std::nullopt;
    }
    return false;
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
        return written.why == DataFileWhy::CopyNotWritten ? GroupFilesResult::CopyNotWritten
                                                          : GroupFilesResult::Unchanged;
    StoreGroupSche(table, "", name, week, now);
    return GroupFilesResult::Done;
}

GroupFilesOutcome SaveGroupSetting(GroupScheTable& table, const std::string& oldName, const std::string& name,
                                   const WeekScheEdit& week, const platform::WallTime& now, const GoAhead& goAhead)
{
    const auto line = groupLine(name, week);
    if (!line)
        return outcomeOf(GroupFilesResult::Unchanged);
    if (oldName == name) {
        // Only the group's line changes; the projectors keep their group.
        if (const DataFileResult written = replaceScheSetting(oldName, *line); !written.ok())
            return written.why == DataFileWhy::CopyNotWritten ? copyNotWritten(kScheSettingFile)
                                                              : outcomeOf(GroupFilesResult::Unchanged);
        StoreGroupSche(table, oldName, name, week, now);
        return outcomeOf(GroupFilesResult::Done);
    }
    const GroupFilesOutcome outcome = renameGroupFiles(oldName, name, *line, goAhead);
    switch (outcome.result) {
    case GroupFilesResult::Done: StoreGroupSche(table, oldName, name, week, now); break;
    case GroupFilesResult::RenameStoppedProjectorsInOld:
    case GroupFilesResult::RenameStoppedProjectorsInNew:
        // ScheSetting.csv now holds both names: so does the table, and a
        // rename refused later names the two.
        insertGroupSche(table, oldName, name, week, now);
        state().stoppedRenames.push_back({oldName, name});
        break;
    default: break;
    }
    return outcome;
}

GroupFilesOutcome DeleteGroupSetting(GroupScheTable& table, const std::string& name)
{
    const GroupFilesOutcome outcome = deleteGroupFiles(name);
    // The group is gone from ScheSetting.csv, whether or not its projectors
    // could leave it; a stopped rename that left it is over.
    if (outcome.result == GroupFilesResult::Done || outcome.result == GroupFilesResult::ProjectorsKeepName) {
        RemoveGroupSche(table, name);
        std::erase_if(state().stoppedRenames,
                      [&](const StoppedRename& r) { return r.oldName == name || r.newName == name; });
    }
    return outcome;
}

namespace {

bool tableHolds(const GroupScheTable& table, const std::string& name)
{
    return std::any_of(table.begin(), table.end(), [&](const GroupScheInfo& g) { return g.Name == name; });
}

} // namespace

std::string groupFilesLeftText(const GroupFilesOutcome& outcome, const std::string& oldName, const std::string& newName,
                               int langKind)
{
    const GroupTexts& texts = groupTexts(langKind);
    std::string_view text;
    switch (outcome.result) {
    case GroupFilesResult::RenameStoppedProjectorsInOld: text = texts.renameStoppedInOld; break;
    case GroupFilesResult::RenameStoppedProjectorsInNew: text = texts.renameStoppedInNew; break;
    case GroupFilesResult::ProjectorsKeepName: text = texts.projectorsKeepName.of(outcome.why); break;
    case GroupFilesResult::NotRenamed: text = texts.notRenamed.of(outcome.why); break;
    case GroupFilesResult::CopyNotWritten: {
        const std::string copy = copyNotWrittenMessage(outcome.copyOf, langKind);
        // A save under the same name or a delete says what the rewrite of
        // that one file says.
        if (newName.empty() || newName == oldName)
            return copy;
        return fillIn(texts.notRenamedCopy, {{"{old}", oldName}, {"{new}", newName}, {"{copy}", copy}});
    }
    default: return {};
    }
    return fillIn(text, {{"{old}", oldName}, {"{new}", newName}, {"{line}", std::to_string(outcome.damagedLine)}});
}

std::string projectorsJoinText(const std::string& oldName, const std::string& name,
                               const std::vector<std::string>& projectors, int langKind)
{
    constexpr std::size_t kNamed = 10;
    const GroupTexts& texts = groupTexts(langKind);
    std::string list;
    for (std::size_t i = 0; i < projectors.size() && i < kNamed; ++i)
        list += (i == 0 ? "" : std::string(texts.joinSeparator)) + projectors[i];
    if (projectors.size() > kNamed)
        list += fillIn(texts.joinMore, {{"{more}", std::to_string(projectors.size() - kNamed)}});
    const bool one = projectors.size() == 1;
    const std::string_view question =
        oldName.empty() ? (one ? texts.joinOne : texts.joinMany) : (one ? texts.renameJoinOne : texts.renameJoinMany);
    return fillIn(
        question,
        {{"{name}", name}, {"{old}", oldName}, {"{count}", std::to_string(projectors.size())}, {"{list}", list}});
}

std::string renameRefusedText(const GroupScheTable& table, const std::vector<StoppedRename>& stoppedRenames,
                              int langKind)
{
    const GroupTexts& texts = groupTexts(langKind);
    for (auto it = stoppedRenames.rbegin(); it != stoppedRenames.rend(); ++it) {
        if (!tableHolds(table, it->oldName) || !tableHolds(table, it->newName))
            continue;
        // Which of the two names the projectors are in depends on where the
        // rename stopped: the one to delete is the one none is in.
        bool inOld = false;
        bool inNew = false;
        const DataFileResult read = findDataLines(kProjTableKind, [&](const std::vector<std::string>& fields) {
            inOld = inOld || inGroup(fields, it->oldName);
            inNew = inNew || inGroup(fields, it->newName);
            return false;
        });
        std::string_view text;
        std::string keep;
        std::string drop;
        if (read.why == DataFileWhy::DamagedLine) {
            text = texts.renameRefusedUncheckedLine;
        } else if (read.status != DataFileStatus::Done && read.status != DataFileStatus::Missing) {
            text = texts.renameRefusedUnchecked;
        } else if (inOld && inNew) {
            text = texts.renameRefusedBothHold;
        } else if (!inOld && !inNew) {
            text = texts.renameRefusedNeitherHolds;
        } else {
            text = texts.renameRefusedDeleteOne;
            keep = inOld ? it->oldName : it->newName;
            drop = inOld ? it->newName : it->oldName;
        }
        return fillIn(text, {{"{old}", it->oldName},
                             {"{new}", it->newName},
                             {"{keep}", keep},
                             {"{drop}", drop},
                             {"{line}", std::to_string(read.damagedRow + 1)}});
    }
    return std::string(texts.renameRefused);
}

} // namespace vanta
