/*
 * Defines the fixed Japanese and English captions of the list's context menu and of the group
 * choice, and returns one set by LangKind.
 */
#include "console/config/popup_menu_texts.h"

namespace vanta {

namespace {

// The e-mail submenu items stay "Enable" and "Disable" in the Japanese set too.
const PopupMenuTexts kPopupMenuJapanese{
    .menuAddNewGroup = "グループ名 (新規)",
    .menuJoinExistingGroup = "グループ一括割当",
    .menuEmailSetting = "メール設定",
    .menuEmailOn = "Enable",
    .menuEmailOff = "Disable",
    .menuExistCheckSetting = "盗難検知設定",
    .menuExistCheckOn = "設定する",
    .menuExistCheckOff = "設定しない",
    .joinTitle = "グループ一括割当",
    .lblGroupName = "グループ名",
    .btnSet = "OK",
    .btnCansel = "キャンセル",
};

const PopupMenuTexts kPopupMenuEnglish{
    .menuAddNewGroup = "Add New Group",
    .menuJoinExistingGroup = "Join Existing Group",
    .menuEmailSetting = "E-mail Setting",
    .menuEmailOn = "Enable",
    .menuEmailOff = "Disable",
    .menuExistCheckSetting = "Theft Check Setting",
    .menuExistCheckOn = "Check On",
    .menuExistCheckOff = "Check Off",
    .joinTitle = "Join Existing Group",
    .lblGroupName = "Group Name",
    .btnSet = "OK",
    .btnCansel = "Cancel",
};

} // namespace

// Any value other than 0 gives English. The reference names a namespace-scope constant, so it
// stays valid for the whole run.
const PopupMenuTexts& popupMenuTexts(int langKind)
{
    return langKind == 0 ? kPopupMenuJapanese : kPopupMenuEnglish;
}

} // namespace vanta
