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

inline constexpr ProjectorTexts kProjectorJapanese{
    .captionAdd = "プロジェクター設定",
    .captionEdit = "プロジェクター設定",
    .lblProjName = "プロジェクター名",
    .lblMacAddr = "MACアドレス",
    .lblIpAddr = "IPアドレス",
    .lblPassword = "パスワード",
    .lblGroupName = "グループ名",
    .lblMailEnable = "メール送信",
    .radioMailOn = "あり",
    .radioMailOff = "なし",
    .lblExistCheck = "盗難検知",
    .radioExistCheckOn = "する",
    .radioExistCheckOff = "しない",
    .btnSetAdd = "登録",
    .btnSetSave = "保存",
    .btnDel = "削除",
    .btnCansel = "キャンセル",
    .btnAddNewGroup = "グループ設定",
    .mailUnset = "E-mail設定のSMTP IPアドレス及び宛先アドレスを設定してください。",
    .groupUnset = "グループ名が設定されていません",
    .macDuplicate = "MACアドレスが重複しています",
    .ipDuplicate = "IPアドレスが重複しています",
    .deleteMissing = "削除するプロジェクターが登録されていません",
    .deleteQuestion = "プロジェクターを削除しますか？",
};

inline constexpr ProjectorTexts kProjectorEnglish{
    .captionAdd = "Add New Projector",
    .captionEdit = "Edit Projector Setting",
    .lblProjName = "Projector Name",
    .lblMacAddr = "MAC address",
    .lblIpAddr = "IP address",
    .lblPassword = "Password",
    .lblGroupName = "Group Name",
    .lblMailEnable = "E-mail",
    .radioMailOn = "Enable",
    .radioMailOff = "Disable",
    .lblExistCheck = "Theft Check",
    .radioExistCheckOn = "On",
    .radioExistCheckOff = "Off",
    .btnSetAdd = "Add",
    .btnSetSave = "Save",
    .btnDel = "Delete",
    .btnCansel = "Cancel",
    .btnAddNewGroup = "Add New Group",
    .mailUnset = "Please set SMTP IP address and the E-mail address.",
    .groupUnset = "Please enter the group name.",
    .macDuplicate = "Please check the entered MAC address (for example, 00-12-34-ab-cd-ef).",
    .ipDuplicate = "IP address already exists.",
    .deleteMissing = "The projector to delete is not registered.",
    .deleteQuestion = "Delete the projector?",
};

inline constexpr const ProjectorTexts& projectorTexts(int langKind)
{
    return langKind == 0 ? kProjectorJapanese : kProjectorEnglish;
}

} // namespace vanta
