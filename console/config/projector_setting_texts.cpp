/*
 * Defines the fixed Japanese and English captions and messages of the projector window, and
 * returns one set by LangKind.
 */
#include "console/config/projector_setting_texts.h"

namespace vanta {

namespace {

// Both Japanese captions are the same, so only the Set button's text shows whether the window adds
// or edits. deleteQuestion gets " : " and the projector's name appended by the window.
const ProjectorTexts kProjectorJapanese{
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

// The English captions differ by mode: captionAdd for ProjSetMode 0 and captionEdit for 1. The
// window also uses the caption as the title of its messages.
const ProjectorTexts kProjectorEnglish{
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

} // namespace

// Any LangKind other than 0 gives English. The reference names a namespace-scope constant, so it
// stays valid for the whole run.
const ProjectorTexts& projectorTexts(int langKind)
{
    return langKind == 0 ? kProjectorJapanese : kProjectorEnglish;
}

} // namespace vanta
