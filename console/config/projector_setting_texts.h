// The captions and messages of the projector window in both languages, kept
// away from the widgets. LangKind 0 picks Japanese, any other value English.
#pragma once

#include <string_view>

namespace vanta {

struct ProjectorTexts {
    // The title, which is also the title of the window's messages.
    std::string_view captionAdd;  // ProjSetMode 0
    std::string_view captionEdit; // ProjSetMode 1
    std::string_view lblProjName;
    std::string_view lblMacAddr;
    std::string_view lblIpAddr;
    std::string_view lblPassword;
    std::string_view lblGroupName;
    std::string_view lblMailEnable;
    std::string_view radioMailOn;
    std::string_view radioMailOff;
    std::string_view lblExistCheck;
    std::string_view radioExistCheckOn;
    std::string_view radioExistCheckOff;
    std::string_view btnSetAdd;  // ProjSetMode 0
    std::string_view btnSetSave; // ProjSetMode 1
    std::string_view btnDel;
    std::string_view btnCansel;
    std::string_view btnAddNewGroup;
    // Messages.
    std::string_view mailUnset;      // no mail server or no recipient
    std::string_view groupUnset;     // the chosen group is gone
    std::string_view macDuplicate;   // the MAC address is already registered
    std::string_view ipDuplicate;    // the IP address is already registered
    std::string_view deleteMissing;  // the projector to delete is not in the file
    std::string_view deleteQuestion; // followed by " : " and the name
};

const ProjectorTexts& projectorTexts(int langKind);

} // namespace vanta
