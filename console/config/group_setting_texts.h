// The captions and messages of the group window in both languages, kept away
// from the widgets. LangKind 0 picks Japanese, any other value English.
#pragma once

#include "console/core/files/sche_file.h"

#include <array>
#include <string_view>

namespace vanta {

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
};

inline constexpr GroupTexts kGroupJapanese{
    .captionAdd = "グループ設定",
    .captionEdit = "グループ設定",
    .lblGroupName = "グループ名",
    .days = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
    .frameScheduleOn = "スケジュールON",
    .frameScheduleOff = "スケジュールOFF",
    .chkEnable = "有効",
    .btnSetAdd = "登録",
    .btnSetSave = "保存",
    .btnDel = "削除",
    .btnCansel = "キャンセル",
    .hour = "時",
    .minute = "分",
    .invalidTime = "存在しない時刻が入力されています",
    .nameDuplicate = "グループ名が重複しています",
    .sameOnOff = "ON時間とOFF時間が同じ時刻です",
    .tooManyGroups = "グループ登録数が上限を超えました",
    .deleteMissing = "削除するグループ名が登録されていません",
    .deleteQuestion = "グループ情報を削除しますか？",
};

inline constexpr GroupTexts kGroupEnglish{
    .captionAdd = "Add New Group",
    .captionEdit = "Edit Group Name",
    .lblGroupName = "Group Name",
    .days = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"},
    .frameScheduleOn = "Power ON",
    .frameScheduleOff = "Power OFF",
    .chkEnable = "Enable",
    .btnSetAdd = "Add",
    .btnSetSave = "Save",
    .btnDel = "Delete",
    .btnCansel = "Cancel",
    .hour = "hour",
    .minute = "minute",
    .invalidTime = "Invalid entry.",
    .nameDuplicate = "Entered group name has already set.",
    .sameOnOff = "Power on time and power off time are the same.",
    .tooManyGroups = "The number of registered group goes beyond the upper limit.",
    .deleteMissing = "No group name is registered and unable to delete.",
    .deleteQuestion = "Delete the group?",
};

inline constexpr const GroupTexts& groupTexts(int langKind)
{
    return langKind == 0 ? kGroupJapanese : kGroupEnglish;
}

} // namespace vanta
