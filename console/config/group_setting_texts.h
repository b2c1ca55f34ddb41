// The captions and messages of the group window in both languages, kept away
// from the widgets. LangKind 0 picks Japanese, any other value English.
#pragma once

#include "console/config/group_store.h"
#include "console/core/files/sche_file.h"

#include <array>
#include <string_view>

namespace vanta {

// A message for each reason ProjSetting.csv could not follow a rename or a
// delete of a group (ProjFileWhy). "{line}" stands for the number of a
// damaged line.
struct ProjFileWhyTexts {
    std::string_view tooLong;
    std::string_view notWritten;
    std::string_view unreadable;
    std::string_view damagedLine;
    std::string_view uncheckedLine;

    // The text for `why`: empty for None.
    std::string_view of(ProjFileWhy why) const;
};

struct GroupTexts {
    // The title, which is also the title of the window's messages.
    std::string_view captionAdd;  // GroupSetMode 0
    std::string_view captionEdit; // GroupSetMode 1
    std::string_view lblGroupName;
    std::array<std::string_view, kWeekdays> days; // TabSchedule and lblWeek, Sunday first
    std::string_view frameScheduleOn;
    std::string_view frameScheduleOff;
    std::string_view chkEnable;
    std::string_view btnSetAdd;  // GroupSetMode 0
    std::string_view btnSetSave; // GroupSetMode 1
    std::string_view btnDel;
    std::string_view btnCansel;
    // Accessible names of the time boxes, after the frame's title.
    std::string_view hour;
    std::string_view minute;
    // Messages.
    std::string_view invalidTime;
    std::string_view nameDuplicate;
    std::string_view sameOnOff;
    std::string_view tooManyGroups;
    std::string_view deleteMissing;
    std::string_view deleteQuestion; // followed by " : " and the name
    // What the files hold after a change that got into one of them only;
    // "{old}" stands for the group's name, "{new}" for the name a rename gave.
    std::string_view renameStoppedInOld;
    std::string_view renameStoppedInNew;
    // Why ProjSetting.csv could not follow: a delete that stands while
    // projectors may still name the group, and what becomes of them; a
    // rename that did not go through. Projectors are said to name the group
    // only where they were seen.
    ProjFileWhyTexts projectorsKeepName;
    ProjFileWhyTexts notRenamed;
    // A rename refused because a file it leaves lines of out could not be
    // kept as it was first: "{copy}" stands for what the rewrite of that file
    // says then (copyNotWrittenMessage).
    std::string_view notRenamedCopy;
    // The question before an add whose name projectors still carry: "{name}"
    // the group, "{count}" how many, "{list}" the first ten joined by
    // joinSeparator and, when there are more, joinMore ("{more}" the
    // rest's count).
    std::string_view joinOne;
    std::string_view joinMany;
    // The same question before a rename of group "{old}" to such a name.
    std::string_view renameJoinOne;
    std::string_view renameJoinMany;
    std::string_view joinSeparator;
    std::string_view joinMore;
    // A rename refused while ScheSetting.csv holds more than 200 groups,
    // with the two names a stopped rename of this run left ("{old}",
    // "{new}") and which of them to delete: the one ("{drop}") no projector
    // is in while they are in the other ("{keep}"); both or neither holding
    // projectors; or ProjSetting.csv unread, as a whole or from its line
    // "{line}" on. Without names, what a stopped rename leaves.
    std::string_view renameRefusedDeleteOne;
    std::string_view renameRefusedBothHold;
    std::string_view renameRefusedNeitherHolds;
    std::string_view renameRefusedUnchecked;
    std::string_view renameRefusedUncheckedLine;
    std::string_view renameRefused;
};

const GroupTexts& groupTexts(int langKind);

} // namespace vanta
