// The captions of the list's context menu and of the group choice in both
// languages, kept away from the widgets. LangKind 0 picks Japanese, any other
// value English.
#pragma once

#include <string_view>

namespace vanta {

struct PopupMenuTexts {
    // MenuPopup.
    std::string_view menuAddNewGroup;
    std::string_view menuJoinExistingGroup;
    std::string_view menuEmailSetting;
    std::string_view menuEmailOn;
    std::string_view menuEmailOff;
    std::string_view menuExistCheckSetting;
    std::string_view menuExistCheckOn;
    std::string_view menuExistCheckOff;
    // frmJoinExistingGroup.
    std::string_view joinTitle;
    std::string_view lblGroupName;
    std::string_view btnSet;
    std::string_view btnCansel;
};

inline constexpr PopupMenuTexts kPopupMenuJapanese{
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

inline constexpr PopupMenuTexts kPopupMenuEnglish{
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

inline constexpr const PopupMenuTexts& popupMenuTexts(int langKind)
{
    return langKind == 0 ? kPopupMenuJapanese : kPopupMenuEnglish;
}

} // namespace vanta
