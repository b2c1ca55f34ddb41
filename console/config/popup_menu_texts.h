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

const PopupMenuTexts& popupMenuTexts(int langKind);

} // namespace vanta
