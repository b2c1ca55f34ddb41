// The group store: the groups in memory (GroupScheTbl as the group window
// stores, loads and removes them, and the pending flags the schedule runner
// reads), the groups on disk where a change spans two files (renaming or
// deleting a group in ScheSetting.csv and ProjSetting.csv), and the group
// window's add, save and delete, which keep the two in step. The window
// checks what was typed, hands over plain values, shows the outcome and
// updates the group filter; the rules live here.
//
// Groups occupy slots 0 upwards without gaps, in the order of ScheSetting.csv;
// the first slot with an empty name ends the list. At most 200 groups (slots
// 0 to 199); slot 200 stays empty, except while ScheSetting.csv holds the
// 201st line a rename at 200 groups leaves when it stops between its files
// (the schedule runner serves that slot too).
#pragma once

#include "console/core/console_state.h"
#include "console/core/files/sche_file.h"
#include "platform/clock.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

using GroupScheTable = std::array<GroupScheInfo, kTableRows>;

// Writes the edited group into the table, taken at the wall-clock reading
// `now`: the slot of `oldName` (empty for a new group; slot 200 included), or
// else the first free slot of 0 to 199, gets `newName` and the week's times
// and flags. Today's pending flags say whether a time may still fire today: a
// disabled time stays pending, an enabled one is pending when it is not
// earlier than now (saved in its own minute or before it); the other weekdays
// are pending. The slot, or -1 when
// all 200 slots are taken.
int StoreGroupSche(GroupScheTable& table, const std::string& oldName, const std::string& newName,
                   const WeekScheEdit& week, const platform::WallTime& now);

// Puts the edited group `name` into the slot right behind the first slot that
// holds `after`, filled and flagged as StoreGroupSche fills a slot; the groups
// behind it move down one slot and keep their times and flags. With no slot
// holding `after`, the group takes the first free slot. The slot, or -1 when
// the table has no room.
int insertGroupSche(GroupScheTable& table, const std::string& after, const std::string& name, const WeekScheEdit& week,
                    const platform::WallTime& now);

// Takes group `name` out of the table; the groups after it, slot 200's
// among them, move up one slot and keep their order and pending flags.
void RemoveGroupSche(GroupScheTable& table, const std::string& name);

// Copies slot i + 1 into slot i (name, times, flags, pending flags); nothing
// for the last slot.
void ShiftGroupSche(GroupScheTable& table, int i);

// The week of group `name` (the first slot holding it) as the group window
// edits it; hours and minutes read back from "HH:MM" and clamped into range,
// flags 1 or 0. nullopt when no slot holds the name.
std::optional<WeekScheEdit> LoadGroupSche(const GroupScheTable& table, const std::string& name);

// ---- Renaming and deleting a group in the files ---------------------------------
//
// A rename or a delete changes ScheSetting.csv and ProjSetting.csv one after
// the other. Both files are read and everything is decided first: a change
// that cannot go through writes nothing. Then any write may still fail (a
// folder turned read-only, a failing disk), so the writes go in an order in
// which no state between two of them leaves a projector in a group that
// ScheSetting.csv lacks, unless that group is being deleted:
//
//   rename  1. the new group's line goes in right behind the old one
//           2. the projectors of the old group move to the new name
//           3. the old group's line goes
//   delete  1. the group's line goes
//           2. the projectors leave the group
//
// A rename of a group none of whose projectors ProjSetting.csv holds has
// nothing to move: it is one write of ScheSetting.csv, the new line in the
// old one's place, and never stops between the files.
//
// A failed write of a rename is undone, latest first, by putting back the
// file byte for byte as it was read; the first write changes nothing else in
// its file. Lines a rename does not write again (those after a file's first
// empty line) are kept with the file as it was read in <file>.bak, but only
// once the rename stands, or once a file that lost them stays so
// (PendingCopy): a rename that did not go through leaves both files and their
// copies as they were, and says nothing was set aside. Whether such a copy can
// be written is known before the rename asks anything.
//
// A delete stands once the group's line is gone: projectors that could not
// leave it keep a name no group has until the next start takes it from them,
// keeping the file as it was beside it. Every write is the safe replacement
// of data_file_rewrite.h, which leaves its file exactly as it was when it
// fails, so the outcome says what each file holds, also when an undo failed
// too.
//
// ProjSetting.csv stands in the way only of a group it holds projectors of,
// on any of its lines, or may hold: a group none of whose projectors it holds
// is renamed or deleted without a change of that file.
//
// ScheSetting.csv is read whole (kScheDataKind): a rename at 200 groups holds
// one line more between its first and its last write, and a rename that
// stopped there leaves it. A save and a delete work on such a file; a rename
// refuses a file of more than 200 lines, so no number of stopped renames
// leaves more than 201, and a delete of either name brings it back to 200.
// Of a line past the table's 201 rows only the name is read (scheLineName):
// such a line, however long, never stops a save or a delete.
// The renames of this session that stopped with both names in ScheSetting.csv
// are kept in state().stoppedRenames: a rename that stops adds its two names,
// a delete of either name ends it. Nothing here shows a message.

enum class GroupFilesResult {
    Done,               // both files hold the change
    Full,               // an add found 200 groups: nothing changed
    Unchanged,          // a write failed, or ScheSetting.csv is missing or cannot be
                        // read: both files are as they were
    NotRegistered,      // ScheSetting.csv has no such group: nothing was written
    Declined,           // the rename could go through, and the caller said no: nothing was written
    TooManyToRename,    // a rename found more than 200 groups in ScheSetting.csv
                        // (the names of a rename that stopped, or a hand edit):
                        // nothing was written
    NotRenamed,         // ProjSetting.csv could not follow a rename (why): both
                        // files are byte for byte as they were
    CopyNotWritten,     // a file the change leaves lines of out (copyOf) cannot
                        // be kept as it was beside it first: nothing was written
    ProjectorsKeepName, // a delete whose group is gone from ScheSetting.csv,
                        // while ProjSetting.csv could not follow (why)
    // A rename's write failed and so did its undo:
    RenameStoppedProjectorsInOld, // ScheSetting.csv holds the old and the new group;
                                  // the projectors are still in the old one
    RenameStoppedProjectorsInNew, // ScheSetting.csv holds both names; the
                                  // projectors are in the new one
};

// Why ProjSetting.csv could not follow a rename or a delete of a group.
enum class ProjFileWhy {
    None,
    TooLong,       // it holds projectors of the group, and more than 200 lines
    NotWritten,    // it holds projectors of the group, and could not be written
    Unreadable,    // it could not be read: whether it holds any is not known
    DamagedLine,   // it holds projectors of the group, and a line it cannot be
                   // written again with: one too long to read, or one of the
                   // group's too short to rebuild
    UncheckedLine, // no projector of the group was seen, but a line too long
                   // to read may be one
};

// What a change of the group files came to: the result, why ProjSetting.csv
// could not follow (NotRenamed, ProjectorsKeepName), the line (from 1) that
// `why` names (DamagedLine, UncheckedLine), and the data file whose copy could
// not be written (CopyNotWritten).
struct GroupFilesOutcome {
    GroupFilesResult result = GroupFilesResult::Unchanged;
    ProjFileWhy why = ProjFileWhy::None;
    int damagedLine = 0;
    std::string copyOf{};

    bool operator==(const GroupFilesOutcome&) const = default;
};

// Asked once a rename has been decided, its copies included, and before its
// first write: false leaves everything as it was (Declined).
using GoAhead = std::function<bool()>;

// Renames group `oldName` to `newName`, whose line (makeScheLine) is
// `newLine`, in both files, once `goAhead` (when given) says yes. A missing
// ProjSetting.csv has no projectors to move. TooManyToRename when
// ScheSetting.csv holds more than 200 lines; CopyNotWritten, before `goAhead`
// is asked, when something other than a regular file stands where a copy of
// either file is to be written.
GroupFilesOutcome renameGroupFiles(const std::string& oldName, const std::string& newName, const std::string& newLine,
                                   const GoAhead& goAhead = {});

// Deletes group `name` from ScheSetting.csv and takes its projectors out of
// it. A missing ProjSetting.csv has no projectors to take out, nor does one
// none of whose lines names the group: Done, whatever keeps that file from
// being written. CopyNotWritten when ScheSetting.csv needed a copy that could
// not be written: nothing changed.
GroupFilesOutcome deleteGroupFiles(const std::string& name);

// The projectors of ProjSetting.csv whose group is `name`, as the main list
// and the schedule runner read the file: each by its name, or by its MAC
// address when it has none, in the order of the file. Empty when none is, or
// the file is missing; nullopt when it cannot be read. A line without a group
// field is in no group.
std::optional<std::vector<std::string>> projectorsInGroup(const std::string& name);

// True when ScheSetting.csv holds group `name` on a line of its data
// (kScheDataKind, each line's name by scheLineName), however long the file.
// False when the file is missing, nullopt when it cannot be read or a line
// of the table's rows is damaged.
std::optional<bool> groupNameTaken(const std::string& name);

// ---- The group window's add, save and delete ------------------------------------
//
// Each writes the files first and changes `table` only as far as
// ScheSetting.csv then holds the change, the group stored at the wall-clock
// reading `now` (StoreGroupSche). A week with equal ON and OFF times on an
// enabled day (MakeScheFields), which the window refuses first, is not
// stored: Unchanged.

// Adds group `name`: its line goes behind the groups of ScheSetting.csv
// (created when missing), the group into the first free slot. Done, Full
// (200 lines or more, every line counted), CopyNotWritten (of ScheSetting.csv)
// or Unchanged.
GroupFilesResult AddGroupSetting(GroupScheTable& table, const std::string& name, const WeekScheEdit& week,
                                 const platform::WallTime& now);

// Saves group `oldName` as `name`. Under the same name only its line of
// ScheSetting.csv changes (Done, CopyNotWritten, or Unchanged when the file is
// missing or cannot be written). Under a new name the projectors follow
// (renameGroupFiles, whose outcome it gives, asking `goAhead`); when a failed
// undo leaves ScheSetting.csv with both names, the table holds both too, the
// new group right behind the old one, and the rename is kept among the
// stopped ones.
GroupFilesOutcome SaveGroupSetting(GroupScheTable& table, const std::string& oldName, const std::string& name,
                                   const WeekScheEdit& week, const platform::WallTime& now,
                                   const GoAhead& goAhead = {});

// Deletes group `name` (deleteGroupFiles, whose outcome it gives); the table
// loses it once ScheSetting.csv has (Done and ProjectorsKeepName), and a
// stopped rename that left it is over.
GroupFilesOutcome DeleteGroupSetting(GroupScheTable& table, const std::string& name);

// The message telling the operator what the files hold after a change that
// got into one file only, or why ProjSetting.csv or a copy kept a change from
// going through (RenameStopped*, ProjectorsKeepName, NotRenamed,
// CopyNotWritten), in the language `langKind`; empty for the others.
// `newName` is the name a rename gave (empty for a delete).
std::string groupFilesLeftText(const GroupFilesOutcome& outcome, const std::string& oldName, const std::string& newName,
                               int langKind);

// The question before adding group `name`, or renaming group `oldName` to it
// (empty for an add), while the projectors `projectors` (projectorsInGroup)
// still name it: they would be its members, following its schedule, once it
// is added or renamed. The first ten are named, the rest counted.
std::string projectorsJoinText(const std::string& oldName, const std::string& name,
                               const std::vector<std::string>& projectors, int langKind);

// The message of a rename refused with TooManyToRename, in the language
// `langKind`: no group can be renamed until the file holds 200 groups, and
// what to delete. For the latest of `stoppedRenames` whose names `table`
// still holds both, it reads ProjSetting.csv and names the one no projector
// is in as the one to delete (or says that both, or neither, hold
// projectors, or that the file, or which of its lines, could not be read);
// with none, such as after a restart, it says what a stopped rename leaves
// and to delete the name no projector is in.
std::string renameRefusedText(const GroupScheTable& table, const std::vector<StoppedRename>& stoppedRenames,
                              int langKind);

} // namespace vanta
