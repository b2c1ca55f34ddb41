#include "console/config/group_setting_texts.h"

namespace vanta {

namespace {

const GroupTexts kGroupJapanese{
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

const GroupTexts kGroupEnglish{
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

} // namespace

const GroupTexts& groupTexts(int langKind)
{
    return langKind == 0 ? kGroupJapanese : kGroupEnglish;
}

} // namespace vanta
