/*
 * Holds the group window's captions and messages as two constant tables, Japanese and English, and
 * hands out one of them by language number. Every member of both tables is a string_view over a
 * string literal, so a returned table reference, or any view taken from it, stays valid for the
 * whole run. ProjFileWhyTexts::of then maps a reason a projector file could not follow a group
 * change to its message, inside whichever of a table's two reason sets the caller took.
 */
#include "console/config/group_setting_texts.h"

namespace vanta {

namespace {

// Japanese table. Designated initializers must follow the member order of GroupTexts, so a member
// moved there has to move here too or this does not compile; a member left out would be an empty
// view. Both captions are the same text, so add and edit mode share one title in Japanese. days
// lists Sunday first; more entries than kWeekdays would not compile, fewer would leave the rest
// empty. Long messages are split into adjacent literals that the compiler joins with nothing
// between.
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
    .renameStoppedInOld = "グループ名を変更できず、元に戻すこともできませんでした。./ScheSetting.csv には「{old}」と"
                          "「{new}」の両方があり、./ProjSetting.csv のプロジェクターは「{old}」のままです。",
    .renameStoppedInNew = "グループ名を変更できず、元に戻すこともできませんでした。./ScheSetting.csv には「{old}」と"
                          "「{new}」の両方があり、./ProjSetting.csv のプロジェクターはすでに「{new}」に移っています。",
    .projectorsKeepName =
        {
            .tooLong = "グループ「{old}」を削除しましたが、./ProjSetting.csv が 200 行を超えているため、このグループの"
                       "プロジェクターは「{old}」のままです。次回の起動時にグループから外し、元のファイルを "
                       "./ProjSetting.csv.bak に退避します。",
            .notWritten = "グループ「{old}」を削除しましたが、./ProjSetting.csv に書き込めなかったため、このグループの"
                          "プロジェクターは「{old}」のままです。次回の起動時、ファイルに書き込めればグループから外し、"
                          "元のファイルを ./ProjSetting.csv.bak に退避します。",
            .unreadable = "グループ「{old}」を削除しましたが、./ProjSetting.csv を読み込めなかったため、このグループ名"
                          "が残っているプロジェクターがあるかどうかを確認できませんでした。次回の起動時、ファイルを読"
                          "み書きできれば、該当するプロジェクターをグループから外し、元のファイルを "
                          "./ProjSetting.csv.bak に退避します。",
            .damagedLine = "グループ「{old}」を削除しましたが、./ProjSetting.csv の {line} 行目が壊れているため、この"
                           "グループのプロジェクターは「{old}」のままです。この行が修正または削除されるまでグループか"
                           "ら外れません。その後の起動時にグループから外し、元のファイルを ./ProjSetting.csv.bak に退"
                           "避します。",
            .uncheckedLine = "グループ「{old}」を削除しましたが、./ProjSetting.csv の {line} 行目が壊れているため、こ"
                             "のグループ名が残っているプロジェクターがあるかどうかを確認できませんでした。該当するプロ"
                             "ジェクターは、この行が修正または削除されるまでグループから外れません。その後の起動時にグ"
                             "ループから外し、元のファイルを ./ProjSetting.csv.bak に退避します。",
        },
    .notRenamed =
        {
            .tooLong = "./ProjSetting.csv が 200 行を超えているため、グループ「{old}」のプロジェクターを「{new}」に移"
                       "せませんでした。グループ名は変更していません。",
            .notWritten = "./ProjSetting.csv に書き込めなかったため、グループ「{old}」のプロジェクターを「{new}」に移"
                          "せませんでした。グループ名は変更していません。",
            .unreadable = "./ProjSetting.csv を読み込めなかったため、グループ「{old}」のプロジェクターがあるかどうかを"
                          "確認できませんでした。グループ名は「{new}」に変更していません。",
            .damagedLine = "./ProjSetting.csv の {line} 行目が壊れているため、グループ「{old}」のプロジェクターを「"
                           "{new}」に移せませんでした。グループ名は変更していません。",
            .uncheckedLine = "./ProjSetting.csv の {line} 行目が壊れているため、グループ「{old}」のプロジェクターがあ"
                             "るかどうかを確認できませんでした。グループ名は「{new}」に変更していません。",
        },
    .notRenamedCopy = "グループ「{old}」の名前は「{new}」に変更していません。{copy}",
    .joinOne =
        "./ProjSetting.csv のプロジェクター 1 台（{list}）には、グループ名「{name}」が残っています。このグループを"
        "登録すると、このプロジェクターはグループのメンバーになり、グループのスケジュールに従います。登録しますか？",
    .joinMany =
        "./ProjSetting.csv のプロジェクター {count} 台（{list}）には、グループ名「{name}」が残っています。この"
        "グループを登録すると、これらのプロジェクターはグループのメンバーになり、グループのスケジュールに従います。"
        "登録しますか？",
    .renameJoinOne =
        "./ProjSetting.csv のプロジェクター 1 台（{list}）には、グループ名「{name}」が残っています。グループ名を"
        "「{old}」から「{name}」に変更すると、このプロジェクターはグループのメンバーになり、グループのスケジュールに"
        "従います。変更しますか？",
    .renameJoinMany =
        "./ProjSetting.csv のプロジェクター {count} 台（{list}）には、グループ名「{name}」が残っています。グループ名を"
        "「{old}」から「{name}」に変更すると、これらのプロジェクターはグループのメンバーになり、グループの"
        "スケジュールに従います。変更しますか？",
    .joinSeparator = "、",
    .joinMore = " ほか {more} 台",
    .renameRefusedDeleteOne =
        "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。途中で止まった"
        "グループ名の変更により「{old}」と「{new}」の両方が残っています。./ProjSetting.csv のプロジェクターは"
        "「{keep}」にあり、「{drop}」にはありません。「{drop}」を削除してから、もう一度変更してください。",
    .renameRefusedBothHold =
        "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。途中で止まった"
        "グループ名の変更により「{old}」と「{new}」の両方が残っており、./ProjSetting.csv のプロジェクターは"
        "その両方にあります。どちらかを削除すると、そのプロジェクターはグループから外れます。一方のプロジェクターを"
        "もう一方のグループに移し、プロジェクターのなくなった方を削除してから、もう一度変更してください。",
    .renameRefusedNeitherHolds =
        "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。途中で止まった"
        "グループ名の変更により「{old}」と「{new}」の両方が残っています。./ProjSetting.csv のプロジェクターは"
        "どちらにもありません。どちらかを削除してから、もう一度変更してください。",
    .renameRefusedUnchecked =
        "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。途中で止まった"
        "グループ名の変更により「{old}」と「{new}」の両方が残っています。./ProjSetting.csv を読み込めなかったため、"
        "プロジェクターがどちらにあるかを確認できませんでした。プロジェクターのない方を削除してから、もう一度"
        "変更してください。",
    .renameRefusedUncheckedLine =
        "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。途中で止まった"
        "グループ名の変更により「{old}」と「{new}」の両方が残っています。./ProjSetting.csv の {line} 行目が壊れている"
        "ため、プロジェクターがどちらにあるかを確認できませんでした。プロジェクターのない方を削除してから、もう一度"
        "変更してください。",
    .renameRefused =
        "./ScheSetting.csv のグループが 200 を超えているため、グループ名を変更できません。グループ名の変更が"
        "途中で止まると、変更前と変更後の両方の名前が残り、プロジェクターはその一方にあります。プロジェクターの"
        "ない方、または他のグループを削除してから、もう一度変更してください。",
};

// English table, with the same member order as the Japanese one. Each fragment of a split message
// ends in a space, since adjacent literals are joined as they stand: dropping that space runs two
// words together. Placeholders in braces such as {old}, {line}, {copy} or {drop} stay literal text
// in these strings and nothing in this file replaces them, so an edited text must keep each
// placeholder the other language's text has. With 13 matching projectors, {list} reads ten names
// joined by ", " and then " and 3 more", since joinMore starts with its own space.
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
    .renameStoppedInOld = "The group name could not be changed, and the change could not be undone: ./ScheSetting.csv "
                          "holds both \"{old}\" and \"{new}\", and the group's projectors in ./ProjSetting.csv are "
                          "still in \"{old}\".",
    .renameStoppedInNew = "The group name could not be changed, and the change could not be undone: ./ScheSetting.csv "
                          "holds both \"{old}\" and \"{new}\", and the group's projectors in ./ProjSetting.csv are "
                          "already in \"{new}\".",
    .projectorsKeepName =
        {
            .tooLong = "The group \"{old}\" was deleted, but its projectors in ./ProjSetting.csv still name it: the "
                       "file holds more than 200 lines. The next start takes them out of the group and keeps the file "
                       "as it was in ./ProjSetting.csv.bak.",
            .notWritten =
                "The group \"{old}\" was deleted, but its projectors in ./ProjSetting.csv still name it: the file "
                "could not be written. The next start takes them out of the group, once the file can be written, and "
                "keeps the file as it was in ./ProjSetting.csv.bak.",
            .unreadable = "The group \"{old}\" was deleted, but ./ProjSetting.csv could not be read, so whether "
                          "projectors there still name it could not be checked. The next start takes any that do out "
                          "of the group, once the file can be read and written, and keeps the file as it was in "
                          "./ProjSetting.csv.bak.",
            .damagedLine = "The group \"{old}\" was deleted, but its projectors in ./ProjSetting.csv still name it: "
                           "line {line} of the file is damaged. They keep the name until that line is mended or "
                           "removed; the next start after that takes them out of the group and keeps the file as it "
                           "was in ./ProjSetting.csv.bak.",
            .uncheckedLine = "The group \"{old}\" was deleted, but line {line} of ./ProjSetting.csv is damaged, so "
                             "whether projectors there still name it could not be checked. Any that do keep the name "
                             "until that line is mended or removed; the next start after that takes them out of the "
                             "group and keeps the file as it was in ./ProjSetting.csv.bak.",
        },
    .notRenamed =
        {
            .tooLong = "The group \"{old}\" was not renamed, because its projectors in ./ProjSetting.csv could not be "
                       "moved to \"{new}\": the file holds more than 200 lines.",
            .notWritten = "The group \"{old}\" was not renamed, because its projectors in ./ProjSetting.csv could not "
                          "be moved to \"{new}\": the file could not be written.",
            .unreadable = "The group \"{old}\" was not renamed, because ./ProjSetting.csv could not be read: whether "
                          "projectors there are in the group, and would have to move to \"{new}\", could not be "
                          "checked.",
            .damagedLine =
                "The group \"{old}\" was not renamed, because its projectors in ./ProjSetting.csv could not be moved "
                "to \"{new}\": line {line} of the file is damaged.",
            .uncheckedLine =
                "The group \"{old}\" was not renamed, because line {line} of ./ProjSetting.csv is damaged: whether "
                "projectors there are in the group, and would have to move to \"{new}\", could not be checked.",
        },
    .notRenamedCopy = "The group \"{old}\" was not renamed to \"{new}\". {copy}",
    .joinOne = "1 projector in ./ProjSetting.csv ({list}) still names the group \"{name}\". If the group is added, "
               "it becomes a member of the group and follows its schedule. Add the group?",
    .joinMany = "{count} projectors in ./ProjSetting.csv ({list}) still name the group \"{name}\". If the group is "
                "added, they become members of the group and follow its schedule. Add the group?",
    .renameJoinOne = "1 projector in ./ProjSetting.csv ({list}) still names the group \"{name}\". If the group "
                     "\"{old}\" is renamed to \"{name}\", it becomes a member of the group and follows its "
                     "schedule. Rename the group?",
    .renameJoinMany = "{count} projectors in ./ProjSetting.csv ({list}) still name the group \"{name}\". If the "
                      "group \"{old}\" is renamed to \"{name}\", they become members of the group and follow its "
                      "schedule. Rename the group?",
    .joinSeparator = ", ",
    .joinMore = " and {more} more",
    .renameRefusedDeleteOne =
        "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename that stopped between "
        "its files left both \"{old}\" and \"{new}\" there; the group's projectors in ./ProjSetting.csv are in "
        "\"{keep}\" and none is in \"{drop}\": delete \"{drop}\", then rename the group again.",
    .renameRefusedBothHold =
        "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename that stopped between "
        "its files left both \"{old}\" and \"{new}\" there, and projectors in ./ProjSetting.csv are in each: "
        "deleting either takes its projectors out of their group. Give the projectors of one of the two the other "
        "group, delete the one they left, then rename the group again.",
    .renameRefusedNeitherHolds =
        "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename that stopped between "
        "its files left both \"{old}\" and \"{new}\" there; no projector in ./ProjSetting.csv is in either: "
        "delete one of the two, then rename the group again.",
    .renameRefusedUnchecked =
        "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename that stopped between "
        "its files left both \"{old}\" and \"{new}\" there; ./ProjSetting.csv could not be read, so which of the "
        "two its projectors are in could not be checked. Delete the one no projector is in, then rename the group "
        "again.",
    .renameRefusedUncheckedLine =
        "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename that stopped between "
        "its files left both \"{old}\" and \"{new}\" there; line {line} of ./ProjSetting.csv is damaged, so which "
        "of the two its projectors are in could not be checked. Delete the one no projector is in, then rename the "
        "group again.",
    .renameRefused =
        "No group can be renamed while ./ScheSetting.csv holds more than 200 groups. A rename that stops between its "
        "files leaves a group under both its old and its new name, its projectors in one of the two: delete the one "
        "no projector is in, or another group, then rename the group again.",
};

} // namespace

// Picks one of the five texts by reason. The returned view points at the literal the member views,
// not at this struct, so for the tables here it stays valid after a copy of the struct is gone.
// Which message comes back depends on the object it is called on:
// projectorsKeepName.of(ProjFileWhy::TooLong) gives the delete message,
// notRenamed.of(ProjFileWhy::TooLong) the rename one.
std::string_view ProjFileWhyTexts::of(ProjFileWhy why) const
{
    // No default: a reason added to ProjFileWhy without a text here does not
    // compile.
    switch (why) {
    // None stands for no failure, so it has no message and callers get an empty view rather than a
    // text.
    case ProjFileWhy::None: return {};
    // Each reason returns the member of the same name; in both tables and both sets, only
    // damagedLine and uncheckedLine carry {line}.
    case ProjFileWhy::TooLong: return tooLong;
    case ProjFileWhy::NotWritten: return notWritten;
    case ProjFileWhy::Unreadable: return unreadable;
    case ProjFileWhy::DamagedLine: return damagedLine;
    // uncheckedLine texts say the projectors could not be checked at all, where damagedLine texts
    // say they were seen to still name the group.
    case ProjFileWhy::UncheckedLine: return uncheckedLine;
    }
    // Reached only when why holds a value outside the listed enumerators, such as an integer cast
    // to ProjFileWhy; it then answers as None does.
    return {};
}

// Returns a reference to a table with static storage, so callers may keep it; the choice is made
// again on each call, so a change of LangKind shows at the next call.
const GroupTexts& groupTexts(int langKind)
{
    // Tested against 0 only, so no value fails: 1, 2 and -1 all land on the English table.
    return langKind == 0 ? kGroupJapanese : kGroupEnglish;
}

} // namespace vanta
